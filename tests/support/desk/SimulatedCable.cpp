/*
 * A simulated Linak control box. The desk height is kept in thousandths of a unit and is brought
 * up to the current clock time lazily, whenever something reads or changes it, not on a timer. Set
 * reports go through handleSet, which needs the init report before command reports move the desk.
 * Status reads go through handleGet, which advances the motion and writes the height into the
 * reply. One mutex guards the state, since the driver may call from another thread while the test
 * inspects the log, and a wait condition lets a test hold status reads until it releases them.
 */
#include "support/desk/SimulatedCable.h"

#include "core/Clock.h"

#include <QMutexLocker>
#include <QThread>
#include <algorithm>

namespace support::desk {

namespace {
// Heights are kept in milli-units so that speed times elapsed milliseconds adds up exactly: 380
// units/s over 10 ms is 3800 milli-units, or 3.8 units.
constexpr qint64 kMilli = 1000;

// How many leading bytes each report's meaning spans; the rest must be zero padding.
int meaningfulLength(unsigned char reportId)
{
    // Report 3 carries its id and three bytes, report 4 only its id, and report 5 its id and a
    // two-byte value; unknown ids show only their id.
    switch (reportId) {
    case 3:
        return 4;
    case 4:
        return 1;
    case 5:
        return 3;
    default:
        return 1;
    }
}

QByteArray toBytes(const platform::HidReport& report)
{
    return QByteArray(reinterpret_cast<const char*>(report.data()), static_cast<int>(report.size()));
}
} // namespace

SimulatedCable::SimulatedCable(int height)
    : m_milliHeight(height * kMilli)
    , m_lastAdvance(core::Clock::currentMSecsSinceEpoch())
{
}

int SimulatedCable::height()
{
    const QMutexLocker lock(&m_mutex);
    advance();
    return static_cast<int>(m_milliHeight / kMilli);
}

void SimulatedCable::setHeight(int height)
{
    const QMutexLocker lock(&m_mutex);
    advance();
    m_milliHeight = height * kMilli;
}

SimulatedCable::Motion SimulatedCable::motion()
{
    const QMutexLocker lock(&m_mutex);
    advance();
    return m_motion;
}

void SimulatedCable::setEndStops(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

void SimulatedCable::advance()
{
    const qint64 now = core::Clock::currentMSecsSinceEpoch();
    // Motion counts from the later of the last advance and the start time, so during a start delay
    // the elapsed time is zero or negative and the desk stays put; m_lastAdvance still moves on,
    // so no time is counted twice.
    const qint64 elapsed = now - std::max(m_lastAdvance, m_startsAt);
    m_lastAdvance = now;
    if (elapsed <= 0 || m_motion == Motion::Still)
        return;

    const qint64 lower = m_lower * kMilli;
    const qint64 upper = m_upper * kMilli;
    bool up = m_motion == Motion::Up;
    // Up and Down run to the end stops, and GoTo runs to the target clamped into them: with stops
    // 6200..12700, a target of 5000 goes down to 6200.
    qint64 goal = up ? upper : lower;
    if (m_motion == Motion::GoTo) {
        goal = std::clamp<qint64>(m_target * kMilli, lower, upper);
        up = goal > m_milliHeight;
    }
    // An obstacle between the desk and its goal holds it there.
    bool stalled = false;
    if (m_stallPoint) {
        const qint64 stall = *m_stallPoint * kMilli;
        // A stall point stops the desk only when it lies on the way between the height and the
        // goal; one behind the desk or beyond the goal has no effect.
        if (up && stall >= m_milliHeight && stall < goal) {
            goal = stall;
            stalled = true;
        } else if (!up && stall <= m_milliHeight && stall > goal) {
            goal = stall;
            stalled = true;
        }
    }
    // At the default 380 units per second, 100 ms gives a step of 38000 milli-units, or 38 units.
    const qint64 step = m_speed * elapsed; // units per second times milliseconds: milli-units
    if (up)
        m_milliHeight = std::min(goal, m_milliHeight + step);
    else
        m_milliHeight = std::max(goal, m_milliHeight - step);
    // A stalled desk keeps its motion, so it stays pressed against the stall point and moves on
    // once the point is cleared.
    if (m_milliHeight == goal && !stalled)
        m_motion = Motion::Still;
}

void SimulatedCable::command(int value)
{
    advance();
    // The start delay applies only when a standing desk gets a command; a new command to a moving
    // desk takes effect at once.
    if (m_motion == Motion::Still)
        m_startsAt = core::Clock::currentMSecsSinceEpoch() + m_startDelay;
    // 0x8000 runs up, 0x7FFF runs down and 0x8001 stops; any other value is a target height, e.g.
    // bytes 05 58 1B give 0x1B58, which is 7000.
    switch (value) {
    case 0x8000:
        m_motion = Motion::Up;
        break;
    case 0x7FFF:
        m_motion = Motion::Down;
        break;
    case 0x8001:
        m_motion = Motion::Still;
        break;
    default:
        m_target = value;
        m_motion = Motion::GoTo;
        break;
    }
}

bool SimulatedCable::handleSet(const platform::HidReport& report)
{
    const QMutexLocker lock(&m_mutex);
    Entry entry{true, toBytes(report), false};
    // A queued set failure is used up without the report being looked at; an unplugged box fails
    // every set without using one up.
    if (m_plugged && m_failSets > 0) {
        --m_failSets;
    } else if (m_plugged) {
        // Only the exact report 03 04 00 FB initialises the box; other report-3 contents and
        // unknown ids are logged as failed.
        if (report[0] == 3 && report[1] == 0x04 && report[2] == 0x00 && report[3] == 0xFB) {
            m_initialised = true;
            entry.ok = true;
        } else if (report[0] == 5) {
            // An uninitialised box takes the report but does nothing with it.
            if (m_initialised)
                command(report[1] | (report[2] << 8));
            entry.ok = true;
        }
    }
    m_entries.append(entry);
    return entry.ok;
}

void SimulatedCable::holdGets()
{
    const QMutexLocker lock(&m_mutex);
    m_holdGets = true;
}

void SimulatedCable::releaseGets()
{
    const QMutexLocker lock(&m_mutex);
    m_holdGets = false;
    m_released.wakeAll();
}

int SimulatedCable::heldGets() const
{
    const QMutexLocker lock(&m_mutex);
    return m_heldGets;
}

QVector<Qt::HANDLE> SimulatedCable::getThreads() const
{
    const QMutexLocker lock(&m_mutex);
    return m_getThreads;
}

QVector<SimulatedCable::Entry> SimulatedCable::entries() const
{
    const QMutexLocker lock(&m_mutex);
    return m_entries;
}

void SimulatedCable::clearLog()
{
    const QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

bool SimulatedCable::handleGet(platform::HidReport& report)
{
    QMutexLocker lock(&m_mutex);
    m_getThreads.append(QThread::currentThreadId());
    if (m_getDelay > 0) {
        // The delay is slept without the lock, so the test thread can read the log or release held
        // reads meanwhile.
        lock.unlock();
        QThread::msleep(static_cast<unsigned long>(m_getDelay));
        lock.relock();
    }
    if (m_holdGets) {
        ++m_heldGets;
        // The loop guards against spurious wakeups; wait releases the mutex while blocked and
        // takes it again before it returns.
        while (m_holdGets)
            m_released.wait(&m_mutex);
        --m_heldGets;
    }
    Entry entry{false, toBytes(report), false};
    if (m_plugged && m_failGets > 0) {
        --m_failGets;
    } else if (m_plugged && report[0] == 4) {
        advance();
        // A reported height changes only the bytes sent; the simulated desk keeps moving from its
        // real height.
        const int value = m_reportedHeight ? *m_reportedHeight : static_cast<int>(m_milliHeight / kMilli);
        report.fill(0);
        // Status bytes around the height, which the driver must not mistake for it.
        report[0] = 4;
        report[1] = 0x38;
        report[2] = 0x01;
        report[3] = 0x11;
        // The height is little-endian in bytes 4 and 5: 7000 is 0x1B58, sent as 58 1B.
        report[4] = static_cast<unsigned char>(value & 0xFF);
        report[5] = static_cast<unsigned char>((value >> 8) & 0xFF);
        report[6] = 0x10;
        report[7] = 0x7F;
        entry.ok = true;
    }
    m_entries.append(entry);
    return entry.ok;
}

QString SimulatedCable::format(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    // A full-sized report-5 buffer 05 00 80 00 … 00 formats as "05 00 80"; nonzero bytes past the
    // meaningful length appear after " +", with trailing zeros cut.
    const int length = std::min<int>(meaningfulLength(static_cast<unsigned char>(bytes[0])), bytes.size());
    QString text = QString::fromLatin1(bytes.left(length).toHex(' ').toUpper());
    // Anything beyond the meaning must be zero padding of a full-sized buffer.
    QByteArray rest = bytes.mid(length);
    while (!rest.isEmpty() && rest.endsWith('\0'))
        rest.chop(1);
    if (!rest.isEmpty())
        text += QStringLiteral(" +") + QString::fromLatin1(rest.toHex(' ').toUpper());
    // The length is shown only when the buffer is not of the standard report size.
    if (bytes.size() != platform::kHidReportSize)
        text += QStringLiteral(" (%1 bytes)").arg(bytes.size());
    return text;
}

QStringList SimulatedCable::log() const
{
    const QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const Entry& entry : m_entries)
        lines << QStringLiteral("%1 %2%3").arg(entry.set ? QStringLiteral("set") : QStringLiteral("get"),
                                               format(entry.bytes), entry.ok ? QString() : QStringLiteral(" failed"));
    return lines;
}

QStringList SimulatedCable::sets() const
{
    const QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const Entry& entry : m_entries) {
        // The text is the same as in log, but without the "set" prefix, and status reads are left
        // out.
        if (entry.set)
            lines << format(entry.bytes) + (entry.ok ? QString() : QStringLiteral(" failed"));
    }
    return lines;
}

} // namespace support::desk
