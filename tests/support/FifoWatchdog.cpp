#include "support/FifoWatchdog.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

FifoWatchdog::FifoWatchdog(const QStringList& paths, int graceMs)
{
    // A writer freed by a read end that is closed again must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    for (const QString& path : paths)
        m_paths.push_back(QFile::encodeName(path));
    m_thread = std::thread([this, graceMs] { run(graceMs); });
}

FifoWatchdog::~FifoWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
    for (int fd : m_readEnds)
        ::close(fd);
}

void FifoWatchdog::run(int graceMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop.wait_for(lock, std::chrono::milliseconds(graceMs), [this] { return m_stopping; }))
        return;
    do
        release();
    while (!m_stop.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stopping; }));
}

void FifoWatchdog::release()
{
    char buffer[4096];
    for (int fd : m_readEnds) {
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    }
    for (const QByteArray& path : m_paths) {
        struct stat info;
        if (::stat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
            continue;
        // Succeeds only when a reader waits; closed at once, it reads the end of the file.
        const int writeEnd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writeEnd >= 0)
            ::close(writeEnd);
        // A waiting writer goes on once a reader exists; this one stays and drains the pipe.
        if (m_readEnds.size() < 64) {
            const int readEnd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (readEnd >= 0)
                m_readEnds.push_back(readEnd);
        }
    }
}

} // namespace support
