/*
 * Queues jobs for one thread per Worker_ and sends their results back through a Mailbox. post()
 * appends under the mutex and starts the thread when it is not running; run() takes jobs in order
 * and runs each with the mutex released. The destructor sets m_stop, and run() returns only once
 * the queue is empty.
 */
#include "core/Worker.h"

#include <QDeadlineTimer>

namespace core {

Worker_& Worker_::instance()
{
    // Never destroyed: a job held in a call into a share that does not answer would keep its
    // thread running through the static destructors, and a running thread cannot be destroyed.
    static Worker_* worker = new Worker_();
    return *worker;
}

Worker_& Worker_::dataLocation()
{
    static Worker_* worker = new Worker_(QStringLiteral("postura-data"));
    return *worker;
}

Worker_::Worker_(const QString& name)
{
    setObjectName(name);
}

Worker_::~Worker_()
{
    {
        const QMutexLocker locker(&m_mutex);
        m_stop = true;
        m_posted.wakeAll();
    }
    wait();
}

void Worker_::post(std::function<void()> job)
{
    const QMutexLocker locker(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_posted.wakeOne();
    if (!isRunning())
        start();
}

bool Worker_::waitUntilIdle(int waitMs)
{
    // One deadline spans every wait in the loop, so repeated or spurious wakes never stretch the
    // total beyond waitMs.
    const QDeadlineTimer deadline(waitMs);
    QMutexLocker locker(&m_mutex);
    while (m_running || !m_jobs.empty()) {
        if (!m_idle.wait(&m_mutex, deadline))
            return !m_running && m_jobs.empty();
    }
    return true;
}

void Worker_::run()
{
    QMutexLocker locker(&m_mutex);
    for (;;) {
        while (m_jobs.empty() && !m_stop)
            m_posted.wait(&m_mutex);
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // m_running covers a job from its removal to its end, so waitUntilIdle() does not see idle
        // while the queue is empty but a job still runs.
        m_running = true;
        locker.unlock();
        job();
        locker.relock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.wakeAll();
    }
}

void Mailbox::close()
{
    const QMutexLocker locker(&m_mutex);
    m_receiver = nullptr;
}

void Mailbox::deliver(std::function<void()> call)
{
    const QMutexLocker locker(&m_mutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(call), Qt::QueuedConnection);
}

} // namespace core
