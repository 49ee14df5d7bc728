/*
 * Turns the desk's state, keyboard and mouse activity and settings edits into events for the
 * Listener_. Every producer reads the desk, the listener and the stored settings through one
 * shared ProducerSources record that lasts for the program's life. setProducerSources swaps that
 * record, and any member left unset falls back to the program's singleton or settings store. Desk
 * heights become DeskPosition codes through classifyDeskPosition. In a remote desktop, computer
 * use and desk events other than those about the program or session are dropped. Settings edits
 * are compared with the stored record entry by entry, in the fixed table order.
 */
#include "analysis/Producers.h"

#include "analysis/Listener.h"
#include "core/Environment.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/Types.h"

#include <QString>
#include <algorithm>
#include <array>

namespace analysis {

namespace {
// Within this distance of a preset the desk is at that preset.
constexpr int kPresetBand = 200;
// A span up to this wide has no in-between zone; a wider one keeps this far from either preset.
constexpr int kNarrowSpan = 2400;
constexpr int kInBetweenMargin = 1200;
constexpr int kNoPosition = -1;

ProducerSources& sources()
{
    // A function-local static, so the record exists on first use whatever the order of static
    // start-up; a default-made record has every member unset.
    static ProducerSources current;
    return current;
}

// The fallback is chosen on each call, so a record cleared by setProducerSources takes effect at
// the next event.
const desk::Controller_& deskController()
{
    const desk::Controller_* controller = sources().desk;
    return controller ? *controller : desk::Controller_::instance();
}

Listener_& listener()
{
    Listener_* listener = sources().listener;
    return listener ? *listener : Listener_::instance();
}

data::Settings storedSettings()
{
    const std::function<data::Settings()>& stored = sources().storedSettings;
    // An empty std::function counts as unset; the stored record is fetched anew on every call, not
    // cached.
    return stored ? stored() : data::settings();
}

bool isDesktopRemote()
{
    // Not part of ProducerSources: always the environment singleton's answer, even when the other
    // sources are replaced.
    return core::Environment_::instance().isDesktopRemote();
}

// Events about the program and the session rather than the desk: recorded even in a remote
// desktop, with the desk type only.
bool isControllerOnly(int eventType)
{
    switch (static_cast<DeskEvent>(eventType)) {
    case DeskEvent::Quit:
    case DeskEvent::Exit:
    case DeskEvent::Start:
    case DeskEvent::DesktopLocal:
    case DeskEvent::DesktopRemote:
    case DeskEvent::StartCompleteNoDesk:
    case DeskEvent::DeskDisconnected:
        // Other codes, among them StartCompleteDesk and DeskConnected, carry the desk's state and
        // are skipped in a remote desktop.
        return true;
    default:
        return false;
    }
}

bool isPostureChange(int eventType)
{
    // Only these two codes get a method from the move source; every other desk event is stored
    // with DeskMethod::None.
    return eventType == code(DeskEvent::ChangeVoluntary) || eventType == code(DeskEvent::ChangePrompted);
}

// The desk's own control reads as hardware, the program's go-to moves as software.
int methodOf(quint16 moveSource)
{
    switch (static_cast<desk::MoveSource>(moveSource)) {
    case desk::MoveSource::Desk:
        return code(DeskMethod::Hardware);
    case desk::MoveSource::Program:
        return code(DeskMethod::Software);
    default:
        // Any other move source reads as None.
        return code(DeskMethod::None);
    }
}

// With one overload per field kind, each lambda in the table turns its field into an int the same
// way: true gives 1, false gives 0, and an unsigned value is cast as it is.
int asInt(bool value)
{
    return value ? 1 : 0;
}

int asInt(unsigned int value)
{
    return static_cast<int>(value);
}

struct RecordedSetting
{
    Setting setting;
    int (*value)(const data::Settings&); // none for the shortcut, recorded as text
};

// The order the changes are recorded in.
const std::array<RecordedSetting, 25> kRecordedSettings{{
    {Setting::DeskControllerId, [](const data::Settings& s) { return asInt(s.DeskControllerId); }},
    {Setting::SittingDuration, [](const data::Settings& s) { return asInt(s.SittingDuration); }},
    {Setting::StandingDuration, [](const data::Settings& s) { return asInt(s.StandingDuration); }},
    {Setting::SittingPosition, [](const data::Settings& s) { return asInt(s.SittingPosition); }},
    {Setting::StandingPosition, [](const data::Settings& s) { return asInt(s.StandingPosition); }},
    {Setting::DisplayUnit, [](const data::Settings& s) { return asInt(s.DisplayUnit); }},
    {Setting::DisplayUnitDesk, [](const data::Settings& s) { return asInt(s.DisplayUnitDesk); }},
    {Setting::UserWeight, [](const data::Settings& s) { return asInt(s.UserWeight); }},
    {Setting::DeskBaseHeight, [](const data::Settings& s) { return asInt(s.DeskBaseHeight); }},
    {Setting::TimerMode, [](const data::Settings& s) { return asInt(s.TimerMode); }},
    {Setting::ReminderLevel, [](const data::Settings& s) { return asInt(s.ReminderLevel); }},
    {Setting::Postpones, [](const data::Settings& s) { return asInt(s.Postpones); }},
    {Setting::PostponeDuration, [](const data::Settings& s) { return asInt(s.PostponeDuration); }},
    {Setting::AlwaysIgnoreDeskError, [](const data::Settings& s) { return asInt(s.AlwaysIgnoreDeskError); }},
    {Setting::ConnectedDesk, [](const data::Settings& s) { return asInt(s.ConnectedDesk); }},
    {Setting::DeskHasDisplay, [](const data::Settings& s) { return asInt(s.DeskHasDisplay); }},
    {Setting::DeskHasPresets, [](const data::Settings& s) { return asInt(s.DeskHasPresets); }},
    {Setting::SittingPositionDisplay, [](const data::Settings& s) { return asInt(s.SittingPositionDisplay); }},
    {Setting::StandingPositionDisplay, [](const data::Settings& s) { return asInt(s.StandingPositionDisplay); }},
    {Setting::StartPosition, [](const data::Settings& s) { return asInt(s.StartPosition); }},
    {Setting::DisplayDeskHeight, [](const data::Settings& s) { return asInt(s.DisplayDeskHeight); }},
    {Setting::DeskAutoAdjust, [](const data::Settings& s) { return asInt(s.DeskAutoAdjust); }},
    {Setting::HotkeyEnabled, [](const data::Settings& s) { return asInt(s.HotkeyEnabled); }},
    {Setting::Hotkey, nullptr},
    {Setting::Language, [](const data::Settings& s) { return asInt(s.Language); }},
}};
} // namespace

void setProducerSources(const ProducerSources& replacement)
{
    sources() = replacement;
}

// The preset bands are tested first, sitting before standing, so with presets closer than 400
// apart a height in both bands reads as sitting. Example: s=700 gives the band 500..900.
int classifyDeskPosition(int position, int sittingPosition, int standingPosition)
{
    const int s = sittingPosition;
    const int t = standingPosition;
    if (position >= s - kPresetBand && position <= s + kPresetBand)
        return code(DeskPosition::ExactSitting);
    if (position >= t - kPresetBand && position <= t + kPresetBand)
        return code(DeskPosition::ExactStanding);
    if (position < s - kPresetBand)
        return code(DeskPosition::BelowSitting);
    if (position > t + kPresetBand)
        return code(DeskPosition::AboveStanding);
    // A span up to 2400 splits the gap at its midpoint, found with integer division. With s=700
    // and t=1200 the midpoint is 950, so 950 reads AboveSitting and 960 reads BelowStanding.
    if (t - s <= kNarrowSpan)
        return code(position > s + (t - s) / 2 ? DeskPosition::BelowStanding : DeskPosition::AboveSitting);
    // A wider span has a middle zone kept 1200 from each preset. With s=600 and t=4000, InBetween
    // covers 1801..2799, BelowStanding starts at 2800 and AboveSitting ends at 1800.
    if (position > s + kInBetweenMargin && position < t - kInBetweenMargin)
        return code(DeskPosition::InBetween);
    return code(position >= t - kInBetweenMargin ? DeskPosition::BelowStanding : DeskPosition::AboveSitting);
}

int currentDeskPosition()
{
    const desk::Controller_& controller = deskController();
    // A missing desk and a kNoPosition reading both give Unknown (0).
    if (!controller.isConnected())
        return code(DeskPosition::Unknown);
    const int position = controller.position();
    if (position == kNoPosition)
        return code(DeskPosition::Unknown);
    // The manual desk's position is what the user said: sitting or standing.
    if (controller.isManual())
        return position;
    // The presets come from the controller, not from the stored settings record.
    return classifyDeskPosition(position, controller.sittingPosition(), controller.standingPosition());
}

void recordComputerUse()
{
    // The check comes before the desk is read, so a remote desktop records no computer use at all.
    if (isDesktopRemote())
        return;
    listener().computerUse(currentDeskPosition());
}

void recordDeskUse(int eventType)
{
    const desk::Controller_& controller = deskController();
    // Recorded even in a remote desktop, with method, position and height all 0 whatever the
    // desk's state.
    if (isControllerOnly(eventType)) {
        listener().deskUse(eventType, controller.driverType(), 0, 0, 0);
        return;
    }
    if (isDesktopRemote())
        return;
    const int method = isPostureChange(eventType) ? methodOf(controller.moveSource()) : code(DeskMethod::None);
    int position = code(DeskPosition::Unknown);
    int height = 0;
    // Without a connected desk, the row keeps Unknown and height 0.
    if (controller.isConnected()) {
        position = currentDeskPosition();
        // The stored height is unsigned: no height reads as 0.
        height = std::max(controller.position(), 0);
    }
    listener().deskUse(eventType, controller.driverType(), method, position, height);
}

void recordSettingChanges(const data::Settings& settings, bool force)
{
    // Read once before the loop, so every entry is compared against the same stored record.
    const data::Settings stored = storedSettings();
    for (const RecordedSetting& recorded : kRecordedSettings) {
        const int setting = code(recorded.setting);
        // The shortcut entry has no int reader: it is compared and recorded as text.
        if (!recorded.value) {
            if (force || stored.Hotkey != settings.Hotkey)
                listener().settingChanged(setting, stored.Hotkey, settings.Hotkey);
            continue;
        }
        const int oldValue = recorded.value(stored);
        const int newValue = recorded.value(settings);
        // With force, all 25 entries are recorded in table order, changed or not; without it, only
        // those whose values differ.
        if (force || oldValue != newValue)
            listener().settingChanged(setting, oldValue, newValue);
    }
}

} // namespace analysis
