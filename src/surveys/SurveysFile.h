#pragma once

#include "surveys/Survey.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// "surveys.xml" and the stored per-survey state: pure functions, no event loop needed.
namespace surveys::file {

// Every "survey" element at any depth, read up to the end or the first XML error (the surveys
// completed before it are kept). A later id replaces an earlier one. An error is described in
// error ("line n (message)"), which is left empty for a well-formed document.
QMap<QString, Survey> parse(const QByteArray& xml, QString* error = nullptr);

// What a restart must keep of one survey.
struct StoredState
{
    QString id;
    QDateTime nextReminderTime;
    bool isCompleted = false;
};

// Base64 of the Base64 pieces "{id,time,0|1}" (UTF-8), joined with ","; times in English.
QByteArray encodeState(const QMap<QString, Survey>& surveys);
// The pieces that are well formed; others are skipped.
QList<StoredState> decodeState(const QByteArray& bytes);

// "Wed May 20 03:40:13 1998", whatever the system's language.
QString timeText(const QDateTime& time);
QDateTime timeFromText(const QString& text);

} // namespace surveys::file
