#pragma once

#include "sync/DailyData.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The bodies of the server's requests and the readers of its answers. Pure functions: every
// value goes out as a JSON string in one fixed format, whatever the system's language.
namespace sync::request {

// Product, data and protocol identity sent with "Hello" and "dataSend".
constexpr const char* kClient = "PTA";
constexpr const char* kDataVersion = "1";
constexpr const char* kProtocolVersion = "1";

QString counterText(unsigned int value);
// Six significant digits, as printf's %.6g.
QString realText(double value);
// Local time to the second, no fraction and no zone: 2024-03-05T14:07:09.
QString dateTimeText(const QDateTime& value);
QString dateText(const QDate& value);

QJsonObject usage(const data::record::daily::Usage& row);
QJsonObject breaks(const data::record::daily::Breaks& row);

QJsonObject authenticateClient();
QJsonObject authenticationCheck(const QString& token, const QString& machineId);
QJsonObject hello(const QString& token, const QString& machineId, const QString& clientVersion, const QDateTime& now);
QJsonObject dataSend(const QString& token, const QString& machineId, const QString& clientVersion, const QDateTime& now,
                     const DailyData& day);

// Answers: "severity", 0 when missing. False for a value that is no whole number in range (a
// string, a fraction, null): such an answer is not the server's, and no severity may be read from it.
bool readSeverity(const QJsonObject& answer, int& severity);
QJsonObject data(const QJsonObject& answer);
QString text(const QJsonObject& data, const char* name);
// False unless the member is a JSON string: a missing one or one of another type is no text.
bool readText(const QJsonObject& data, const char* name, QString& value);
// Non-zero numbers only: a JSON true reads as not activated.
bool isActivated(const QJsonObject& data);
// ISO 8601; without a zone it is local time. Invalid when missing or unreadable.
QDateTime expiry(const QJsonObject& data);
// "yyyy-MM-dd"; null when missing or unreadable.
QDate lastSyncDate(const QJsonObject& data);

} // namespace sync::request
