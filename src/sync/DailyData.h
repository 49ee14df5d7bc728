#pragma once

#include "data/record/daily/Breaks.h"
#include "data/record/daily/Usage.h"

#include <QDate>

namespace sync {

// One day waiting to be sent: complete when it was over (before today) when the list was made.
struct DailyData
{
    QDate date;
    bool complete = false;
    data::record::daily::Usage usage;
    data::record::daily::Breaks breaks;
};

} // namespace sync
