/*
 * Tests the daily aggregates of the analysis code. computeDailyUsage sums computer-use periods
 * into usage columns, using each period's position and the desk loaded at the period's end;
 * computeDailyBreaks, settingValueAt and roundHalfUp are tested too. The input rows are written in
 * short text notations that periods, deskRows and settingRows parse, all dated on kDay. Results
 * are compared as the text of their non-zero columns, which usageText and breaksText build. A
 * FakeClock fixes the present that decides which periods count, and InZone switches the process
 * time zone so the clock-change cases run under the Amsterdam and Sydney rules whatever the host's
 * zone.
 */
#include "analysis/Aggregates.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/analysis/Rows.h"

#include <array>
#include <ctime>

using support::analysis::at;

namespace {
const QDate kDay(2026, 3, 2);

QStringList words(const QString& text)
{
    // SkipEmptyParts lets an empty column mean no rows and tolerates doubled blanks.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The present while the periods are summed: noon of the next day.
const QDateTime kNow(kDay.addDays(1), QTime(12, 0));

// "hh:mm[:ss[.zzz]]" on the day, "+hh:mm..." on the next day, or a whole "yyyy-MM-ddThh:mm[:ss][Z]".
QDateTime timeOf(const QString& text)
{
    // For example, "+02:00" is 02:00 on the day after kDay, "2026-03-02T00:00Z" is an instant in
    // UTC, and "09:30" is 09:30 on kDay.
    if (text.startsWith(QLatin1Char('+')))
        return at(kDay.addDays(1), text.mid(1));
    if (text.contains(QLatin1Char('T')))
        return QDateTime::fromString(text, Qt::ISODate);
    return at(kDay, text);
}

// "09:00:00-10:00:00/1" per period, "n*09:00-10:00/1" for n of them, "n~09:00-10:00/1" for n of
// them each a day before the one before. Whole dates hold '-' too: the start ends at the first '-'
// after which both ends read as times.
QVector<data::record::ComputerUse> periods(const QString& text)
{
    QVector<data::record::ComputerUse> rows;
    // word is a copy because the repeat prefix is cut off it. For example,
    // "49711~2026-03-02T00:00Z-2026-03-03T00:00Z/0" gives a count of 49711, daysApart 1 and a span
    // of one whole day.
    for (QString word : words(text)) {
        int count = 1;
        int daysApart = 0;
        // Each mark that is found takes the count before it and keeps the rest of the word, so
        // "3*09:00-10:00/2" gives three identical rows.
        for (const QChar repeat : {QLatin1Char('*'), QLatin1Char('~')}) {
            if (!word.contains(repeat))
                continue;
            count = word.section(repeat, 0, 0).toInt();
            word = word.section(repeat, 1);
            daysApart = repeat == QLatin1Char('~') ? 1 : 0;
        }
        const QString span = word.section(QLatin1Char('/'), 0, 0);
        const unsigned int position = word.section(QLatin1Char('/'), 1).toUInt();
        QDateTime start;
        QDateTime stop;
        // For "09:00-2099-12-31T00:00" the first dash already gives two valid ends, so the loop
        // stops there and never splits on the dashes inside the date.
        for (int dash = span.indexOf(QLatin1Char('-')); dash >= 0 && !(start.isValid() && stop.isValid());
             dash = span.indexOf(QLatin1Char('-'), dash + 1)) {
            start = timeOf(span.left(dash));
            stop = timeOf(span.mid(dash + 1));
        }
        // With daysApart 0 all the copies are equal. With 1, copy i is moved i days back, so 49711
        // rows reach back 49711 days from 2026-03-02.
        for (int i = 0; i < count; ++i)
            rows << support::analysis::computerUse(start.addDays(-i * daysApart), stop.addDays(-i * daysApart),
                                                   position);
    }
    return rows;
}

// "hh:mm[:ss]/event/controller[/method]" per desk-use row.
QVector<data::record::DeskUse> deskRows(const QString& text)
{
    QVector<data::record::DeskUse> rows;
    for (const QString& word : words(text)) {
        const QStringList parts = word.split(QLatin1Char('/'));
        // For example, "09:30/155/1/1" is a row at 09:30 on kDay with event 155, controller 1 and
        // method 1. A missing fourth part reads as 0 through value().
        rows << support::analysis::deskUse(at(kDay, parts.at(0)), parts.at(1).toUInt(), parts.at(2).toUInt(),
                                           parts.value(3).toUInt());
    }
    return rows;
}

// "hh:mm/setting=value" per setting change; values are text, as read back from the data file.
QVector<data::record::SettingChange> settingRows(const QString& text)
{
    QVector<data::record::SettingChange> rows;
    for (const QString& word : words(text)) {
        // For example, "08:00/313=80" gives setting 313 with the value text "80" at 08:00 on kDay.
        // The value stays text even when it is "1e12".
        const QString setting = word.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        const QString value = word.section(QLatin1Char('='), 1);
        rows << support::analysis::settingChange(at(kDay, word.section(QLatin1Char('/'), 0, 0)), setting.toUInt(),
                                                 value);
    }
    return rows;
}

// The non-zero columns as "Name=value", in column order.
QString nonZero(std::initializer_list<std::pair<const char*, double>> columns)
{
    QStringList result;
    for (const auto& [name, value] : columns) {
        // Zero columns are left out, so a row with nothing counted compares equal to an empty
        // string. The 'g' format with 12 digits prints 0.333 as "0.333" and 4294967295 in full.
        if (value != 0.0)
            result << QStringLiteral("%1=%2").arg(QLatin1String(name), QString::number(value, 'g', 12));
    }
    return result.join(QLatin1Char(' '));
}

QString usageText(const data::record::daily::Usage& row)
{
    // The columns come in record order, so an expected string must name them in that order.
    return nonZero({{"BelowSitting", row.BelowSitting},
                    {"ExactSitting", row.ExactSitting},
                    {"AboveSitting", row.AboveSitting},
                    {"InBetween", row.InBetween},
                    {"BelowStanding", row.BelowStanding},
                    {"ExactStanding", row.ExactStanding},
                    {"AboveStanding", row.AboveStanding},
                    {"Unknown", row.Unknown},
                    {"Sitting", row.Sitting},
                    {"Standing", row.Standing},
                    {"StandbyRDP", row.StandbyRDP},
                    {"Standby", row.Standby},
                    {"ManualSitting", row.ManualSitting},
                    {"ManualStanding", row.ManualStanding},
                    {"TotalSitting", row.TotalSitting},
                    {"TotalStanding", row.TotalStanding},
                    {"Total", row.Total}});
}

QString breaksText(const data::record::daily::Breaks& row)
{
    return nonZero({{"Breaks", row.Breaks},
                    {"Prompts", row.Prompts},
                    {"ChangesPrompted", row.ChangesPrompted},
                    {"ChangesVoluntary", row.ChangesVoluntary},
                    {"ChangesPostural", row.ChangesPostural},
                    {"ChangesHardware", row.ChangesHardware},
                    {"ChangesSoftware", row.ChangesSoftware},
                    {"ChangesUnknown", row.ChangesUnknown},
                    {"ChangesNoAutoMove", row.ChangesNoAutoMove},
                    {"ChangesAutoMove", row.ChangesAutoMove},
                    {"ChangesShortcut", row.ChangesShortcut},
                    {"ChangesTotal", row.ChangesTotal},
                    {"ChangesAvgPerHour", row.ChangesAvgPerHour},
                    {"ChangesAvgTimeBetween", row.ChangesAvgTimeBetween},
                    {"Calories", row.Calories},
                    {"Ignores", row.Ignores},
                    {"QuitCount", row.QuitCount},
                    {"ReminderLevel", row.ReminderLevel}});
}

// Local times are those of a zone while it lives.
class InZone
{
public:
    // The old TZ is kept, as a null array when it was unset, so the destructor can restore it or
    // remove it. tzset makes the C library read the variable again.
    explicit InZone(const QByteArray& zone)
        : m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~InZone()
    {
        // A null m_before means TZ was unset before, so it is removed rather than set to an empty
        // value.
        if (m_before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_before);
        tzset();
    }

private:
    const QByteArray m_before;
};

// The day of the autumn clock change in Amsterdam (25 October 2026: 03:00 summer time becomes
// 02:00), and a time on it as the recorder made it: "hh:mm" in the first pass of the repeated
// hour, "hh:mm'" in the second. With the zone in force.
const QDate kAutumnDay(2026, 10, 25);
QDateTime autumnTime(QString time)
{
    const bool second = time.endsWith(QLatin1Char('\''));
    time.remove(QLatin1Char('\''));
    // The wanted clock reading is built as a UTC time with the same digits. Each offset is then
    // taken off and the result converted to local time, and the first candidate whose local clock
    // shows those digits is returned.
    const QDateTime reading(kAutumnDay, QTime::fromString(time, QStringLiteral("hh:mm")), Qt::UTC);
    // Summer time is two hours ahead of UTC, winter time one.
    for (const int offset : second ? std::array<int, 2>{3600, 7200} : std::array<int, 2>{7200, 3600}) {
        const QDateTime candidate = reading.addSecs(-offset).toLocalTime();
        if (candidate.time() == reading.time())
            return candidate;
    }
    return QDateTime();
}

data::record::daily::Usage usageOf(unsigned int total, unsigned int totalStanding)
{
    // A usage row of kDay with only Total and TotalStanding set. The dailyBreaks cases show the
    // averages following Total and the calories following TotalStanding.
    data::record::daily::Usage usage;
    usage.Date = kDay;
    usage.Total = total;
    usage.TotalStanding = totalStanding;
    return usage;
}
} // namespace

class TestAggregates : public QObject
{
    Q_OBJECT

private slots:
    void dailyUsage_data()
    {
        QTest::addColumn<QString>("computerUse");
        QTest::addColumn<QString>("deskUse");
        QTest::addColumn<QString>("columns");
        // A desk row reads "hh:mm/event/controller". With controller 1, a position-1 period counts
        // in the Exact and posture columns; with no desk row, or with controller 0, it counts in
        // the Manual columns.
        QTest::newRow("sensing desk before the period")
            << "09:00:00-10:00:00/1"
            << "08:55/141/1"
            << "ExactSitting=3600 Sitting=3600 TotalSitting=3600 Total=3600";
        QTest::newRow("no desk row: manual columns") << "09:00:00-10:00:00/1"
                                                     << ""
                                                     << "ManualSitting=3600 TotalSitting=3600 Total=3600";
        QTest::newRow("manual desk") << "09:00:00-10:00:00/2"
                                     << "08:55/141/0"
                                     << "ManualStanding=3600 TotalStanding=3600 Total=3600";
        QTest::newRow("position 3 without a sensing desk counts nowhere") << "09:00:00-10:00:00/3"
                                                                          << ""
                                                                          << "";
        QTest::newRow("positions 4 to 7 of the manual desk count nowhere")
            << "09:00:00-09:10:00/4 09:10:00-09:20:00/5 09:20:00-09:30:00/6 09:30:00-09:40:00/7"
            << "08:00/141/0"
            << "";
        QTest::newRow("position 0 is unknown whatever the desk") << "09:00:00-09:10:00/0 10:00:00-10:01:00/0"
                                                                 << "09:30/141/0 09:59/141/1"
                                                                 << "Unknown=660 Total=660";
        // The spans of 0.2 s and 1.999 s are each cut to whole seconds before they are added,
        // giving 0 + 1 = 1 rather than 2.199 s cut to 2.
        QTest::newRow("fractions cut off per period") << "09:00:00.900-09:00:01.100/1 09:01:00.000-09:01:01.999/1"
                                                      << "08:00/141/1"
                                                      << "ExactSitting=1 Sitting=1 TotalSitting=1 Total=1";
        // Each position lasts twice as long as the one before, from 10 s for position 0 to 1280 s
        // for position 7, so each column's sum shows which position it takes. ExactSitting 20 is
        // position 1, ExactStanding 40 is 2, InBetween 80 is 3, BelowSitting 160 is 4,
        // AboveStanding 320 is 5, AboveSitting 640 is 6 and BelowStanding 1280 is 7. Total 2550 is
        // Sitting 820, Standing 1640, InBetween 80 and Unknown 10.
        QTest::newRow("every position of a sensing desk")
            << "08:00:00-08:00:10/0 08:01:00-08:01:20/1 08:02:00-08:02:40/2 08:03:00-08:04:20/3 08:05:00-08:07:40/4 "
               "08:10:00-08:15:20/5 08:20:00-08:30:40/6 08:40:00-09:01:20/7"
            << "07:00/141/2"
            << "BelowSitting=160 ExactSitting=20 AboveSitting=640 InBetween=80 BelowStanding=1280 ExactStanding=40 "
               "AboveStanding=320 Unknown=10 Sitting=820 Standing=1640 TotalSitting=820 TotalStanding=1640 "
               "Total=2550";
        // The desk of the last row at or before the period's end decides.
        QTest::newRow("desk connected during the day")
            << "09:00:00-10:00:00/2 10:00:00-11:00:00/2 11:00:00-11:30:00/2"
            << "10:30/141/1 11:30/140/101"
            << "ExactStanding=3600 Standing=3600 ManualStanding=5400 TotalStanding=9000 Total=9000";
        // A desk row exactly at 10:00, the period's end, still decides. In the case above, the
        // 11:30 row likewise decides the last period, which counts as manual, giving 3600 + 1800 =
        // 5400.
        QTest::newRow("a row at the period's end counts")
            << "09:00:00-10:00:00/1"
            << "10:00/141/1"
            << "ExactSitting=3600 Sitting=3600 TotalSitting=3600 Total=3600";
        QTest::newRow("a stop before its start adds nothing") << "10:00:00-09:00:00/1 11:00:00-11:00:30/1"
                                                              << "08:00/141/1"
                                                              << "ExactSitting=30 Sitting=30 TotalSitting=30 Total=30";
        // From 23:00 to 02:00 the next day is 10800 s, all counted on kDay.
        QTest::newRow("a period over midnight counts on the day it started")
            << "23:00-+02:00/1"
            << "08:00/141/1"
            << "ExactSitting=10800 Sitting=10800 TotalSitting=10800 Total=10800";
        QTest::newRow("a whole day counts") << "09:00-+09:00/2"
                                            << "08:00/141/1"
                                            << "ExactStanding=86400 Standing=86400 TotalStanding=86400 Total=86400";
        // A period of exactly 86400 s counts. One second more drops it whole, and only the 30 s
        // row is left.
        QTest::newRow("longer than a day is skipped") << "09:00-+09:00:01/2 11:00:00-11:00:30/2"
                                                      << "08:00/141/1"
                                                      << "ExactStanding=30 Standing=30 TotalStanding=30 Total=30";
        // kNow is noon of the next day, so an end at +12:00 equals the present and counts: 23:00
        // to 12:00 is 46800 s.
        QTest::newRow("an end at the present counts")
            << "23:00-+12:00/1"
            << "08:00/141/1"
            << "ExactSitting=46800 Sitting=46800 TotalSitting=46800 Total=46800";
        QTest::newRow("an end after the present is skipped") << "23:00-+12:00:01/1 11:00:00-11:00:30/1"
                                                             << "08:00/141/1"
                                                             << "ExactSitting=30 Sitting=30 TotalSitting=30 Total=30";
        QTest::newRow("an end in 2099 is skipped") << "09:00-2099-12-31T00:00/1 11:00:00-11:00:30/1"
                                                   << "08:00/141/1"
                                                   << "ExactSitting=30 Sitting=30 TotalSitting=30 Total=30";
        // The 1800 start makes the period longer than a day, and skippedPeriodIsLoggedOnce expects
        // that reason in the log.
        QTest::newRow("a start in 1800 is skipped") << "1800-01-01T00:00-10:00/1 11:00:00-11:00:30/1"
                                                    << "08:00/141/1"
                                                    << "ExactSitting=30 Sitting=30 TotalSitting=30 Total=30";
        // A second is counted once, for the row that started first; the rest of a later row counts
        // in its own column.
        QTest::newRow("overlapping rows") << "02:00-22:00/1 03:00-23:00/1"
                                          << ""
                                          << "ManualSitting=75600 TotalSitting=75600 Total=75600";
        // In the case above, 02:00-22:00 gives 72000 s, and the later row adds only 22:00-23:00,
        // 3600 s, for 75600. Here the 09:30-11:00 row counts only from 10:00, so each column gets
        // 3600 s.
        QTest::newRow("overlapping rows of two positions")
            << "09:00-10:00/1 09:30-11:00/2"
            << ""
            << "ManualSitting=3600 ManualStanding=3600 TotalSitting=3600 TotalStanding=3600 Total=7200";
        QTest::newRow("a nested row adds nothing") << "09:00-12:00/1 10:00-11:00/2"
                                                   << ""
                                                   << "ManualSitting=10800 TotalSitting=10800 Total=10800";
        // The nested 10:00-11:00 row adds nothing, and the 11:30-13:00 row counts only after the
        // outer row's end at 12:00, which is 3600 s.
        QTest::newRow("after a nested row the outer row's end counts")
            << "09:00-12:00/1 10:00-11:00/2 11:30-13:00/2"
            << ""
            << "ManualSitting=10800 ManualStanding=3600 TotalSitting=10800 TotalStanding=3600 Total=14400";
        QTest::newRow("identical rows count once") << "3*09:00-10:00/2"
                                                   << "08:00/141/1"
                                                   << "ExactStanding=3600 Standing=3600 TotalStanding=3600 Total=3600";
        QTest::newRow("touching rows both count")
            << "09:00-10:00/1 10:00-11:00/2"
            << ""
            << "ManualSitting=3600 ManualStanding=3600 TotalSitting=3600 TotalStanding=3600 Total=7200";
        QTest::newRow("rows out of order are counted in start order")
            << "09:30-11:00/2 09:00-10:00/1"
            << ""
            << "ManualSitting=3600 ManualStanding=3600 TotalSitting=3600 TotalStanding=3600 Total=7200";
        // The first row's 10.5 s is cut to 10. The second row counts from 10.5 s on, and its 9.5 s
        // is cut to 9, for 19.
        QTest::newRow("an overlap by a fraction of a second") << "09:00:00-09:00:10.500/1 09:00:10-09:00:20/1"
                                                              << ""
                                                              << "ManualSitting=19 TotalSitting=19 Total=19";
        // The position-8 row counts nowhere and does not hide the nested 10:00-11:00 row.
        QTest::newRow("a row of an unknown position hides nothing")
            << "09:00-12:00/8 10:00-11:00/1"
            << ""
            << "ManualSitting=3600 TotalSitting=3600 Total=3600";
        // Days of rows handed in as one (rows of one day cannot add up to this) must not wrap a figure.
        QTest::newRow("a column past 32 bits stops at its largest value")
            << "49711~2026-03-02T00:00Z-2026-03-03T00:00Z/0"
            << ""
            << "Unknown=4294967295 Total=4294967295";
        // In the case above, 49711 whole days are 49711 × 86400 = 4295030400 s, past 4294967295,
        // so Unknown stops there. Here each third of a day gives 49711 × 28800 = 1431676800 s per
        // column, which fits. Their sum, 4295030400, does not fit, so only Total stops at the
        // largest value.
        QTest::newRow("a sum past 32 bits stops at its largest value")
            << "49711~2026-03-02T00:00Z-2026-03-02T08:00Z/0 49711~2026-03-02T08:00Z-2026-03-02T16:00Z/1 "
               "49711~2026-03-02T16:00Z-2026-03-03T00:00Z/2"
            << ""
            << "Unknown=1431676800 ManualSitting=1431676800 ManualStanding=1431676800 TotalSitting=1431676800 "
               "TotalStanding=1431676800 Total=4294967295";
        // Positions 8 and 200 lie outside 0..7 and count in no column, not even Unknown.
        QTest::newRow("a stored position outside 0..7 is skipped")
            << "09:00:00-10:00:00/8 10:00:00-11:00:00/200 11:00:00-11:00:30/2"
            << "08:00/141/1"
            << "ExactStanding=30 Standing=30 TotalStanding=30 Total=30";
        // The first desk row, at 10:30, is already past the period's end, so the 08:00 row after
        // it does not decide, and the period counts as manual.
        QTest::newRow("desk rows out of order are walked as they come")
            << "09:00:00-10:00:00/1"
            << "10:30/141/1 08:00/141/2"
            << "ManualSitting=3600 TotalSitting=3600 Total=3600";
        QTest::newRow("no use") << ""
                                << "08:00/141/1"
                                << "";
    }

