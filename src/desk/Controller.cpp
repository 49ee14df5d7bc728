#include "desk/Controller.h"

#include "core/Clock.h"
#include "core/Conversions.h"
#include "core/Log.h"
#include "desk/DeskCalls.h"
#include "desk/HidOpenFailure.h"
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "desk/driver/PhidgetsSpatial.h"

#include <QTimer>

namespace desk {

namespace {
const core::Log log("desk.Controller");

constexpr int kPollInterval = 50;
// Where the system does not report new devices the bus is walked this often: a new cable is still
// noticed within a second.
constexpr qint64 kDeviceScanInterval = 1000;
// The udev rule gives a new node its rights just after the node appears; one walk serves both.
constexpr int kHotplugSettle = 250;
// A device that failed to open is left alone this long.
constexpr qint64 kFailedOpenBackoff = 5000;
// A cable that opens while its desk does not answer (the desk has no power) is tried this often;
// each try holds the desk's thread for the status reads' retries.
constexpr qint64 kSilentCableRetry = 15000;

// True while less than the interval has passed; a clock that went backwards ends the wait.
bool within(qint64 since, qint64 now, qint64 interval)
{
    const qint64 elapsed = now - since;
    return elapsed >= 0 && elapsed < interval;
}

// What a walk of the bus on the desk's thread found.
struct Search
{
    bool walked = false;
    std::vector<platform::HidDeviceInfo> devices;
    int key = -1;
    QString path;
    struct Failure
    {
        QString path;
        platform::HidOpenError error = platform::HidOpenError::None;
        QString message;
    };
    std::vector<Failure> failures;
};

struct Candidate
{
    int key = 0;
    int vendorId = 0;
    int productId = 0;
};
} // namespace

Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

Controller_::Controller_(std::shared_ptr<platform::HidBus> bus,
                         std::shared_ptr<platform::SpatialLibrary> spatialLibrary,
                         std::unique_ptr<platform::HidWatch> watch)
    : m_pollTimer(new QTimer(this))
    , m_bus(bus ? std::move(bus) : platform::createHidBus())
    , m_spatialLibrary(spatialLibrary ? std::move(spatialLibrary) : platform::createSpatialLibrary())
    , m_watch(watch ? std::move(watch) : platform::createHidWatch())
{
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    connect(m_pollTimer, SIGNAL(timeout()), this, SLOT(onTimerQueryTimeout()));
    connect(m_watch.get(), &platform::HidWatch::devicesChanged, this, &Controller_::onDevicesChanged);
}

Controller_::~Controller_()
{
    m_destroying = true;
    deactivate();
}

void Controller_::registerDrivers()
{
    // The registry owns the drivers; a Qt parent as well would own them twice.
    addDriver(static_cast<int>(DriverType::Manual), std::make_shared<driver::Manual>(nullptr));
    addDriver(static_cast<int>(DriverType::Linak), std::make_shared<driver::Linak>(nullptr, m_bus));
    addDriver(static_cast<int>(DriverType::PhidgetsSpatial),
              std::make_shared<driver::PhidgetsSpatial>(nullptr, m_spatialLibrary));
}

void Controller_::addDriver(int key, std::shared_ptr<driver::Base> driver)
{
    if (!driver)
        return;
    log.debug("Adding desk driver %1.", driver->name());
    connect(driver.get(), SIGNAL(positionChanged()), this, SLOT(onPositionChanged()));
    connect(driver.get(), SIGNAL(connected()), this, SLOT(onConnected()));
    connect(driver.get(), SIGNAL(disconnected()), this, SLOT(onDriverDisconnected()));
    auto existing = m_drivers.find(key);
    if (existing != m_drivers.end() && existing->second && existing->second != driver)
        existing->second->disconnect(this);
    m_drivers[key] = std::move(driver);
}

void Controller_::activate()
{
    log.debug("Activating desk controller.");
    m_active = true;
    m_pollTimer->start(kPollInterval);
}

void Controller_::deactivate()
{
    log.debug("Deactivating desk controller.");
    m_active = false;
    m_pollTimer->stop();
    // A search or an open under way is answered to nobody.
    ++m_search;
    m_searching = false;
    if (const std::shared_ptr<driver::Base> loading = std::exchange(m_loading, nullptr))
        loading->close();
    setDriver(nullptr, QString());
}

int Controller_::driverType() const
{
    return m_driver ? m_driver->type() : static_cast<int>(DriverType::None);
}

QString Controller_::driverName() const
{
    return m_driver ? m_driver->name() : tr("No desk");
}

bool Controller_::hasDriver() const
{
    return m_driver && m_driver->type() != static_cast<int>(DriverType::None);
}

bool Controller_::hasCapability(int mask) const
{
    return m_driver && m_driver->hasCapability(mask);
}

bool Controller_::isConnected() const
{
    return m_driver && m_driver->isConnected();
}

bool Controller_::isManual() const
{
    return m_driver && m_driver->type() == static_cast<int>(DriverType::Manual);
}

bool Controller_::isMoving() const
{
    return m_driver && m_driver->isMoving();
}

quint16 Controller_::moveSource() const
{
    return m_driver ? m_driver->moveSource() : static_cast<quint16>(MoveSource::None);
}

int Controller_::position() const
{
    return m_driver ? m_driver->position() : -1;
}

int Controller_::tolerance() const
{
    return m_driver ? m_driver->tolerance() : 0;
}

bool Controller_::isAtSittingPosition() const
{
    return m_driver && m_driver->isAtSittingPosition();
}

bool Controller_::isAtStandingPosition() const
{
    return m_driver && m_driver->isAtStandingPosition();
}

bool Controller_::isBetweenPositions() const
{
    return m_driver && m_driver->isBetweenPositions();
}

bool Controller_::isBelowSittingPosition() const
{
    return m_driver && m_driver->isBelowSittingPosition();
}

bool Controller_::isAboveStandingPosition() const
{
    return m_driver && m_driver->isAboveStandingPosition();
}

void Controller_::setManualFallback(bool fallback)
{
    if (fallback == m_manualFallback)
        return;
    m_manualFallback = fallback;
    // The manual driver comes or goes at the next tick, which nothing else may bring.
    scheduleTick(0);
}

void Controller_::showHeight(const QObject* window)
{
    if (!window || m_heightWindows.contains(window))
        return;
    const bool first = m_heightWindows.isEmpty();
    m_heightWindows.insert(window);
    connect(window, &QObject::destroyed, this, [this, window] { hideHeight(window); });
    if (first && m_driver)
        m_driver->setHeightShown(true);
}

void Controller_::hideHeight(const QObject* window)
{
    if (!m_heightWindows.remove(window))
        return;
    disconnect(window, &QObject::destroyed, this, nullptr);
    if (m_heightWindows.isEmpty() && m_driver)
        m_driver->setHeightShown(false);
}

void Controller_::setSittingPosition(int position)
{
    m_sittingPosition = position;
    if (m_driver)
        m_driver->setSittingPosition(position);
}

void Controller_::setStandingPosition(int position)
{
    m_standingPosition = position;
    if (m_driver)
        m_driver->setStandingPosition(position);
}

double Controller_::heightInCentimetres() const
{
    return core::millimetresToCentimetres((m_heightOffset + position()) / 10);
}

double Controller_::heightInInches() const
{
    return core::millimetresToInches((m_heightOffset + position()) / 10);
}

double Controller_::sittingHeightInCentimetres() const
{
    return core::millimetresToCentimetres((m_heightOffset + m_sittingPosition) / 10);
}

double Controller_::sittingHeightInInches() const
{
    return core::millimetresToInches((m_heightOffset + m_sittingPosition) / 10);
}

double Controller_::standingHeightInCentimetres() const
{
    return core::millimetresToCentimetres((m_heightOffset + m_standingPosition) / 10);
}

double Controller_::standingHeightInInches() const
{
    return core::millimetresToInches((m_heightOffset + m_standingPosition) / 10);
}

void Controller_::moveToSittingPosition()
{
    if (m_driver)
        m_driver->moveTo(m_sittingPosition);
}

void Controller_::moveToStandingPosition()
{
    if (m_driver)
        m_driver->moveTo(m_standingPosition);
}

void Controller_::moveUp()
{
    if (m_driver)
        m_driver->moveUp();
}

void Controller_::moveDown()
{
    if (m_driver)
        m_driver->moveDown();
}

void Controller_::stop()
{
    if (m_driver)
        m_driver->stop();
}

bool Controller_::connectToConnected(const QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(connected()), receiver, slot);
}

