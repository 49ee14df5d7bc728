/*
 * Watches a device folder through inotify and emits devicesChanged when a hidraw node there is
 * made, removed, moved in or out, or changes attributes, or when the kernel dropped events. If
 * either inotify call in the constructor fails, m_fd stays -1 and no notifier exists, so
 * isWatching is false and nothing is ever emitted. Otherwise the socket notifier calls onActivated
 * from the event loop, which drains the non-blocking descriptor completely before signalling once.
 */
#include "platform/hid/HidWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;

bool isHidNode(const char* name)
{
    // A prefix match only, so "hidraw0" and "hidraw12" both count.
    return std::strncmp(name, "hidraw", 6) == 0;
}
} // namespace

DevNodeWatch::DevNodeWatch(const QString& folder, QObject* parent)
    : HidWatch(parent)
{
    // Non-blocking, so the drain loop in onActivated ends on an empty queue instead of waiting.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    if (inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), kEvents) < 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DevNodeWatch::onActivated);
}

DevNodeWatch::~DevNodeWatch()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void DevNodeWatch::onActivated()
{
    // Room for 16 events carrying the longest names; each read returns whole events only.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        // Ends on EAGAIN once the queue is empty, or on any other error; only EINTR retries.
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Events were lost: anything may have changed.
            if (event->mask & IN_Q_OVERFLOW)
                changed = true;
            else if (event->len > 0 && isHidNode(event->name))
                changed = true;
            // Each record is the header plus len bytes of padded name, so the next event starts
            // right after it.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    // One signal for the whole batch, however many events matched.
    if (changed)
        emit devicesChanged();
}

std::unique_ptr<HidWatch> createHidWatch()
{
    return std::make_unique<DevNodeWatch>();
}

} // namespace platform
