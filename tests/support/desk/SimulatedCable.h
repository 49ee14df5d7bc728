#pragma once

#include "platform/hid/HidDevice.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>
#include <optional>

namespace support::desk {

// A Linak control box behind its USB cable, as the driver sees it through feature reports 3, 4
// and 5. The desk moves at a realistic speed on core::Clock's time (so a FakeClock drives it),
// halts at its end stops, can be made to stall, be unplugged, or fail calls. Every report that
// reaches it is logged, failed ones too. Its calls may come from another thread than the test's: a
// status read can be held there, or made slow, as a cable that does not answer holds the call.
class SimulatedCable
{
public:
    enum class Motion
    {
        Still,
        Up,
        Down,
        GoTo
    };

    struct Entry
    {
        bool set = false;
        QByteArray bytes; // the whole buffer the driver handed over
        bool ok = false;
    };

    explicit SimulatedCable(int height = 7000);

    // The desk.
    int height();
    void setHeight(int height);
    Motion motion();
    int target() const { return m_target; }
    void setSpeed(int unitsPerSecond) { m_speed = unitsPerSecond; }
    void setEndStops(int lower, int upper);
    // The desk cannot pass this height (something is in the way); the motor keeps straining.
    void setStallPoint(int height) { m_stallPoint = height; }
    void clearStallPoint() { m_stallPoint.reset(); }
    // A box that takes this long to set the desk going after a standing desk gets a command.
    void setStartDelay(qint64 milliseconds) { m_startDelay = milliseconds; }
    bool isInitialised() const { return m_initialised; }

    // Faults.
    void unplug() { m_plugged = false; }
    void plug() { m_plugged = true; }
    bool isPlugged() const { return m_plugged; }
    void failNextSets(int count) { m_failSets = count; }
    void failNextGets(int count) { m_failGets = count; }
    // Status reads wait until released, as a hung cable holds them in the kernel.
    void holdGets();
    void releaseGets();
    // Status reads waiting in the cable now, and which threads made every status read so far.
    int heldGets() const;
    QVector<Qt::HANDLE> getThreads() const;
    // Every status read takes this long (real time) before it answers or fails.
    void setGetDelay(int milliseconds) { m_getDelay = milliseconds; }
    // The height bytes of every status reply, in place of the real height (e.g. 20000 and up).
    void setReportedHeight(std::optional<int> raw) { m_reportedHeight = raw; }

    // What reached the box: "set 05 01 80", "get 04", with " failed" when the call failed.
    QStringList log() const;
    QStringList sets() const; // the set reports only, without the prefix
    QVector<Entry> entries() const;
    void clearLog();
    int openDevices() const { return m_openDevices; }

    // The device side, used by the simulated bus's devices.
    bool handleSet(const platform::HidReport& report);
    bool handleGet(platform::HidReport& report);
    void deviceOpened() { ++m_openDevices; }
    void deviceClosed() { --m_openDevices; }

    static QString format(const QByteArray& bytes);

private:
    void advance();
    void command(int value);

    qint64 m_milliHeight;
    qint64 m_lastAdvance;
    qint64 m_startDelay = 0;
    qint64 m_startsAt = 0;
    Motion m_motion = Motion::Still;
    int m_target = 0;
    int m_speed = 380;
    int m_lower = 6200;
    int m_upper = 12700;
    std::optional<int> m_stallPoint;
    std::optional<int> m_reportedHeight;
    bool m_initialised = false;
    bool m_plugged = true;
    int m_failSets = 0;
    int m_failGets = 0;
    int m_openDevices = 0;
    QVector<Entry> m_entries;
    int m_getDelay = 0;
    bool m_holdGets = false;
    int m_heldGets = 0;
    QVector<Qt::HANDLE> m_getThreads;
    mutable QMutex m_mutex;
    QWaitCondition m_released;
};

} // namespace support::desk
