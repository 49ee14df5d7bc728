/*
 * Turns the surveys XML into Survey records keyed by id, and packs the per-survey state that
 * survives restarts into bytes and back. parse reads the stream once, filling one working record
 * between a survey's start and end tags; complete then gives that record its first reminder.
 * encodeState and decodeState are inverses, and timeText and timeFromText carry the reminder time
 * through that round trip.
 */
#include "surveys/SurveysFile.h"

#include <QLocale>
#include <QStringList>
#include <QXmlStreamReader>

namespace surveys::file {

namespace {
const QString kTimeFormat = QStringLiteral("ddd MMM d HH:mm:ss yyyy");

QDate dateAttribute(const QXmlStreamAttributes& attributes, const char* name)
{
    // A missing or malformed attribute gives a null date, which Survey reads as no start or no
    // expiry.
    return QDate::fromString(attributes.value(QLatin1String(name)).toString(), QStringLiteral("yyyy-MM-dd"));
}

void complete(Survey& survey)
{
    // The first reminder is the start as written, before a start after the expiry is moved.
    survey.nextReminderTime = survey.start.isValid() ? QDateTime(survey.start, QTime(0, 0)) : QDateTime();
    // Example: a start three days after the expiry becomes the expiry, while the reminder keeps
    // the start as written, at midnight.
    if (survey.start.isValid() && survey.expire.isValid() && survey.start > survey.expire)
        survey.start = survey.expire;
    survey.isCompleted = false;
}
} // namespace

QMap<QString, Survey> parse(const QByteArray& xml, QString* error)
{
    QMap<QString, Survey> surveys;
    QXmlStreamReader reader(xml);
    // Reset at each survey start tag, so no field carries over from the previous survey.
    Survey current;
    bool inSurvey = false;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            if (name == QLatin1String("survey")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                current = Survey();
                current.id = attributes.value(QLatin1String("id")).toString();
                current.start = dateAttribute(attributes, "start");
                current.expire = dateAttribute(attributes, "expire");
                // toUInt gives 0 for a missing or non-numeric value; 90 is stored as 60.
                current.days = qMin(attributes.value(QLatin1String("days")).toUInt(), Survey::kMaximumDays);
                current.isRepeat = attributes.value(QLatin1String("isrepeat")) == QLatin1String("true");
                inSurvey = true;
            } else if (inSurvey && name == QLatin1String("title")) {
                current.title = reader.readElementText();
            } else if (inSurvey && name == QLatin1String("description")) {
                current.description = reader.readElementText();
            } else if (inSurvey && name == QLatin1String("url")) {
                current.url = reader.readElementText();
            }
        } else if (reader.isEndElement() && inSurvey && reader.name() == QLatin1String("survey")) {
            // A survey cut off by an XML error never gets here and is not kept.
            complete(current);
            surveys.insert(current.id, current);
            inSurvey = false;
        }
    }
    if (error)
        *error = reader.hasError()
                     ? QStringLiteral("line %1 (%2)").arg(QString::number(reader.lineNumber()), reader.errorString())
                     : QString();
    return surveys;
}

QString timeText(const QDateTime& time)
{
    // An invalid time becomes an empty field, which decodes back to an invalid time.
    return time.isValid() ? QLocale::c().toString(time, kTimeFormat) : QString();
}

QDateTime timeFromText(const QString& text)
{
    const QDateTime time = QLocale::c().toDateTime(text, kTimeFormat);
    // Older states were written in the framework's own text form.
    return time.isValid() ? time : QDateTime::fromString(text, Qt::TextDate);
}

QByteArray encodeState(const QMap<QString, Survey>& surveys)
{
    QList<QByteArray> pieces;
    for (const Survey& survey : surveys) {
        const QString text = QStringLiteral("{%1,%2,%3}")
                                 .arg(survey.id, timeText(survey.nextReminderTime),
                                      survey.isCompleted ? QStringLiteral("1") : QStringLiteral("0"));
        // Each piece is Base64, which has no commas, so the outer split on ',' cannot cut inside a
        // piece.
        pieces << text.toUtf8().toBase64();
    }
    return pieces.join(',').toBase64();
}

QList<StoredState> decodeState(const QByteArray& bytes)
{
    QList<StoredState> states;
    for (const QByteArray& piece : QByteArray::fromBase64(bytes).split(',')) {
        QString text = QString::fromUtf8(QByteArray::fromBase64(piece));
        text.remove(QLatin1Char('{'));
        text.remove(QLatin1Char('}'));
        const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
        // Empty input yields one empty piece, whose single part is skipped here, so the result is
        // an empty list.
        if (parts.size() != 3)
            continue;
        // Only "1" marks a survey completed; an unreadable time is kept as an invalid reminder.
        states.append({parts.at(0), timeFromText(parts.at(1)), parts.at(2).toInt() == 1});
    }
    return states;
}

} // namespace surveys::file
