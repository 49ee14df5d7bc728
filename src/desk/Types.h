#pragma once

#include <QtGlobal>

namespace desk {

// A driver's type, the key the controller keeps it under, and what desk-use rows store.
enum class DriverType : int
{
    Manual = 0,
    Linak = 1,
    PhidgetsSpatial = 2,
    None = 101
};

enum class PositionState : int
{
    Unknown = -1,
    AtSitting = 1,
    AtStanding = 2,
    Between = 3,
    BelowSitting = 4,
    AboveStanding = 5
};

// Who drove the last movement: the desk's own buttons or single commands, or the go-to loop.
enum class MoveSource : quint16
{
    None = 0,
    Desk = 1,
    Program = 2
};

namespace driver {

// Bit flags of a driver's capabilities.
enum Capability : int
{
    CanMove = 1,
    SensesPosition = 2,
    HasControlPanel = 4,
    ShowsPosition = 8
};

} // namespace driver

} // namespace desk
