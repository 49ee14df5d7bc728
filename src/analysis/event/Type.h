#pragma once

namespace analysis::event {

// The kind of an event, and the key its handler is registered under.
enum class Type : int
{
    DeskUse = 1,
    ComputerUse = 2,
    SettingChange = 3
};

} // namespace analysis::event
