#pragma once

#include "analysis/event/Base.h"

namespace analysis::handler {

// Turns the events of one type into rows for the data file; other events are ignored.
class Base
{
public:
    virtual ~Base();
    virtual void handle(const EventPtr& event) = 0;
};

} // namespace analysis::handler
