#pragma once

#include "desk/driver/Base.h"

namespace support::analysis {

// A desk driver whose height, connection and last move source the test sets directly.
class FakeDeskDriver : public desk::driver::Base
{
public:
    explicit FakeDeskDriver(desk::DriverType type = desk::DriverType::Linak,
                            int capabilities = desk::driver::CanMove | desk::driver::SensesPosition, int tolerance = 1);

    void setConnected(bool connected) { m_connected = connected; }
    void setHeight(int position) { setPosition(position); }
    // The height changes as the desk reports it: the controller hears of it.
    void place(int position)
    {
        setPosition(position);
        emit positionChanged();
    }
    void setMoveSource(desk::MoveSource source) { m_moveSource = static_cast<quint16>(source); }

    int type() const override { return static_cast<int>(m_type); }
    QString name() const override { return QStringLiteral("Fake desk"); }
    int productId() const override { return 0; }
    int vendorId() const override { return 0; }
    QString device() const override { return QString(); }
    bool isOpen() const override { return m_connected; }
    bool isConnected() const override { return m_connected; }
    bool isMoving() const override { return false; }
    quint16 moveSource() const override { return m_moveSource; }
    bool open(const QString& device) override;
    void close() override { m_connected = false; }
    void moveUp() override { ++upMoves; }
    void moveDown() override { ++downMoves; }
    void goTo(int) override { ++goTos; }
    void moveTo(int) override { ++moveTos; }
    void stop() override { ++stops; }

    // The commands that reached the desk.
    int upMoves = 0;
    int downMoves = 0;
    int goTos = 0;
    int moveTos = 0;
    int stops = 0;

private:
    desk::DriverType m_type;
    bool m_connected = false;
    quint16 m_moveSource = 0;
};

} // namespace support::analysis
