#include "support/LocationWait.h"

#include <QObject>
#include <QTest>

namespace support {

bool waitForLocation(core::Location location, int timeoutMs)
{
    // Answers come back in the order of their calls: once this one is here, so are the others.
    bool answered = false;
    QObject receiver;
    core::runThenCallback(
        location, []() {}, &receiver, [&answered]() { answered = true; });
    return QTest::qWaitFor([&answered]() { return answered; }, timeoutMs);
}

} // namespace support