    void dailyUsage()
    {
        QFETCH(QString, computerUse);
        QFETCH(QString, deskUse);
        QFETCH(QString, columns);
        // The clock fixes the present at kNow, and the cases about ends after the present are
        // measured against it.
        support::FakeClock clock(kNow);
        const data::record::daily::Usage row =
            analysis::computeDailyUsage(kDay, periods(computerUse), deskRows(deskUse));
        QCOMPARE(row.Date, kDay);
        // A row that has just been computed is not yet marked as synchronised.
        QVERIFY(!row.Synchronized);
        QCOMPARE(usageText(row), columns);
    }

    // Around the autumn clock change (Amsterdam, 25 October 2026: 03:00 summer time becomes 02:00)
    // periods read back as the data file holds them, local times without their offset, count by
    // their real length; a period read twice in the same pass counts once. A time in the repeated
    // hour reads back in either pass: "hh:mm" in the first, "hh:mm'" in the second.
    void periodsAroundTheClockChange_data()
    {
        QTest::addColumn<QString>("periods"); // "hh:mm-hh:mm" each, in the order they were written
        QTest::addColumn<QString>("now");     // UTC
        QTest::addColumn<QString>("columns");
        // 540 s is the real time from 02:55 summer time to 02:04 winter time, that is from 00:55
        // to 01:04 UTC, even though the stop's reading is the earlier one.
        QTest::newRow("over the change") << "02:55-02:04"
                                         << "12:00"
                                         << "ManualSitting=540 TotalSitting=540 Total=540";
        // At 01:30 UTC the local clock shows 02:30 of the second pass, before 02:40, so the period
        // can only be in the first pass.
        QTest::newRow("closed in the first pass, summed in the second")
            << "02:40-02:50"
            << "01:30"
            << "ManualSitting=600 TotalSitting=600 Total=600";
        // From 01:50 summer time (23:50 UTC) to 03:10 winter time (02:10 UTC) is 2 h 20 min, 8400
        // s, although the readings are only 1 h 20 min apart.
        QTest::newRow("over the whole repeated hour") << "01:50-03:10"
                                                      << "12:00"
                                                      << "ManualSitting=8400 TotalSitting=8400 Total=8400";
        // 03:30 comes after the repeated hour, and 02:10 is earlier in either pass, so no reading
        // makes the period run forward.
        QTest::newRow("ends before it starts even so") << "03:30-02:10"
                                                       << "12:00"
                                                       << "";
        QTest::newRow("ordinary") << "10:00-11:00"
                                  << "12:00"
                                  << "ManualSitting=3600 TotalSitting=3600 Total=3600";
        // Two equal readings inside the repeated hour are taken as one period in each pass, 600 s
        // twice.
        QTest::newRow("the same readings in each pass") << "02:10-02:20 02:10-02:20"
                                                        << "12:00"
                                                        << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        QTest::newRow("the same readings in each pass, summed just after the second")
            << "02:10-02:20 02:10-02:20"
            << "01:25"
            << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        // At 01:15 UTC, which is 02:15 of the second pass, a second-pass period would end after
        // the present, so both readings count as one first-pass period.
        QTest::newRow("the same readings while the second pass has not reached them")
            << "02:10-02:20 02:10-02:20"
            << "01:15"
            << "ManualSitting=600 TotalSitting=600 Total=600";
        QTest::newRow("the same readings from two instances before the hour came again")
            << "02:10-02:20 02:10-02:20"
            << "00:30"
            << "ManualSitting=600 TotalSitting=600 Total=600";
        // There are only two passes, so a third equal reading adds nothing.
        QTest::newRow("the same readings three times") << "02:10-02:20 02:10-02:20 02:10-02:20"
                                                       << "12:00"
                                                       << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        // Readings that only overlap count as their union, 02:10 to 02:25, which is 900 s.
        QTest::newRow("overlapping readings of two instances") << "02:10-02:20 02:15-02:25"
                                                               << "12:00"
                                                               << "ManualSitting=900 TotalSitting=900 Total=900";
        QTest::newRow("the same readings over the change") << "02:55-02:04 02:55-02:04"
                                                           << "12:00"
                                                           << "ManualSitting=540 TotalSitting=540 Total=540";
        // 01:50 comes before the repeated hour, so the expected total is the 1200 s of one
        // 20-minute period.
        QTest::newRow("the same readings from before the repeated hour")
            << "01:50-02:10 01:50-02:10"
            << "12:00"
            << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        // The expected 1200 s equals the first-pass span, not the 4800 s from 01:50 summer time to
        // 02:10 winter time.
        QTest::newRow("into the repeated hour, read back in the second pass")
            << "01:50-02:10'"
            << "12:00"
            << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        QTest::newRow("the same readings in each pass, both read back in the second")
            << "02:10'-02:20' 02:10'-02:20'"
            << "12:00"
            << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        QTest::newRow("the same readings in each pass, read back in each")
            << "02:10-02:20 02:10'-02:20'"
            << "12:00"
            << "ManualSitting=1200 TotalSitting=1200 Total=1200";
        // Although these times were made in the second pass, at 00:30 UTC neither period can lie
        // in the second pass yet, so they count once, 600 s.
        QTest::newRow("the same readings from two instances, read back in the second pass before it came")
            << "02:10'-02:20' 02:10'-02:20'"
            << "00:30"
            << "ManualSitting=600 TotalSitting=600 Total=600";
    }
    void periodsAroundTheClockChange()
    {
        QFETCH(QString, periods);
        QFETCH(QString, now);
        QFETCH(QString, columns);
        // The zone holds for the whole test, so both autumnTime and computeDailyUsage use
        // Amsterdam's rules. The inner block makes the clock end before the zone is restored.
        const InZone amsterdam("Europe/Amsterdam");
        const QDate day = kAutumnDay;
        {
            QVector<data::record::ComputerUse> rows;
            for (const QString& period : words(periods))
                rows << support::analysis::computerUse(autumnTime(period.section(QLatin1Char('-'), 0, 0)),
                                                       autumnTime(period.section(QLatin1Char('-'), 1)), 1);
            // now is read as UTC digits and turned into local time, so "01:25" becomes 02:25 of
            // the second pass.
            support::FakeClock clock(
                QDateTime(day, QTime::fromString(now, QStringLiteral("hh:mm")), Qt::UTC).toLocalTime());
            const data::record::daily::Usage row = analysis::computeDailyUsage(day, rows, {});
            QCOMPARE(usageText(row), columns);
        }
    }