bool Controller_::connectToDisconnected(const QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(disconnected()), receiver, slot);
}

bool Controller_::connectToDriverChanged(const QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(driverChanged()), receiver, slot);
}

void Controller_::onTimerQueryTimeout()
{
    m_pollTimer->stop();
    // A search or an open under way ends with the next tick's scheduling.
    if (m_searching || m_loading)
        return;

    if (m_driver && (!m_driver->isConnected() || (isManual() && !m_manualFallback)))
        setDriver(nullptr, QString());

    if (m_driver && !isManual()) {
        scheduleNextTick();
        return;
    }
    // A search that is not answered at once (a cable may take seconds) does not keep the user's own
    // answer waiting: the manual driver comes now, and a desk that answers replaces it.
    if (!m_driver && m_manualFallback && !m_bus->answersAtOnce())
        setDriver(registeredDriver(static_cast<int>(DriverType::Manual)), QString());
    findDriverThen([this](const std::shared_ptr<driver::Base>& driver, const QString& device) {
        if (driver) {
            log.debug("Suggested desk driver is %1 on device %2.", driver->name(), device);
            if (!device.isEmpty()) {
                setDriverThen(driver, device, [this] { finishTick(); });
                return;
            }
        }
        finishTick();
    });
}

void Controller_::finishTick()
{
    if (!m_driver && m_manualFallback)
        setDriver(registeredDriver(static_cast<int>(DriverType::Manual)), QString());
    scheduleNextTick();
}

