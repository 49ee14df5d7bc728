#pragma once

#include "core/Executor.h"
#include "platform/hid/HidDevice.h"

#include <QObject>

#include <utility>

namespace desk {

// Runs task where the desk's calls run (core::Location::Desk), then done with its result on the
// thread of context, unless context is gone by then. On a bus whose devices answer at once (a
// simulation of one) both run here and now.
template <typename Task, typename Done>
void callDesk(const platform::HidBus& bus, QObject* context, Task task, Done done)
{
    if (bus.answersAtOnce())
        done(task());
    else
        core::runThenCallback(core::Location::Desk, std::move(task), context, std::move(done));
}

// Runs task where the desk's calls run, after those asked before it, and does not wait for it.
template <typename Task>
void callDeskAndForget(const platform::HidBus& bus, Task task)
{
    if (bus.answersAtOnce())
        task();
    else
        core::run(core::Location::Desk, std::move(task));
}

} // namespace desk
