/*
 * Turns each setting-change event into one SettingChange row holding the event's time, its setting
 * code and both values, and appends it to the collector. Other event types return without a row.
 */
#include "analysis/handler/SettingChange.h"

#include "analysis/event/SettingChange.h"

namespace analysis::handler {

void SettingChange::handle(const EventPtr& event)
{
    const auto* change = dynamic_cast<const event::SettingChange*>(event.get());
    if (!change)
        return;
    data::record::SettingChange row;
    data::record::SettingChangeBuilder builder(&row);
    builder.setTimestamp(change->time());
    builder.setSetting(static_cast<unsigned int>(change->setting()));
    builder.setOldValue(change->oldValue());
    builder.setNewValue(change->newValue());
    append(row);
}

} // namespace analysis::handler