void Controller_::scheduleTick(int milliseconds)
{
    if (!m_active)
        return;
    if (m_pollTimer->isActive() && m_pollTimer->remainingTime() <= milliseconds)
        return;
    m_pollTimer->start(milliseconds);
}

void Controller_::scheduleNextTick()
{
    // A loaded desk says when it stops answering; the manual driver has nothing to read. What is
    // left is finding a device: reported by the watch, or by walking the bus where none is.
    if (m_driver && !isManual()) {
        m_pollTimer->stop();
        return;
    }
    qint64 delay = m_watch->isWatching() ? -1 : kDeviceScanInterval;
    if (!m_failedPaths.isEmpty()) {
        const qint64 now = core::Clock::currentMSecsSinceEpoch();
        for (const qint64 retryAt : qAsConst(m_failedPaths)) {
            const qint64 wait = qBound(qint64(0), retryAt - now, kSilentCableRetry);
            delay = delay < 0 ? wait : qMin(delay, wait);
        }
    }
    if (delay < 0)
        m_pollTimer->stop();
    else
        m_pollTimer->start(static_cast<int>(delay));
}

void Controller_::setDriver(const std::shared_ptr<driver::Base>& driver, const QString& device)
{
    setDriverThen(driver, device, nullptr);
}

void Controller_::setDriverThen(const std::shared_ptr<driver::Base>& driver, const QString& device,
                                std::function<void()> then)
{
    const auto finish = [&then] {
        if (then)
            then();
    };
    // Whatever else is asked now replaces an open still under way.
    if (m_loading) {
        if (m_loading == driver) {
            finish();
            return;
        }
        std::exchange(m_loading, nullptr)->close();
    }
    if (m_driver == driver) {
        finish();
        return;
    }
    if (!driver) {
        replaceDriver(nullptr);
        finish();
        return;
    }

    // The new driver opens and its desk answers before the loaded one is let go: a cable whose desk
    // is silent must not cost the manual driver the user's answer.
    driver->setSittingPosition(m_sittingPosition);
    driver->setStandingPosition(m_standingPosition);
    driver->setHeightShown(isHeightShown());
    log.debug("Loading desk driver %1.", driver->name());
    m_loading = driver;
    driver->openThen(device, [this, driver, device, then = std::move(then)](bool opened) {
        if (m_loading != driver) {
            // Replaced meanwhile; whoever replaced it let it go. The poll goes on.
            if (m_active && !m_loading && !m_searching)
                scheduleNextTick();
            return;
        }
        m_loading.reset();
        if (!opened) {
            log.debug("Loading desk driver %1 failed.", driver->name());
            const QString failure = driver->openFailure();
            // A half-open driver would answer the next open with true while no desk answers.
            driver->close();
            if (!device.isEmpty()) {
                rememberFailedOpen(device, nullptr, failure.isEmpty() ? kFailedOpenBackoff : kSilentCableRetry);
                if (!failure.isEmpty() && !m_silentLogged.contains(device)) {
                    m_silentLogged.insert(device);
                    log.system("The desk cable %1 does not answer: %2. It is tried again every %3 seconds.", device,
                               failure, kSilentCableRetry / 1000);
                }
            }
            if (!m_driver)
                emit driverChanged();
        } else {
            m_silentLogged.remove(device);
            replaceDriver(driver);
        }
        if (then)
            then();
    });
}