    // The desk loaded at a period's end is found by the real order of the desk rows and the
    // period, also where the clock readings of the repeated hour give another order.
    void deskAroundTheClockChange_data()
    {
        QTest::addColumn<QString>("period");  // "hh:mm-hh:mm", times as in periodsAroundTheClockChange
        QTest::addColumn<QString>("deskUse"); // "hh:mm/controller" each, in the order written
        QTest::addColumn<QString>("columns");
        // The desk row at 02:15 of the second pass (01:15 UTC) comes after the first-pass period
        // ends (00:20 UTC), so the period counts as manual.
        QTest::newRow("a sensing desk from the second pass on, a period of the first")
            << "02:10-02:20"
            << "02:15'/1"
            << "ManualSitting=600 TotalSitting=600 Total=600";
        QTest::newRow("a sensing desk from the second pass on, a period of it")
            << "02:10'-02:20'"
            << "02:15'/1"
            << "ExactSitting=600 Sitting=600 TotalSitting=600 Total=600";
        // The desk row at 02:30 of the first pass (00:30 UTC) comes before the second-pass period
        // ends (01:20 UTC), so the period is sensed although its clock reading is earlier.
        QTest::newRow("a sensing desk from late in the first pass, a period of the second")
            << "02:10'-02:20'"
            << "02:30/1"
            << "ExactSitting=600 Sitting=600 TotalSitting=600 Total=600";
        // The row at 02:05 of the second pass is the last before the period's end, so its
        // controller 0 decides.
        QTest::newRow("the manual desk loaded early in the second pass")
            << "02:10'-02:20'"
            << "02:30/1 02:05'/0"
            << "ManualSitting=600 TotalSitting=600 Total=600";
    }
    void deskAroundTheClockChange()
    {
        QFETCH(QString, period);
        QFETCH(QString, deskUse);
        QFETCH(QString, columns);
        const InZone amsterdam("Europe/Amsterdam");
        QVector<data::record::DeskUse> desk;
        for (const QString& row : words(deskUse))
            desk << support::analysis::deskUse(autumnTime(row.section(QLatin1Char('/'), 0, 0)), 141,
                                               row.section(QLatin1Char('/'), 1).toUInt());
        const QVector<data::record::ComputerUse> rows{support::analysis::computerUse(
            autumnTime(period.section(QLatin1Char('-'), 0, 0)), autumnTime(period.section(QLatin1Char('-'), 1)), 1)};
        // The present is noon of the next day, so no period reaches it.
        support::FakeClock clock(QDateTime(kAutumnDay.addDays(1), QTime(12, 0)));
        QCOMPARE(usageText(analysis::computeDailyUsage(kAutumnDay, rows, desk)), columns);
    }

