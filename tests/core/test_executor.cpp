#include "core/Executor.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>

// The location executors: one thread each, calls in the order asked, answers only to a receiver
// that still lives, and a bounded wait that a call held for good cannot stretch.
class TestExecutor : public QObject
{
    Q_OBJECT

private slots:
    void callsRunInOrderOnOneThreadOffTheCaller();
    void answerComesOnTheReceiversThread();
    void answerToAGoneReceiverIsDropped();
    void heldLocationHoldsNoOther();
    void aWaitRunsNoCallOnTheWaitingThread();
    void waitForAllIsOneBound();
    void waitInLoopServesEvents();
};

void TestExecutor::callsRunInOrderOnOneThreadOffTheCaller()
{
    QMutex mutex;
    QVector<int> order;
    QSet<QThread*> threads;
    QVector<QFuture<void>> futures;
    for (int i = 0; i < 50; ++i) {
        futures.append(core::run(core::Location::Data, [&, i]() {
            // A call that sleeps now and then gives a second thread the chance to overtake.
            if (i % 7 == 0)
                QThread::msleep(2);
            const QMutexLocker locker(&mutex);
            order.append(i);
            threads.insert(QThread::currentThread());
        }));
    }
    // A wait on a call's future never runs the call itself on the waiting thread.
    for (QFuture<void>& future : futures)
        future.waitForFinished();
    QVector<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.append(i);
    QCOMPARE(order, expected);
    QCOMPARE(threads.size(), 1);
    QVERIFY(!threads.contains(QThread::currentThread()));
}

void TestExecutor::answerComesOnTheReceiversThread()
{
    QObject receiver;
    QThread* answeredOn = nullptr;
    int answer = 0;
    core::runThenCallback(
        core::Location::Settings, []() { return 42; }, &receiver,
        [&](int value) {
            answer = value;
            answeredOn = QThread::currentThread();
        });
    QTRY_COMPARE(answer, 42);
    QCOMPARE(answeredOn, QThread::currentThread());

    bool voidAnswered = false;
    core::runThenCallback(
        core::Location::Settings, []() {}, &receiver, [&]() { voidAnswered = true; });
    QTRY_VERIFY(voidAnswered);
}

void TestExecutor::answerToAGoneReceiverIsDropped()
{
    QSemaphore release;
    bool answered = false;
    auto receiver = std::make_unique<QObject>();
    core::runThenCallback(
        core::Location::Collection,
        [&release]() {
            release.acquire();
            return 1;
        },
        receiver.get(), [&](int) { answered = true; });
    receiver.reset();
    release.release();
    QVERIFY(core::executor(core::Location::Collection).waitForDone(5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!answered);
}

void TestExecutor::heldLocationHoldsNoOther()
{
    // A share that stops answering: the call on its location never returns while the test runs.
    QSemaphore held;
    core::run(core::Location::Log, [&held]() { held.acquire(); });
    QFuture<int> other = core::run(core::Location::Desk, []() { return 7; });
    other.waitForFinished();
    QCOMPARE(other.result(), 7);
    QFuture<int> queued = core::run(core::Location::Log, []() { return 8; });
    QVERIFY(!queued.isFinished());
    held.release();
    queued.waitForFinished();
    QCOMPARE(queued.result(), 8);
}

void TestExecutor::aWaitRunsNoCallOnTheWaitingThread()
{
    // A call queued behind a held one: a plain wait for it waits, and the call still runs on its
    // location's thread, after the held one.
    QSemaphore held;
    QVector<int> order;
    core::run(core::Location::Collection, [&]() {
        held.acquire();
        order.append(1);
    });
    QThread* ranOn = nullptr;
    QFuture<void> queued = core::run(core::Location::Collection, [&]() {
        order.append(2);
        ranOn = QThread::currentThread();
    });
    std::unique_ptr<QThread> releaser(QThread::create([&held]() {
        QThread::msleep(200);
        held.release();
    }));
    releaser->start();
    queued.waitForFinished();
    releaser->wait();
    QCOMPARE(order, (QVector<int>{1, 2}));
    QVERIFY(ranOn != QThread::currentThread());
}

void TestExecutor::waitForAllIsOneBound()
{
    // Two locations held at once: the wait ends within one bound, not one bound per location, and
    // names both.
    QSemaphore held;
    core::run(core::Location::Settings, [&held]() { held.acquire(); });
    core::run(core::Location::Data, [&held]() { held.acquire(); });
    QElapsedTimer timer;
    timer.start();
    const QVector<core::Location> busy = core::waitForAll(1500);
    const qint64 waited = timer.elapsed();
    held.release(2);
    QCOMPARE(busy, (QVector<core::Location>{core::Location::Settings, core::Location::Data}));
    // Waiting per location would take twice the bound.
    QVERIFY2(waited < 3000, qPrintable(QString::number(waited)));
    QVERIFY(core::waitForAll(10000).isEmpty());
}

void TestExecutor::waitInLoopServesEvents()
{
    QSemaphore release;
    bool served = false;
    QTimer::singleShot(0, [&]() {
        served = true;
        release.release();
    });
    QFuture<int> future = core::run(core::Location::Data, [&release]() {
        release.acquire();
        return 5;
    });
    QVERIFY(core::waitInLoop(future));
    QVERIFY(served);
    QCOMPARE(future.result(), 5);
}

POSTURA_TEST_CORE_MAIN(TestExecutor)
#include "test_executor.moc"