void Controller_::replaceDriver(const std::shared_ptr<driver::Base>& driver)
{
    const std::shared_ptr<driver::Base> old = m_driver;
    if (old) {
        log.debug("Unloading desk driver %1.", old->name());
        old->close();
        // Whatever replaces it, the bus is read afresh (a cable that stopped answering may be gone).
        m_devicesValid = false;
        if (!m_destroying)
            QTimer::singleShot(m_connectionSignalDelay, this, &Controller_::onDisconnected);
    }

    m_driver = driver;
    if (m_driver && !m_destroying)
        QTimer::singleShot(m_connectionSignalDelay, this, &Controller_::onConnected);
    emit driverChanged();
}

void Controller_::findDriverThen(std::function<void(const std::shared_ptr<driver::Base>&, const QString&)> done)
{
    // One reading of the clock serves the whole walk: it is not cheap, and the walk runs every tick.
    const qint64 now = core::Clock::currentMSecsSinceEpoch();
    // With a watch the list holds until it reports a change.
    const bool stale = !m_watch->isWatching() && !within(m_devicesReadAt, now, kDeviceScanInterval);
    const bool walk = !m_devicesValid || stale;
    std::vector<Candidate> candidates;
    for (const auto& [key, driver] : m_drivers) {
        if (driver && driver->vendorId() != 0 && driver->productId() != 0)
            candidates.push_back({key, driver->vendorId(), driver->productId()});
    }
    QSet<QString> backingOff;
    for (const QString& path : m_failedPaths.keys()) {
        if (isBackingOff(path, now))
            backingOff.insert(path);
    }

    m_searching = true;
    const int search = ++m_search;
    const std::shared_ptr<platform::HidBus> bus = m_bus;
    const std::vector<platform::HidDeviceInfo> known = walk ? std::vector<platform::HidDeviceInfo>() : m_devices;
    // The walk and the trial opens are device calls: they are made where the desk's calls run.
    callDesk(
        *m_bus, this,
        [bus, walk, known, candidates, backingOff]() {
            Search found;
            found.walked = walk;
            found.devices = walk ? bus->enumerate() : known;
            for (const platform::HidDeviceInfo& device : found.devices) {
                for (const Candidate& candidate : candidates) {
                    if (candidate.vendorId != device.vendorId || candidate.productId != device.productId)
                        continue;
                    if (backingOff.contains(device.path))
                        continue;
                    platform::HidOpenResult result = bus->open(device.path);
                    if (result.device) {
                        result.device->close();
                        found.key = candidate.key;
                        found.path = device.path;
                        return found;
                    }
                    found.failures.push_back({device.path, result.error, result.message});
                }
            }
            return found;
        },
        [this, search, now, done = std::move(done)](const Search& found) {
            if (search != m_search)
                return;
            m_searching = false;
            if (found.walked) {
                m_devices = found.devices;
                m_devicesReadAt = now;
                m_devicesValid = true;
            }
            for (const Search::Failure& failure : found.failures) {
                platform::HidOpenResult result;
                result.error = failure.error;
                result.message = failure.message;
                rememberFailedOpen(failure.path, &result, kFailedOpenBackoff);
            }
            if (found.key >= 0) {
                m_permissionLogged.remove(found.path);
                done(registeredDriver(found.key), found.path);
                return;
            }
            done(nullptr, QString());
        });
}

