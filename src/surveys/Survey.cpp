#include "surveys/Survey.h"

namespace surveys {

bool Survey::isDue(const QDateTime& now) const
{
    // A missing start is a null date, before every day; without an expiry there is no last day.
    if (isCompleted || !expire.isValid())
        return false;
    if (nextReminderTime.isValid() && nextReminderTime > now)
        return false;
    const QDate today = now.date();
    return start <= today && today <= expire;
}

bool Survey::isFuture(const QDate& today) const
{
    return expire.isValid() && today < expire;
}

} // namespace surveys
