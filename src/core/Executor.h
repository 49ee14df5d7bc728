#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QVector>

#include <type_traits>
#include <utility>

namespace core {

// The places the program's file and device calls go to. A call into a share may wait for a server
// that does not answer, for minutes or for good, and a desk cable may do the same: each location
// has one thread of its own, so such a call holds only the calls that go to the same place, never
// the GUI thread nor another location.
enum class Location
{
    Settings,   // settings.ini, the configuration, presets and surveys files and their network folder
    Data,       // the data file and what is kept beside it
    Collection, // the folder the data file is pushed to
    Log,        // the log file
    Desk,       // the desk's cable
};

constexpr Location kLocations[] = {Location::Settings, Location::Data, Location::Collection, Location::Log,
                                   Location::Desk};

// The location's one thread: its calls run one after the other, in the order they were asked.
// Made on first use and never destroyed, as a thread held in a call that does not return cannot be.
QThreadPool& executor(Location location);
const char* locationName(Location location);

// Waits at most waitMs for every call asked of any location so far; they run side by side, so one
// bound holds for all of them. Returns the locations whose calls still run.
QVector<Location> waitForAll(int waitMs);

// Runs task on the location's thread. The future is one that no wait for it can take the task
// over from (QtConcurrent's would run a task not yet started on the waiting thread, out of order
// and maybe on the GUI thread).
template <typename Task>
auto run(Location location, Task task) -> QFuture<decltype(task())>
{
    using Result = decltype(task());
    QFutureInterface<Result> promise;
    promise.reportStarted();
    const QFuture<Result> future = promise.future();
    executor(location).start([promise, task = std::move(task)]() mutable {
        if constexpr (std::is_void_v<Result>)
            task();
        else
            promise.reportResult(task());
        promise.reportFinished();
    });
    return future;
}

// Runs task on the location's thread, then callback with its result on the thread of context,
// unless context is gone by then: the answer is dropped with it.
template <typename Task, typename Callback>
void runThenCallback(Location location, Task task, QObject* context, Callback callback)
{
    using Result = decltype(task());
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, callback = std::move(callback)]() mutable {
                         watcher->deleteLater();
                         if constexpr (std::is_void_v<Result>)
                             callback();
                         else
                             callback(watcher->result());
                     });
    watcher->setFuture(run(location, std::move(task)));
}

// For the few callers that must have the answer before they go on: waits for future in a nested
// event loop, so the GUI thread serves its events meanwhile. False when the loop was ended from
// outside first (the program quits): the result must then not be read.
template <typename T>
bool waitInLoop(const QFuture<T>& future)
{
    if (future.isFinished())
        return true;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished();
}

} // namespace core
