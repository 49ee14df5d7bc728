/*
 * The setting-change handler: a row collector that makes one SettingChange row per matching event.
 */
#pragma once

#include "analysis/handler/RowCollector.h"
#include "data/record/SettingChange.h"

namespace analysis::handler {

class SettingChange : public RowCollector<data::record::SettingChange>
{
public:
    void handle(const EventPtr& event) override;
};

} // namespace analysis::handler
