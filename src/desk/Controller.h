#pragma once

#include "desk/driver/Base.h"
#include "platform/hid/HidDevice.h"
#include "platform/hid/HidWatch.h"
#include "platform/tilt/SpatialDevice.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace desk {

// The process-wide owner of the desk: finds a desk device, loads the driver that fits it (or
// the manual driver), and is the one place the program asks where the desk is and moves it.
// GUI thread only; the bus and the devices are called where the desk's calls run.
class Controller_ : public QObject
{
    Q_OBJECT

public:
    static Controller_& instance();

    // Without a bus, library or watch the platform's own are used.
    explicit Controller_(std::shared_ptr<platform::HidBus> bus = nullptr,
                         std::shared_ptr<platform::SpatialLibrary> spatialLibrary = nullptr,
                         std::unique_ptr<platform::HidWatch> watch = nullptr);
    ~Controller_() override;

    // Life cycle.
    void registerDrivers();
    void addDriver(int key, std::shared_ptr<driver::Base> driver);
    void activate();
    void deactivate();

    // Queries on the loaded driver.
    int driverType() const;
    QString driverName() const;
    bool hasDriver() const;
    bool hasCapability(int mask) const;
    bool isConnected() const;
    bool isManual() const;
    bool isMoving() const;
    quint16 moveSource() const;
    int position() const;
    int tolerance() const;
    bool isAtSittingPosition() const;
    bool isAtStandingPosition() const;
    bool isBetweenPositions() const;
    bool isBelowSittingPosition() const;
    bool isAboveStandingPosition() const;

    // Presets (in the loaded driver's unit) and the heights the desk's own panel shows for them.
    int sittingPosition() const { return m_sittingPosition; }
    int standingPosition() const { return m_standingPosition; }
    // Halfway between the presets; a height above it is nearer standing, the midpoint itself sitting.
    int midpointPosition() const { return m_sittingPosition + (m_standingPosition - m_sittingPosition) / 2; }
    bool isNearerStandingPosition() const { return position() > midpointPosition(); }
    void setSittingPosition(int position);
    void setStandingPosition(int position);
    int sittingPositionDisplay() const { return m_sittingPositionDisplay; }
    int standingPositionDisplay() const { return m_standingPositionDisplay; }
    void setSittingPositionDisplay(int value) { m_sittingPositionDisplay = value; }
    void setStandingPositionDisplay(int value) { m_standingPositionDisplay = value; }
    int heightOffset() const { return m_heightOffset; }
    void setHeightOffset(int offset) { m_heightOffset = offset; }
    bool manualFallback() const { return m_manualFallback; }
    void setManualFallback(bool fallback);
    bool deskHasDisplay() const { return m_deskHasDisplay; }
    void setDeskHasDisplay(bool hasDisplay) { m_deskHasDisplay = hasDisplay; }

    // Displayed heights: the offset added to the position, in whole millimetres.
    double heightInCentimetres() const;
    double heightInInches() const;
    double sittingHeightInCentimetres() const;
    double sittingHeightInInches() const;
    double standingHeightInCentimetres() const;
    double standingHeightInInches() const;

    // Commands; nothing happens without a loaded driver.
    void moveToSittingPosition();
    void moveToStandingPosition();
    void moveUp();
    void moveDown();
    void stop();

    // For dialogs that connect one of their slots by signature.
    bool connectToConnected(const QObject* receiver, const char* slot);
    bool connectToDisconnected(const QObject* receiver, const char* slot);
    bool connectToDriverChanged(const QObject* receiver, const char* slot);

    // Loads a driver on a device (none unloads); asking for the loaded driver does nothing. A driver
    // whose device is called off this thread is loaded once its desk has answered; the loaded one
    // stays until then.
    void setDriver(const std::shared_ptr<driver::Base>& driver, const QString& device);
    // A registered driver that fits a device on the bus, with the device's path; none when no
    // device fits or none can be opened; none where the bus is walked off this thread (the poll does that).
    std::pair<std::shared_ptr<driver::Base>, QString> suggestDriver();
    // True while a desk cable on the bus opens but its desk gives no answer (no power, say).
    bool hasSilentCable() const;
    // A device search or a driver's open is under way.
    bool isFinding() const { return m_searching || m_loading; }

    // A window that shows the live height, while it is shown: the desk is then read at full pace.
    void showHeight(const QObject* window);
    void hideHeight(const QObject* window);
    bool isHeightShown() const { return !m_heightWindows.isEmpty(); }

    // Seam for tests: how long after a load or unload connected or disconnected follows (250 ms).
    void setConnectionSignalDelay(int milliseconds) { m_connectionSignalDelay = milliseconds; }

signals:
    void driverChanged();
    void connected();
    void disconnected();
    void positionChanged();

private slots:
    void onTimerQueryTimeout();
    void onPositionChanged();
    void onConnected();
    void onDisconnected();
    void onDriverDisconnected();
    void onDevicesChanged();

private:
    // Runs the next tick after the delay, unless one is due sooner; nothing before activate.
    void scheduleTick(int milliseconds);
    // After a tick: when the next one is needed, if at all.
    void scheduleNextTick();
    void setDriverThen(const std::shared_ptr<driver::Base>& driver, const QString& device, std::function<void()> then);
    void replaceDriver(const std::shared_ptr<driver::Base>& driver);
    // Walks the bus (where the desk's calls run) for a registered driver's device that opens.
    void findDriverThen(std::function<void(const std::shared_ptr<driver::Base>&, const QString&)> done);
    void finishTick();
    bool isBackingOff(const QString& path, qint64 now);
    void rememberFailedOpen(const QString& path, const platform::HidOpenResult* result, qint64 retryAfter);
    std::shared_ptr<driver::Base> registeredDriver(int key) const;

    QTimer* m_pollTimer;
    std::map<int, std::shared_ptr<driver::Base>> m_drivers;
    std::shared_ptr<driver::Base> m_driver;
    bool m_manualFallback = true;
    bool m_deskHasDisplay = false;
    // No preset until one is given: 0 is a height (the desk at its lowest) that a move would go to.
    int m_sittingPosition = -1;
    int m_standingPosition = -1;
    int m_sittingPositionDisplay = 0;
    int m_standingPositionDisplay = 0;
    int m_heightOffset = 0;

    std::shared_ptr<platform::HidBus> m_bus;
    std::shared_ptr<platform::SpatialLibrary> m_spatialLibrary;
    std::vector<platform::HidDeviceInfo> m_devices;
    qint64 m_devicesReadAt = 0;
    bool m_devicesValid = false;
    std::unique_ptr<platform::HidWatch> m_watch;
    // Paths whose open failed, with the time they may be tried again.
    QHash<QString, qint64> m_failedPaths;
    QSet<QString> m_permissionLogged;
    // Cables that opened while their desk did not answer, said once each.
    QSet<QString> m_silentLogged;
    QSet<const QObject*> m_heightWindows;
    bool m_active = false;
    int m_connectionSignalDelay = 250;
    bool m_destroying = false;
    // The driver being opened, the loaded one staying meanwhile; a search of the bus under way.
    std::shared_ptr<driver::Base> m_loading;
    bool m_searching = false;
    int m_search = 0;
};

} // namespace desk
