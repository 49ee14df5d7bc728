/*
 * Keeps each Configuration field within its range as it is set, and gives the server addresses a
 * trailing slash. Most setters clamp a value to fixed bounds. The overdue and bounce timings
 * ignore values that mean unset, and the two interval setters replace an out-of-range value with a
 * fixed fallback instead of clamping it.
 */
#include "data/Configuration.h"

#include "data/Clamp.h"
#include "platform/web/WebAddress.h"
#include "platform/network/NetworkLocation.h"

namespace data {

namespace {
QString withTrailingSlash(const QString& url)
{
    return url.isEmpty() || url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

void setOverdue(unsigned int& field, unsigned int value)
{
    // Example: 0 leaves the field as it was, 4 stores 4, 25 stores 10.
    if (value != 0)
        field = atMost(value, 10);
}

unsigned int withinOr(unsigned int value, unsigned int minimum, unsigned int maximum, unsigned int fallback)
{
    // Example for the synchronize interval (1 to 1440, fallback 60): 0 gives 60, 1500 gives 60,
    // and 30 stays 30. Unlike between(), an out-of-range value does not go to the nearer bound.
    return value < minimum || value > maximum ? fallback : value;
}
} // namespace

bool Configuration::isSynchronizeConfigured() const
{
    // Both addresses must pass the check: if either one fails it, synchronizing counts as not
    // configured.
    return platform::isSecureWebAddress(QUrl(VantorSyncUrl)) && platform::isSecureWebAddress(QUrl(VantorPortalUrl));
}

QString Configuration::syncUrl() const
{
    return withTrailingSlash(VantorSyncUrl);
}

QString Configuration::portalUrl() const
{
    return withTrailingSlash(VantorPortalUrl);
}

void Configuration::setStartPosition(unsigned int value)
{
    StartPosition = atMost(value, 2);
}

void Configuration::setSittingDuration(unsigned int value)
{
    SittingDuration = between(value, 1, 120);
}

void Configuration::setStandingDuration(unsigned int value)
{
    StandingDuration = between(value, 1, 60);
}

void Configuration::setTimerMode(unsigned int value)
{
    TimerMode = atMost(value, 1);
}

void Configuration::setReminderLevel(unsigned int value)
{
    ReminderLevel = atMost(value, 1);
}

void Configuration::setPostpones(unsigned int value)
{
    Postpones = atMost(value, 5);
}

void Configuration::setPostponeDuration(unsigned int value)
{
    PostponeDuration = between(value, 1, 20);
}

void Configuration::setDisplayUnit(unsigned int value)
{
    DisplayUnit = atMost(value, 1);
}

void Configuration::setDeskBaseHeight(unsigned int value)
{
    // Heights share one unit. The minimum's range ends where the maximum's begins, at 8000, so a
    // clamped minimum never exceeds a clamped maximum.
    DeskBaseHeight = atMost(value, 8000);
}

void Configuration::setMinimumDeskHeight(unsigned int value)
{
    MinimumDeskHeight = between(value, 4000, 8000);
}

void Configuration::setMaximumDeskHeight(unsigned int value)
{
    MaximumDeskHeight = between(value, 8000, 20000);
}

void Configuration::setRemoteDataLocation(const QString& value)
{
    // Linux reaches shares through forward-slash paths ("//server/share/folder/"), which the
    // environment resolves to their mount point.
    if (!platform::isNetworkLocation(value)) {
        RemoteDataLocation.clear();
        return;
    }
    // The normalized path always ends with a slash after this, so a file name can be appended to
    // it directly.
    RemoteDataLocation = platform::normalizeNetworkLocation(value);
    if (!RemoteDataLocation.endsWith(QLatin1Char('/')))
        RemoteDataLocation += QLatin1Char('/');
}

void Configuration::setDeskAutoAdjust(unsigned int value)
{
    DeskAutoAdjust = atMost(value, 2);
}

void Configuration::setDeskAdjustDuration(unsigned int value)
{
    DeskAdjustDuration = between(value, 1, 20);
}

void Configuration::setReminderOverdue1Duration(unsigned int value)
{
    setOverdue(ReminderOverdue1Duration, value);
}

void Configuration::setReminderOverdue2Duration(unsigned int value)
{
    setOverdue(ReminderOverdue2Duration, value);
}

void Configuration::setReminderOverdue3Duration(unsigned int value)
{
    setOverdue(ReminderOverdue3Duration, value);
}

void Configuration::setReminderBounceInterval(unsigned int value)
{
    // Example: 5 is ignored, 45 is kept, and 900 is capped at 300.
    if (value >= 10)
        ReminderBounceInterval = atMost(value, 300);
}

void Configuration::setSynchronizeInterval(unsigned int value)
{
    SynchronizeInterval = withinOr(value, 1, 1440, 60);
}

void Configuration::setSurveysInterval(unsigned int value)
{
    SurveysInterval = withinOr(value, 2, 600, 300);
}

} // namespace data
