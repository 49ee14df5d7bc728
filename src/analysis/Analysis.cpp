#include "analysis/Analysis.h"

#include "analysis/Listener.h"
#include "analysis/handler/ComputerUse.h"
#include "analysis/handler/DeskUse.h"
#include "analysis/handler/SettingChange.h"

#include <memory>

namespace analysis {

namespace {
// Asked for ten minutes; the listener keeps it within its range.
constexpr int kRequestedPersistSeconds = 600;
} // namespace

void initialize()
{
    initialize(Listener_::instance());
}

void initialize(Listener_& listener)
{
    listener.setHandler(static_cast<int>(event::Type::ComputerUse), std::make_shared<handler::ComputerUse>());
    listener.setHandler(static_cast<int>(event::Type::DeskUse), std::make_shared<handler::DeskUse>());
    listener.setHandler(static_cast<int>(event::Type::SettingChange), std::make_shared<handler::SettingChange>());
    listener.setPersistInterval(kRequestedPersistSeconds);
    // The program's own tests watch persists within seconds.
    bool set = false;
    const int testMs = qEnvironmentVariableIntValue("POSTURA_TEST_PERSIST_MS", &set);
    if (set && testMs > 0)
        listener.setPersistIntervalMs(testMs);
}

} // namespace analysis
