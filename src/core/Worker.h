#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>

namespace core {

// The one thread that makes the file calls which can reach a share: a share whose server stops
// answering holds such a call for minutes or for good, which on the GUI thread would stop the
// whole program. Jobs run one after the other, in the order they were posted; the thread sleeps
// while there is none.
class Worker_ : public QThread
{
    Q_OBJECT

public:
    static Worker_& instance();
    // The thread for the files of the data location (the data file's reads, the copies put beside
    // it): a share there that does not answer holds neither the GUI thread nor the settings.
    static Worker_& dataLocation();

    explicit Worker_(const QString& name = QStringLiteral("postura-files"));
    // Waits for the job that runs; a thread held in a call that does not return is left to the
    // end of the process.
    ~Worker_() override;

    void post(std::function<void()> job);
    // Waits at most waitMs until every job posted so far has run; false when one still runs.
    bool waitUntilIdle(int waitMs);
    // Whether the job that runs has run for at least ms (a call that does not answer).
    bool isHeldFor(qint64 ms) const;

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_posted;
    QWaitCondition m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    qint64 m_jobStartMs = 0;
    bool m_stop = false;
};

// Hands the answers of jobs back to one object, on its own thread, for as long as it lives: the
// object closes the mailbox before it goes, and an answer that comes later is dropped.
class Mailbox
{
public:
    explicit Mailbox(QObject* receiver)
        : m_receiver(receiver)
    {
    }

    void close();
    // Runs call on the receiver's thread, through its event loop, unless the mailbox is closed.
    void deliver(std::function<void()> call);

private:
    QMutex m_mutex;
    QObject* m_receiver;
};

} // namespace core