std::pair<std::shared_ptr<driver::Base>, QString> Controller_::suggestDriver()
{
    std::pair<std::shared_ptr<driver::Base>, QString> suggestion;
    // Where the walk is made off this thread its answer would come after this call has returned.
    if (!m_bus->answersAtOnce() || m_searching)
        return suggestion;
    findDriverThen([&suggestion](const std::shared_ptr<driver::Base>& driver, const QString& device) {
        suggestion = {driver, device};
    });
    return suggestion;
}

bool Controller_::hasSilentCable() const
{
    for (const platform::HidDeviceInfo& device : m_devices) {
        if (m_silentLogged.contains(device.path))
            return true;
    }
    return false;
}

bool Controller_::isBackingOff(const QString& path, qint64 now)
{
    const auto failed = m_failedPaths.constFind(path);
    if (failed == m_failedPaths.constEnd())
        return false;
    // A clock that went backwards ends the wait.
    if (now < failed.value() && failed.value() - now <= kSilentCableRetry)
        return true;
    m_failedPaths.remove(path);
    return false;
}

void Controller_::rememberFailedOpen(const QString& path, const platform::HidOpenResult* result, qint64 retryAfter)
{
    m_failedPaths.insert(path, core::Clock::currentMSecsSinceEpoch() + retryAfter);
    if (!result)
        return;
    // Without the udev rule this would repeat forever; once per device is enough to say why.
    if (result->error == platform::HidOpenError::PermissionDenied) {
        if (!m_permissionLogged.contains(path))
            log.error("Cannot open desk device %1: %2.", path, describeOpenFailure(*result));
        m_permissionLogged.insert(path);
        return;
    }
    log.debug("Cannot open desk device %1: %2.", path, describeOpenFailure(*result));
}

std::shared_ptr<driver::Base> Controller_::registeredDriver(int key) const
{
    const auto found = m_drivers.find(key);
    return found == m_drivers.end() ? nullptr : found->second;
}

void Controller_::onPositionChanged()
{
    emit positionChanged();
}

void Controller_::onConnected()
{
    log.debug("Emitting connected signal.");
    emit connected();
}

void Controller_::onDisconnected()
{
    log.debug("Emitting disconnected signal.");
    emit disconnected();
}

void Controller_::onDriverDisconnected()
{
    // Only the loaded driver's loss counts; the tick unloads it and looks for another desk.
    if (sender() == m_driver.get())
        scheduleTick(0);
}

void Controller_::onDevicesChanged()
{
    m_devicesValid = false;
    // A device that comes anew gets a fresh chance.
    m_failedPaths.clear();
    if (m_driver && !isManual())
        m_driver->refresh(); // a pulled cable is seen at once
    else
        scheduleTick(kHotplugSettle);
}

} // namespace desk
