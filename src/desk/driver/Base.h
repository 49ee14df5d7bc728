#pragma once

#include "desk/Types.h"

#include <QObject>
#include <QString>

#include <functional>

namespace desk::driver {

// One kind of desk. The controller keeps one of each and loads at most one at a time.
// Positions are in the driver's own unit; -1 means none is known.
class Base : public QObject
{
    Q_OBJECT

public:
    ~Base() override = default;

    virtual int type() const = 0;
    virtual QString name() const = 0;
    // 0 for both: the driver is never suggested from a device.
    virtual int productId() const = 0;
    virtual int vendorId() const = 0;
    virtual QString device() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool isConnected() const = 0;
    virtual bool isMoving() const = 0;
    virtual quint16 moveSource() const = 0;

    virtual int sittingPosition() const { return m_sittingPosition; }
    virtual void setSittingPosition(int position) { m_sittingPosition = position; }
    virtual int standingPosition() const { return m_standingPosition; }
    virtual void setStandingPosition(int position) { m_standingPosition = position; }

    // True when the desk is connected afterwards.
    virtual bool open(const QString& device) = 0;
    // Opens the device and then calls done, on this thread, with what open answers: at once for a
    // driver whose device answers at once, later for one whose calls are made off this thread.
    virtual void openThen(const QString& device, std::function<void(bool)> done) { done(open(device)); }
    virtual void close() = 0;
    virtual void moveUp() = 0;
    virtual void moveDown() = 0;
    virtual void goTo(int position) = 0;
    virtual void moveTo(int position) = 0;
    virtual void stop() = 0;

    // Something may have changed (a device came or went): read the desk now, at full pace until it
    // is still again.
    virtual void refresh() {}
    // While a window shows the live height the desk is read at full pace.
    virtual void setHeightShown(bool) {}
    // Why the last open returned false, for the log; empty when the driver said so itself.
    virtual QString openFailure() const { return QString(); }

    int position() const { return m_position; }
    int tolerance() const { return m_tolerance; }
    int capabilities() const { return m_capabilities; }

    // Every bit of the mask is set (an empty mask always holds).
    bool hasCapability(int mask) const { return (m_capabilities & mask) == mask; }
    PositionState positionState() const;
    bool isAtSittingPosition() const { return positionState() == PositionState::AtSitting; }
    bool isAtStandingPosition() const { return positionState() == PositionState::AtStanding; }
    bool isBetweenPositions() const { return positionState() == PositionState::Between; }
    bool isBelowSittingPosition() const { return positionState() == PositionState::BelowSitting; }
    bool isAboveStandingPosition() const { return positionState() == PositionState::AboveStanding; }

signals:
    void positionChanged();
    void connected();
    // The desk stopped answering.
    void disconnected();

protected:
    Base(QObject* parent, int tolerance, int capabilities);

    void setPosition(int position) { m_position = position; }

private:
    int m_position = -1;
    int m_tolerance = 1;
    int m_capabilities = 0;
    int m_sittingPosition = -1;
    int m_standingPosition = -1;
};

} // namespace desk::driver
