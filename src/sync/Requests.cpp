/*
 * Builds the JSON bodies of the server requests and reads members out of its answers. Both hello
 * and dataSend start from identity(), which holds the token, the machine id, the versions and the
 * client's clock. dataSend then adds one day's usage and breaks rows, with each counter turned
 * into text by counterText and the one real column by realText. The readers take an answer, or its
 * "data" member as data() returns it, and fall back to an empty or zero value when a member is
 * missing or of another type. No function keeps state.
 */
#include "sync/Requests.h"

#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <limits>

namespace sync::request {

namespace {
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The members that hello and dataSend share. The time stamp goes through dateTimeText, so it
// carries the client's local clock and no zone.
QJsonObject identity(const QString& token, const QString& machineId, const QString& clientVersion, const QDateTime& now)
{
    return {{QStringLiteral("Token"), token},
            {QStringLiteral("MachineId"), machineId},
            {QStringLiteral("ClientVersion"), clientVersion},
            {QStringLiteral("DataVersion"), latin(kDataVersion)},
            {QStringLiteral("ProtocolVersion"), latin(kProtocolVersion)},
            {QStringLiteral("DateTimeStamp_Client"), dateTimeText(now)}};
}
} // namespace

QString counterText(unsigned int value)
{
    return QString::number(value);
}

// For example, 1.0285714 gives "1.02857", 2.0 gives "2" and 1234567.0 gives "1.23457e+06": %g
// drops trailing zeros and switches to an exponent past six digits.
QString realText(double value)
{
    return QString::asprintf("%.6g", value);
}

QString dateTimeText(const QDateTime& value)
{
    // The value is converted to local time first, so a UTC value prints the local clock reading.
    // QLocale::c() keeps the digits the same whatever the system's language.
    return QLocale::c().toString(value.toLocalTime(), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString dateText(const QDate& value)
{
    return QLocale::c().toString(value, QStringLiteral("yyyy-MM-dd"));
}

QJsonObject usage(const data::record::daily::Usage& row)
{
    // Each counter goes out as its decimal text, so 3600 becomes "3600" and not a JSON number.
    const auto c = counterText;
    return {{QStringLiteral("BelowSitting"), c(row.BelowSitting)},
            {QStringLiteral("ExactSitting"), c(row.ExactSitting)},
            {QStringLiteral("AboveSitting"), c(row.AboveSitting)},
            {QStringLiteral("InBetween"), c(row.InBetween)},
            {QStringLiteral("BelowStanding"), c(row.BelowStanding)},
            {QStringLiteral("ExactStanding"), c(row.ExactStanding)},
            {QStringLiteral("AboveStanding"), c(row.AboveStanding)},
            {QStringLiteral("Unknown"), c(row.Unknown)},
            {QStringLiteral("Sitting"), c(row.Sitting)},
            {QStringLiteral("Standing"), c(row.Standing)},
            {QStringLiteral("StandbyRDP"), c(row.StandbyRDP)},
            {QStringLiteral("Standby"), c(row.Standby)},
            {QStringLiteral("ManualSitting"), c(row.ManualSitting)},
            {QStringLiteral("ManualStanding"), c(row.ManualStanding)},
            {QStringLiteral("TotalSitting"), c(row.TotalSitting)},
            {QStringLiteral("TotalStanding"), c(row.TotalStanding)},
            {QStringLiteral("Total"), c(row.Total)}};
}

QJsonObject breaks(const data::record::daily::Breaks& row)
{
    // Every column is a counter except ChangesAvgPerHour, a real that goes through realText, so
    // 0.333 becomes "0.333".
    const auto c = counterText;
    return {{QStringLiteral("Breaks"), c(row.Breaks)},
            {QStringLiteral("Prompts"), c(row.Prompts)},
            {QStringLiteral("ChangesPrompted"), c(row.ChangesPrompted)},
            {QStringLiteral("ChangesVoluntary"), c(row.ChangesVoluntary)},
            {QStringLiteral("ChangesPostural"), c(row.ChangesPostural)},
            {QStringLiteral("ChangesHardware"), c(row.ChangesHardware)},
            {QStringLiteral("ChangesSoftware"), c(row.ChangesSoftware)},
            {QStringLiteral("ChangesUnknown"), c(row.ChangesUnknown)},
            {QStringLiteral("ChangesNoAutoMove"), c(row.ChangesNoAutoMove)},
            {QStringLiteral("ChangesAutoMove"), c(row.ChangesAutoMove)},
            {QStringLiteral("ChangesShortcut"), c(row.ChangesShortcut)},
            {QStringLiteral("ChangesTotal"), c(row.ChangesTotal)},
            {QStringLiteral("ChangesAvgPerHour"), realText(row.ChangesAvgPerHour)},
            {QStringLiteral("ChangesAvgTimeBetween"), c(row.ChangesAvgTimeBetween)},
            {QStringLiteral("Calories"), c(row.Calories)},
            {QStringLiteral("Ignores"), c(row.Ignores)},
            {QStringLiteral("QuitCount"), c(row.QuitCount)},
            {QStringLiteral("ReminderLevel"), c(row.ReminderLevel)}};
}

QJsonObject authenticateClient()
{
    return {};
}

QJsonObject authenticationCheck(const QString& token, const QString& machineId)
{
    return {{QStringLiteral("Token"), token}, {QStringLiteral("MachineId"), machineId}};
}

QJsonObject hello(const QString& token, const QString& machineId, const QString& clientVersion, const QDateTime& now)
{
    // LastSync_Client gets the same now as DateTimeStamp_Client.
    QJsonObject body = identity(token, machineId, clientVersion, now);
    body.insert(QStringLiteral("Client"), latin(kClient));
    body.insert(QStringLiteral("LastSync_Client"), dateTimeText(now));
    return body;
}

QJsonObject dataSend(const QString& token, const QString& machineId, const QString& clientVersion, const QDateTime& now,
                     const DailyData& day)
{
    QJsonObject body = identity(token, machineId, clientVersion, now);
    body.insert(QStringLiteral("Source"), latin(kClient));
    body.insert(QStringLiteral("DataDate"), dateText(day.date));
    // The flag goes out as the text "1" or "0", not as a JSON boolean.
    body.insert(QStringLiteral("DataComplete"), day.complete ? QStringLiteral("1") : QStringLiteral("0"));
    // Usage and Breaks are nested under Data, each in the shape that usage() and breaks() build.
    body.insert(QStringLiteral("Data"), QJsonObject{{QStringLiteral("Usage"), usage(day.usage)},
                                                    {QStringLiteral("Breaks"), breaks(day.breaks)}});
    return body;
}

bool readSeverity(const QJsonObject& answer, int& severity)
{
    // Set to zero first, so every return, true or false, leaves 0 unless a valid whole number was
    // read.
    severity = 0;
    const QJsonValue value = answer.value(QLatin1String("severity"));
    if (value.isUndefined())
        return true;
    // A string such as "1", a null, a boolean or an object fails here.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // For example, 1.0 passes as 1, 1.5 fails the trunc test, and 3e9 fails the upper bound of
    // int.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return false;
    severity = int(number);
    return true;
}

QJsonObject data(const QJsonObject& answer)
{
    // A missing "data" member, or one that is not an object, yields an empty object, so the
    // readers below then find nothing.
    return answer.value(QLatin1String("data")).toObject();
}

QString text(const QJsonObject& data, const char* name)
{
    return data.value(QLatin1String(name)).toString();
}

bool readText(const QJsonObject& data, const char* name, QString& value)
{
    // value is assigned even when the result is false: it is empty for a missing member or one
    // that is not a string, so the caller never keeps an old text.
    const QJsonValue member = data.value(QLatin1String(name));
    value = member.toString();
    return member.isString();
}

bool isActivated(const QJsonObject& data)
{
    return data.value(QLatin1String("Activated")).toDouble(0.0) != 0.0;
}

QDateTime expiry(const QJsonObject& data)
{
    // A missing member gives an empty string, which parses to an invalid QDateTime.
    return QDateTime::fromString(text(data, "Expiry"), Qt::ISODate);
}

QDate lastSyncDate(const QJsonObject& data)
{
    return QDate::fromString(text(data, "LastSyncDate"), QStringLiteral("yyyy-MM-dd"));
}

} // namespace sync::request
