/*
 * Turns each desk-use event into one DeskUse row stamped with the event's time, and appends it to
 * the collector; events of other types return without a row. The event's codes are stored as they
 * came, each cast to unsigned.
 */
#include "analysis/handler/DeskUse.h"

#include "analysis/event/DeskUse.h"

namespace analysis::handler {

void DeskUse::handle(const EventPtr& event)
{
    const auto* deskUse = dynamic_cast<const event::DeskUse*>(event.get());
    if (!deskUse)
        return;
    data::record::DeskUse row;
    data::record::DeskUseBuilder builder(&row);
    builder.setTimestamp(deskUse->time());
    builder.setEventType(static_cast<unsigned int>(deskUse->eventType()));
    builder.setController(static_cast<unsigned int>(deskUse->controller()));
    builder.setMethod(static_cast<unsigned int>(deskUse->method()));
    builder.setPosition(static_cast<unsigned int>(deskUse->position()));
    builder.setPositionHeight(static_cast<unsigned int>(deskUse->positionHeight()));
    append(row);
}

} // namespace analysis::handler
