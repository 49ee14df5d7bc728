#pragma once

#include "analysis/Types.h"
#include "data/Settings.h"

#include <functional>

namespace desk {
class Controller_;
}

namespace analysis {

class Listener_;

// Where the producers read the desk and the stored settings, and where their events go. An unset
// member means the program's own: desk::Controller_, Listener_ and the settings store.
struct ProducerSources
{
    const desk::Controller_* desk = nullptr;
    Listener_* listener = nullptr;
    std::function<data::Settings()> storedSettings;
};

// Replaces the sources; a default-made one restores the program's own.
void setProducerSources(const ProducerSources& sources);

// A height in the driver's unit, classified against the sitting and standing presets (a
// DeskPosition) as for a desk that senses its height.
int classifyDeskPosition(int position, int sittingPosition, int standingPosition);
// The desk's present position as a DeskPosition; Unknown without a connected desk.
int currentDeskPosition();

// Keyboard or mouse activity at the present desk position; nothing in a remote desktop.
void recordComputerUse();
// A desk-use event (a DeskEvent code) with the desk as it is now.
void recordDeskUse(int eventType);
inline void recordDeskUse(DeskEvent eventType)
{
    recordDeskUse(code(eventType));
}
// The settings whose values differ from the stored record, or all of them with force. Call it
// before the new record is stored.
void recordSettingChanges(const data::Settings& settings, bool force);

} // namespace analysis
