#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <memory>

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

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_posted;
    QWaitCondition m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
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

// A read of a file that may lie on a share: the first runs at once, as the start needs its answer;
// later ones run on the worker, one at a time, and their answer comes back on the owner's thread
// while what was read last serves. Without a worker every read runs at once.
class LaterRead
{
public:
    explicit LaterRead(QObject* owner)
        : m_owner(owner)
    {
    }
    ~LaterRead()
    {
        if (m_mailbox)
            m_mailbox->close();
    }
    LaterRead(const LaterRead&) = delete;
    LaterRead& operator=(const LaterRead&) = delete;

    void setWorker(Worker_* worker) { m_worker = worker; }

    // Hands read()'s answer to apply, on the owner's thread; a read asked for while one waits on
    // the worker is that one.
    template <typename Read, typename Apply>
    void run(Read read, Apply apply)
    {
        if (!m_worker || !m_started) {
            m_started = true;
            apply(read());
            return;
        }
        if (m_posted)
            return;
        m_posted = true;
        if (!m_mailbox)
            m_mailbox = std::make_shared<Mailbox>(m_owner);
        const std::shared_ptr<Mailbox> mailbox = m_mailbox;
        m_worker->post([this, mailbox, read, apply]() {
            const auto answer = read();
            mailbox->deliver([this, answer, apply]() {
                m_posted = false;
                apply(answer);
            });
        });
    }

private:
    QObject* m_owner;
    Worker_* m_worker = nullptr;
    std::shared_ptr<Mailbox> m_mailbox;
    bool m_started = false;
    bool m_posted = false;
};

} // namespace core