    // A whole day of periods through a clock change, some over it, in zones north and south of the
    // equator: each counts by its real length, whether the times are those the recorder made or
    // their clock readings as the data file gives them back.
    void dayThroughTheClockChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("readBack");
        // Each zone and day runs once with the recorded instants and once with their offsets
        // dropped.
        for (const bool readBack : {false, true}) {
            const char* const read = readBack ? ", read back" : "";
            QTest::addRow("Amsterdam, autumn%s", read)
                << QByteArray("Europe/Amsterdam") << QDate(2026, 10, 25) << 25 << readBack;
            QTest::addRow("Amsterdam, spring%s", read)
                << QByteArray("Europe/Amsterdam") << QDate(2026, 3, 29) << 23 << readBack;
            QTest::addRow("Sydney, autumn%s", read)
                << QByteArray("Australia/Sydney") << QDate(2026, 4, 5) << 25 << readBack;
            QTest::addRow("Sydney, spring%s", read)
                << QByteArray("Australia/Sydney") << QDate(2026, 10, 4) << 23 << readBack;
        }
    }
    void dayThroughTheClockChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(int, hours);
        QFETCH(bool, readBack);
        const InZone inZone(zone);
        const qint64 midnight = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        // This check makes sure the zone's rules really give the day its 23 or 25 hours; otherwise
        // the counts below would prove nothing.
        QCOMPARE(QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch() - midnight, hours * 3600000LL);
        const auto time = [readBack](qint64 moment) {
            const QDateTime made = QDateTime::fromMSecsSinceEpoch(moment);
            // A QDateTime built from only a date and a time is a local time with no recorded
            // offset, like the times the data file gives back.
            return readBack ? QDateTime(made.date(), made.time()) : made;
        };
        // Seven minutes of use from five past each ten minutes: the one from five to the change goes over it.
        QVector<data::record::ComputerUse> rows;
        // Rows start at 00:05, 00:15 and so on, up to the last start before the next midnight.
        // That makes hours × 6 rows of 420 s each, for example 25 × 6 × 420 = 63000 s in autumn.
        for (qint64 start = midnight + 5 * 60000; start < midnight + hours * 3600000LL; start += 10 * 60000)
            rows << support::analysis::computerUse(time(start), time(start + 7 * 60000), 1);
        // The present is two days later at noon, so every row ends before it.
        support::FakeClock clock(QDateTime(day.addDays(2), QTime(12, 0)));
        const data::record::daily::Usage row = analysis::computeDailyUsage(day, rows, {});
        QCOMPARE(row.ManualSitting, unsigned(hours * 6 * 7 * 60));
        QCOMPARE(row.Total, row.ManualSitting);
    }

    void skippedPeriodIsLoggedOnce_data()
    {
        QTest::addColumn<QString>("computerUse");
        QTest::addColumn<QString>("line");
        const QString skipped =
            QStringLiteral("analysis.Aggregates: Skipping the computer-use period from %1 to %2: %3");
        QTest::newRow("ordinary") << "09:00-10:00/1"
                                  << "";
        QTest::newRow("end before start")
            << "10:00-09:00/1"
            << skipped.arg("2026-03-02T10:00:00.000", "2026-03-02T09:00:00.000", "it ends before it starts.");
        // The message gives local times to the millisecond, with no zone.
        QTest::newRow("end after the present")
            << "09:00-2099-12-31T00:00/1"
            << skipped.arg("2026-03-02T09:00:00.000", "2099-12-31T00:00:00.000", "it ends after the present.");
        QTest::newRow("longer than a day")
            << "1800-01-01T00:00-10:00/1"
            << skipped.arg("1800-01-01T00:00:00.000", "2026-03-02T10:00:00.000", "it lasts longer than a day.");
    }

    void skippedPeriodIsLoggedOnce()
    {
        QFETCH(QString, computerUse);
        QFETCH(QString, line);
        support::FakeClock clock(kNow);
        const support::LogCapture capture;
        // Only messages containing "analysis." are compared, and the list must hold the line
        // exactly once, so logging the same period twice fails.
        analysis::computeDailyUsage(kDay, periods(computerUse), {});
        QCOMPARE(capture.messages().filter(QStringLiteral("analysis.")),
                 line.isEmpty() ? QStringList() : QStringList{line});
    }

    void dailyBreaks_data()
    {
        QTest::addColumn<unsigned int>("total");
        QTest::addColumn<unsigned int>("totalStanding");
        QTest::addColumn<QString>("deskUse");
        QTest::addColumn<QString>("settingChanges");
        QTest::addColumn<QString>("columns");
        // Four postural changes over 7200 s give 2 per hour, and 7200 / 60 / 4 = 30 minutes
        // between changes. In the cases below, 3 changes over 5400 s give 2 and 30, 1 over 10800 s
        // gives 0.333 and 180, and 2 over 7000 s give 1.029 and 58.
        QTest::newRow("averages over two hours")
            << 7200U << 0U << "09:00/158/1 09:30/155/1/1 10:00/155/1/1 10:30/152/1/1"
            << ""
            << "Breaks=1 ChangesPrompted=2 ChangesVoluntary=1 ChangesPostural=4 ChangesSoftware=3 "
               "ChangesNoAutoMove=3 ChangesTotal=3 ChangesAvgPerHour=2 ChangesAvgTimeBetween=30";
        // Integer hours would make 1.5 h one hour and give 3 per hour.
        QTest::newRow("an hour and a half")
            << 5400U << 0U << "09:00/158/1 09:30/158/1 10:00/158/1"
            << ""
            << "Breaks=3 ChangesPostural=3 ChangesAvgPerHour=2 ChangesAvgTimeBetween=30";
        // Below 3600 s of Total, neither average is filled in.
        QTest::newRow("under an hour: no averages") << 3599U << 0U << "09:00/158/1 09:30/158/1"
                                                    << ""
                                                    << "Breaks=2 ChangesPostural=2";
        QTest::newRow("three decimals")
            << 10800U << 0U << "09:00/158/1"
            << ""
            << "Breaks=1 ChangesPostural=1 ChangesAvgPerHour=0.333 ChangesAvgTimeBetween=180";
        // 2 / 1.9444 h is 1.02857, which rounds half up at the third decimal to 1.029.
        QTest::newRow("rounded half up")
            << 7000U << 0U << "09:00/158/1 10:00/158/1"
            << ""
            << "Breaks=2 ChangesPostural=2 ChangesAvgPerHour=1.029 ChangesAvgTimeBetween=58";
        QTest::newRow("an hour and no change") << 3600U << 0U << ""
                                               << ""
                                               << "";
        QTest::newRow("calories at 80 kg") << 0U << 3600U << ""
                                           << "08:00/313=80"
                                           << "Calories=42";
        // Whole minutes would make 60 minutes of it and give 42.
        QTest::newRow("calories in fractions of a minute") << 0U << 3659U << ""
                                                           << "08:00/313=80"
                                                           << "Calories=43";
        // A value of 1e12 for setting 313 drives the calories past 32 bits, and they stop at
        // 4294967295.
        QTest::newRow("a weight beyond reason cannot wrap the calories") << 0U << 3600U << ""
                                                                         << "08:00/313=1e12"
                                                                         << "Calories=4294967295";
        QTest::newRow("no weight recorded") << 0U << 3600U << ""
                                            << ""
                                            << "";
        // Setting 324 is read as of each change's time. Set only at 10:00, after the 09:00 change,
        // it leaves that change under ChangesNoAutoMove. Set at 08:00, it puts both changes under
        // ChangesAutoMove.
        QTest::newRow("auto-adjust changed after the change")
            << 0U << 0U << "09:00/155/1/1"
            << "10:00/324=1"
            << "ChangesPrompted=1 ChangesPostural=1 ChangesSoftware=1 ChangesNoAutoMove=1 ChangesTotal=1";
        QTest::newRow("auto-adjust on before the change")
            << 0U << 0U << "09:00/155/1/1 09:10/152/1/0"
            << "08:00/324=1"
            << "ChangesPrompted=1 ChangesVoluntary=1 ChangesPostural=2 ChangesSoftware=2 ChangesAutoMove=2 "
               "ChangesTotal=2";
        QTest::newRow("auto-adjust off") << 0U << 0U << "09:00/155/1/1"
                                         << "08:00/324=0"
                                         << "ChangesPrompted=1 ChangesPostural=1 ChangesSoftware=1 "
                                            "ChangesNoAutoMove=1 ChangesTotal=1";
        // With controller 0 the change counts under ChangesNoAutoMove, although setting 324 is 1.
        QTest::newRow("hardware change on the manual desk")
            << 0U << 0U << "09:00/152/0/2"
            << "08:00/324=1"
            << "ChangesVoluntary=1 ChangesPostural=1 ChangesHardware=1 ChangesUnknown=1 ChangesNoAutoMove=1 "
               "ChangesTotal=1";
        QTest::newRow("prompts, ignores and quits")
            << 0U << 0U << "09:00/156/1 09:10/156/1 09:20/157/1 09:30/150/1 09:40/100/1 09:50/101/1"
            << ""
            << "Prompts=3 Ignores=1 QuitCount=1";
        // These event codes fill no column, so the expected text is empty.
        QTest::newRow("other codes count nothing")
            << 0U << 0U << "09:00/110/1 09:01/120/1 09:02/131/1 09:03/141/1 09:04/151/1 09:05/153/1 09:06/159/1"
            << ""
            << "";
        // Read as of the latest change, which is later than the reminder level's.
        QTest::newRow("reminder level") << 0U << 0U << ""
                                        << "08:00/308=2 12:00/303=30"
                                        << "ReminderLevel=2";
    }

    void dailyBreaks()
    {
        QFETCH(unsigned int, total);
        QFETCH(unsigned int, totalStanding);
        QFETCH(QString, deskUse);
        QFETCH(QString, settingChanges);
        QFETCH(QString, columns);
        const data::record::daily::Breaks row = analysis::computeDailyBreaks(
            kDay, usageOf(total, totalStanding), deskRows(deskUse), settingRows(settingChanges));
        QCOMPARE(row.Date, kDay);
        QVERIFY(!row.Synchronized);
        QCOMPARE(breaksText(row), columns);
    }

    void breaksWithoutSettingChangesReadNow()
    {
        // Without changes the reference is now; nothing is found at any time, so the values are 0.
        support::FakeClock clock(at(kDay, QStringLiteral("18:00")));
        const data::record::daily::Breaks row =
            analysis::computeDailyBreaks(kDay, usageOf(7200, 7200), deskRows(QStringLiteral("09:00/155/1/1")), {});
        QCOMPARE(row.ReminderLevel, 0U);
        QCOMPARE(row.Calories, 0U);
        // The change itself still counts when there are no setting rows.
        QCOMPARE(row.ChangesNoAutoMove, 1U);
    }

    void settingValueAt_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QVariant>("value");
        // With no row at or before the time, the result is the int 0, not text. A row that is
        // found gives its value as text, and the type check below requires that too.
        QTest::newRow("none") << "" << 313 << "12:00" << QVariant(0);
        QTest::newRow("other setting only") << "08:00/308=2" << 313 << "12:00" << QVariant(0);
        QTest::newRow("later row only") << "13:00/313=80" << 313 << "12:00" << QVariant(0);
        QTest::newRow("row at the time counts") << "12:00/313=80" << 313 << "12:00" << QVariant(QStringLiteral("80"));
        QTest::newRow("latest before the time")
            << "08:00/313=70 10:00/313=75 13:00/313=80" << 313 << "12:00" << QVariant(QStringLiteral("75"));
        QTest::newRow("out of order rows")
            << "10:00/313=75 08:00/313=70" << 313 << "12:00" << QVariant(QStringLiteral("75"));
        QTest::newRow("equal times: the first")
            << "10:00/313=75 10:00/313=76" << 313 << "12:00" << QVariant(QStringLiteral("75"));
    }

    void settingValueAt()
    {
        QFETCH(QString, rows);
        QFETCH(int, setting);
        QFETCH(QString, time);
        QFETCH(QVariant, value);
        const QVariant found = analysis::settingValueAt(setting, at(kDay, time), settingRows(rows));
        QCOMPARE(found, value);
        // Comparing the types keeps an int 0 from passing where the text "0" is expected, and the
        // other way round.
        QCOMPARE(found.userType(), value.userType());
    }

    void roundHalfUp_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 1.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("1028.5714") << 1028.5714 << 1029.0;
        // Halves round toward plus infinity, so -0.5 gives 0 and -1.5 gives -1, while -1.6 still
        // gives -2.
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -1.0;
        QTest::newRow("-1.6") << -1.6 << -2.0;
    }

    void roundHalfUp()
    {
        QFETCH(double, x);
        QFETCH(double, rounded);
        QCOMPARE(analysis::roundHalfUp(x), rounded);
    }
};

POSTURA_TEST_CORE_MAIN(TestAggregates)
#include "test_aggregates.moc"
