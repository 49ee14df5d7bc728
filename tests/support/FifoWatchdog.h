#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace support {

// Frees code under test that hangs in the open of a FIFO, so that a fault fails its test instead
// of stopping the run: after the grace time it opens the other end of each FIFO among the paths
// (at the time it looks), which lets a waiting reader see the end of the file and a waiting
// writer write into the pipe. It keeps doing so until destroyed.
// A test measures how long its call took: a call freed this way took the grace time at least. A
// test that passes never waits for it.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QStringList& paths, int graceMs = 3000);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

private:
    void run(int graceMs);
    void release();

    std::vector<QByteArray> m_paths;
    std::vector<int> m_readEnds;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace support
