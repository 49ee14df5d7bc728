#pragma once

namespace analysis {

// Where the desk stood, as stored with computer-use and desk-use rows. Distances are in the
// loaded driver's unit; with the manual desk only 1 and 2 occur (what the user said).
enum class DeskPosition : int
{
    Unknown = 0,
    ExactSitting = 1,
    ExactStanding = 2,
    InBetween = 3,
    BelowSitting = 4,
    AboveStanding = 5,
    AboveSitting = 6,
    BelowStanding = 7
};

// The desk-use event codes stored in DeskUse.EventType and sent to the server.
enum class DeskEvent : int
{
    Quit = 100,
    Exit = 101,
    Start = 110,
    DesktopLocal = 120,
    DesktopRemote = 121,
    StartCompleteNoDesk = 130,
    StartCompleteDesk = 131,
    DeskDisconnected = 140,
    DeskConnected = 141,
    Ignore = 150,
    ChangeVoluntary = 152,
    Postpone = 153,
    WrongPositionIgnore = 154,
    ChangePrompted = 155,
    PromptSit = 156,
    PromptStand = 157,
    Break = 158,
    WarningIdle = 159
};

// DeskUse.Method: who moved the desk for a posture change.
enum class DeskMethod : int
{
    None = 0,
    Software = 1,
    Hardware = 2
};

// The setting codes stored in SettingChanges.Setting, one per settings key.
enum class Setting : int
{
    DeskControllerId = 300,
    SittingPosition = 301,
    StandingPosition = 302,
    SittingDuration = 303,
    StandingDuration = 304,
    DeskBaseHeight = 305,
    DisplayUnit = 306,
    TimerMode = 307,
    ReminderLevel = 308,
    Postpones = 309,
    PostponeDuration = 310,
    AlwaysIgnoreDeskError = 312,
    UserWeight = 313,
    ConnectedDesk = 316,
    DeskHasDisplay = 317,
    DeskHasPresets = 318,
    SittingPositionDisplay = 319,
    StandingPositionDisplay = 320,
    StartPosition = 321,
    DisplayDeskHeight = 322,
    DisplayUnitDesk = 323,
    DeskAutoAdjust = 324,
    HotkeyEnabled = 325,
    Hotkey = 326,
    Language = 327
};

constexpr int code(DeskPosition value)
{
    return static_cast<int>(value);
}
constexpr int code(DeskEvent value)
{
    return static_cast<int>(value);
}
constexpr int code(DeskMethod value)
{
    return static_cast<int>(value);
}
constexpr int code(Setting value)
{
    return static_cast<int>(value);
}

} // namespace analysis
