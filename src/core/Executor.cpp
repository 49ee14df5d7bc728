#include "core/Executor.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <iterator>

namespace core {

namespace {

constexpr int kLocationCount = int(std::size(kLocations));

// The executors, made in this one place. An idle thread ends after its pool's expiry time and a
// new one starts with the next call, so a location that has nothing to do costs nothing.
QThreadPool* const* pools()
{
    static QThreadPool* const* made = []() {
        static QThreadPool* list[kLocationCount];
        for (QThreadPool*& pool : list) {
            pool = new QThreadPool();
            pool->setMaxThreadCount(1);
        }
        return list;
    }();
    return made;
}

} // namespace

QThreadPool& executor(Location location)
{
    return *pools()[int(location)];
}

const char* locationName(Location location)
{
    switch (location) {
    case Location::Settings:
        return "settings";
    case Location::Data:
        return "data";
    case Location::Collection:
        return "collection";
    case Location::Log:
        return "log";
    case Location::Desk:
        return "desk";
    }
    return "";
}

QVector<Location> waitForAll(int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    QVector<Location> busy;
    for (const Location location : kLocations) {
        if (!executor(location).waitForDone(int(qMax<qint64>(0, deadline.remainingTime()))))
            busy.append(location);
    }
    return busy;
}

} // namespace core
