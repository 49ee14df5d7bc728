/*
 * Stands for a desk with no hardware: open only marks it opened, moveTo stores the given position
 * and emits positionChanged, goTo forwards to moveTo, and close sets the position to -1.
 */
#pragma once

#include "desk/driver/Base.h"

namespace desk::driver {

// A desk without electronics: the user says whether they sit (position 1) or stand (2).
class Manual : public Base
{
    Q_OBJECT

public:
    explicit Manual(QObject* parent = nullptr);

    int type() const override { return static_cast<int>(DriverType::Manual); }
    QString name() const override;
    int productId() const override { return 0; }
    int vendorId() const override { return 0; }
    QString device() const override { return QString(); }
    bool isOpen() const override { return m_opened; }
    // Connected even before open, since there is no cable that could be lost.
    bool isConnected() const override { return true; }
    bool isMoving() const override { return false; }
    // Every position change counts as coming from the desk, since moveUp, moveDown and stop send
    // nothing.
    quint16 moveSource() const override { return static_cast<quint16>(MoveSource::Desk); }

    bool open(const QString& device) override;
    void close() override;
    void moveUp() override {}
    void moveDown() override {}
    void goTo(int position) override;
    void moveTo(int position) override;
    void stop() override {}

private:
    bool m_opened = false;
};

} // namespace desk::driver
