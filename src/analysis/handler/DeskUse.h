/*
 * The desk-use handler: a row collector whose handle builds one DeskUse row per event.
 */
#pragma once

#include "analysis/handler/RowCollector.h"
#include "data/record/DeskUse.h"

namespace analysis::handler {

class DeskUse : public RowCollector<data::record::DeskUse>
{
public:
    void handle(const EventPtr& event) override;
};

} // namespace analysis::handler
