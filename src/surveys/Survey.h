#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace surveys {

// One questionnaire of "surveys.xml" with what the program remembers of it.
struct Survey
{
    // Larger "days" values are stored as this.
    static constexpr unsigned int kMaximumDays = 60;

    QString id;
    QString title;
    QString description;
    // May hold "$user", replaced by the user hash when the page is opened.
    QString url;
    QDate start;
    QDate expire;
    unsigned int days = 0;
    bool isRepeat = false;
    QDateTime nextReminderTime;
    bool isCompleted = false;

    // Not completed, not held back by its reminder time, and today within start..expire (both
    // included). Without a start it is due up to its expiry; without an expiry, never.
    bool isDue(const QDateTime& now) const;
    // Still to come: today is before its last day.
    bool isFuture(const QDate& today) const;
};

} // namespace surveys
