// The statistics page: its figures as a pure function of the daily rows, the duration texts,
// and the page's periods, navigation and five-second read cache on a seeded data file.
#include "core/Executor.h"
#include "core/Resources.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/StatisticsFigures.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Statistics.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/gui/Language.h"

#include <QLabel>
#include <QSemaphore>
#include <memory>

using gui::StatisticsFigures;
using gui::widget::Statistics;

namespace {

// One day's rows, dated ago days before today.
struct Day
{
    // Days before the reference day: 0 is that day itself, 1 the day before.
    int ago;
    unsigned int total;    // seconds of computer use
    unsigned int standing; // of which standing
    unsigned int between;  // minutes between changes
    unsigned int calories;
};
using Days = QVector<Day>;

// A fixed reference day handed to computeStatistics, so the figures tests do not depend on the
// clock; the tests on a data file use the current date instead.
const QDate kToday(2026, 6, 15);

// Each segment becomes "color:percent", with the color as its number, joined by spaces, e.g.
// "201:100 202:60".
QString segmentsText(const QVector<gui::GaugeSegment>& segments)
{
    QStringList parts;
    for (const gui::GaugeSegment& s : segments)
        parts << QStringLiteral("%1:%2").arg(int(s.color)).arg(s.percent);
    return parts.join(QLatin1Char(' '));
}

// Each Day gives one usage row and one breaks row, both keyed by its date. Two Days with the same
// ago leave only the second in each map.
void rowsOf(const Days& days, const QDate& today, QMap<QDate, data::record::daily::Usage>& usage,
            QMap<QDate, data::record::daily::Breaks>& breaks)
{
    for (const Day& d : days) {
        data::record::daily::Usage u;
        u.Date = today.addDays(-d.ago);
        u.Total = d.total;
        u.TotalStanding = d.standing;
        usage.insert(u.Date, u);
        data::record::daily::Breaks b;
        b.Date = u.Date;
        b.ChangesAvgTimeBetween = d.between;
        b.Calories = d.calories;
        breaks.insert(b.Date, b);
    }
}

// The worked example: days -1 to -10, day -k with two hours of use, 10k minutes standing,
// 10 + k minutes between changes and 10k calories; and a short today.
Days workedExample()
{
    // Today's row has 3000 s, i.e. 50 minutes, of use.
    Days days{{0, 3000, 1000, 20, 5}};
    for (int k = 1; k <= 10; ++k)
        days << Day{k, 7200, 600u * k, 10u + k, 10u * k};
    return days;
}

// Today only: 100 minutes of use with the given standing share and time between changes.
Days today(unsigned int standingPercent, unsigned int between)
{
    // 6000 s is 100 minutes, so 60 × percent seconds is exactly that share: 25 gives 1500 s, or
    // 25%.
    return {{0, 6000, 60 * standingPercent, between, 42}};
}

} // namespace

// Lets Days serve as a QTest column type.
Q_DECLARE_METATYPE(Days)

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Resources, colors, fonts and GUI resources are set up once, before any page is built.
        core::Resources_::instance().initialize();
        gui::initializeColors();
        gui::initializeFonts();
        gui::initializeResources();
    }

    void figures_data()
    {
        QTest::addColumn<unsigned int>("period");
        QTest::addColumn<Days>("days");
        QTest::addColumn<QString>("standingValue");
        QTest::addColumn<QString>("standingSegments");
        QTest::addColumn<bool>("standingTick");
        QTest::addColumn<QString>("betweenValue");
        QTest::addColumn<QString>("betweenSegments");
        QTest::addColumn<bool>("betweenTick");
        QTest::addColumn<QString>("standingTime");
        QTest::addColumn<unsigned int>("calories");
        QTest::addColumn<unsigned int>("weeks");
        QTest::addColumn<int>("boxes");

        // The box enums are stored as ints so they can go through an int column and QTEST.
        const int oneHour = int(StatisticsFigures::Boxes::OneHourMessage);
        const int gauges = int(StatisticsFigures::Boxes::Gauges);
        const int daysMessage = int(StatisticsFigures::Boxes::DaysMessage);
        const int help = int(StatisticsFigures::Boxes::GaugesAndHelp);

        // Only today's row counts: 1000 s standing is 16.7 minutes, shown cut down as "16m", and
        // 20 minutes between changes gives "20m".
        QTest::newRow("example, today under an hour")
            << 0u << workedExample() << "0%"
            << "201:100 202:60 201:25 203:0" << false << "20m"
            << "201:100 202:50 204:25" << false << "16m" << 5u << 1u << oneHour;
        // Days -1 to -7 have 600 × 28 = 16800 s standing out of 50400 s, which is 33%. That is 280
        // minutes, shown as "4.7h", with 280 calories and an average of 11 to 17 minutes between
        // changes, which is 14.
        QTest::newRow("example, last 7 days: totals of days -1 to -7")
            << 7u << workedExample() << "33%"
            << "201:100 202:60 201:25 204:33" << true << "14m"
            << "201:100 202:50 204:18" << true << "4.7h" << 280u << 1u << gauges;
        // Days -1 to -10 have 33000 s standing out of 72000 s, which is 46%. Over two weeks the
        // 550 minutes become 275, shown as "4.6h", and 550 calories become 275. The average of 11
        // to 20 minutes between changes is 15.5, shown as "16m".
        QTest::newRow("example, last 4 weeks: two weeks since day -10")
            << 28u << workedExample() << "46%"
            << "201:100 202:60 201:25 204:46" << true << "16m"
            << "201:100 202:50 204:20" << true << "4.6h" << 275u << 2u << help;
        // The only row is today's, which this period leaves out, so no value is shown and the days
        // message box is chosen.
        QTest::newRow("4 weeks on the first day of use")
            << 28u << Days{{0, 7200, 3600, 30, 50}} << "-"
            << "201:100 202:60 201:25 203:0" << false << "-"
            << "201:100 202:50" << false << "0m" << 0u << 1u << daysMessage;
        // Yesterday alone: 3600 of 7200 s standing gives 50%.
        QTest::newRow("4 weeks on the second day: yesterday's figures")
            << 28u << Days{{1, 7200, 3600, 30, 50}} << "50%"
            << "201:100 202:60 201:25 204:50" << true << "30m"
            << "201:100 202:50 204:38" << true << "1h" << 50u << 1u << help;
        // Together with the next three rows, this tries the edges of the standing gauge: 25% and
        // 61% expect no tick, 26% and 60% a tick.
        QTest::newRow("25% standing is red, no tick")
            << 0u << today(25, 30) << "25%"
            << "201:100 202:60 201:25 203:25" << false << "30m"
            << "201:100 202:50 204:37" << true << "25m" << 42u << 1u << gauges;
        QTest::newRow("26% standing is green with a tick")
            << 0u << today(26, 30) << "26%"
            << "201:100 202:60 201:25 204:26" << true << "30m"
            << "201:100 202:50 204:37" << true << "26m" << 42u << 1u << gauges;
        QTest::newRow("60% standing is green with a tick")
            << 0u << today(60, 30) << "60%"
            << "201:100 202:60 201:25 204:60" << true << "30m"
            << "201:100 202:50 204:37" << true << "1h" << 42u << 1u << gauges;
        QTest::newRow("61% standing is red beyond green, no tick")
            << 0u << today(61, 30) << "61%"
            << "201:100 202:60 201:25 203:61 204:60" << false << "30m"
            << "201:100 202:50 204:37" << true << "1.0h" << 42u << 1u << gauges;
        // Together with the next row, this tries the edge of the between gauge: 40 minutes expects
        // a tick, 41 minutes none.
        QTest::newRow("40 minutes between changes is half the gauge, green")
            << 0u << today(40, 40) << "40%"
            << "201:100 202:60 201:25 204:40" << true << "40m"
            << "201:100 202:50 204:50" << true << "40m" << 42u << 1u << gauges;
        QTest::newRow("41 minutes between changes is red, no tick")
            << 0u << today(40, 41) << "40%"
            << "201:100 202:60 201:25 204:40" << true << "41m"
            << "201:100 202:50 203:51" << false << "40m" << 42u << 1u << gauges;
        QTest::newRow("a day without a posture change has no time between changes")
            << 0u << today(40, 0) << "40%"
            << "201:100 202:60 201:25 204:40" << true << "-"
            << "201:100 202:50" << false << "40m" << 42u << 1u << gauges;
        QTest::newRow("a week without a posture change has no time between changes")
            << 7u << Days{{1, 7200, 3600, 0, 10}, {2, 7200, 3600, 0, 10}} << "50%"
            << "201:100 202:60 201:25 204:50" << true << "-"
            << "201:100 202:50" << false << "2h" << 20u << 1u << gauges;
        // Day -8 falls outside seven days, so only day -1's figures and 10 calories are expected.
        QTest::newRow("rows older than the period are left out")
            << 7u << Days{{1, 7200, 3600, 30, 10}, {8, 72000, 0, 70, 900}} << "50%"
            << "201:100 202:60 201:25 204:50" << true << "30m"
            << "201:100 202:50 204:38" << true << "1h" << 10u << 1u << gauges;
        // A stored period other than 0, 7 or 28 expects no standing value, though day -1 has a
        // row, while 600 s of standing shows as "10m".
        QTest::newRow("an odd period of 3 days shows the gauges")
            << 3u << Days{{1, 1200, 600, 20, 5}} << "-"
            << "201:100 202:60 201:25 203:0" << false << "-"
            << "201:100 202:50 204:25" << false << "10m" << 5u << 1u << gauges;
    }

    void figures()
    {
        QFETCH(unsigned int, period);
        QFETCH(Days, days);
        QMap<QDate, data::record::daily::Usage> usage;
        QMap<QDate, data::record::daily::Breaks> breaks;
        rowsOf(days, kToday, usage, breaks);
        // The figures come from the period, the reference day and the two maps alone, with no data
        // file.
        const StatisticsFigures f = gui::computeStatistics(period, kToday, usage, breaks);

        QTEST(f.standingValue, "standingValue");
        QTEST(segmentsText(f.standingSegments), "standingSegments");
        QTEST(f.standingTick, "standingTick");
        // The time between changes is formatted with a limit of 1000 and the standing time with
        // 60. In the formatDuration rows, values under the limit read as whole minutes.
        QTEST(f.betweenShown ? Statistics::formatDuration(f.betweenSeconds, 1000) : QStringLiteral("-"),
              "betweenValue");
        QTEST(segmentsText(f.betweenSegments), "betweenSegments");
        QTEST(f.betweenTick, "betweenTick");
        QTEST(Statistics::formatDuration(f.standingSeconds, 60), "standingTime");
        QTEST(f.calories, "calories");
        QTEST(f.weeks, "weeks");
        QTEST(int(f.boxes), "boxes");
    }

    // The calories in the number their figure calls for, in each language's own plural forms.
    void caloriesInTheirNumber_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<unsigned int>("calories");
        QTest::addColumn<QString>("text");
        QTest::newRow("English, none") << int(QLocale::English) << 0u << "extra calories";
        QTest::newRow("English, one") << int(QLocale::English) << 1u << "extra calorie";
        QTest::newRow("English, two") << int(QLocale::English) << 2u << "extra calories";
        QTest::newRow("Dutch, none") << int(QLocale::Dutch) << 0u << "extra calorieën";
        QTest::newRow("Dutch, one") << int(QLocale::Dutch) << 1u << "extra calorie";
        QTest::newRow("Dutch, 42") << int(QLocale::Dutch) << 42u << "extra calorieën";
    }
    void caloriesInTheirNumber()
    {
        QFETCH(int, language);
        QFETCH(unsigned int, calories);
        QFETCH(QString, text);
        support::TempInstall install;
        // The install is fresh for each row, so the translation, settings and data file belong to
        // this row only.
        const support::Language translation(install, QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Today's period, so the breaks row inserted for today is the one counted.
        setStoredPeriod(0);
        {
            // The database handle goes out of scope at the end of this block, before the page
            // reads the file.
            auto db = data::Database::openDataFile();
            QVERIFY(db);
            data::record::daily::Breaks breaks;
            breaks.Date = QDate::currentDate();
            breaks.Calories = calories;
            QVERIFY(db->insertDailyBreaks(breaks));
        }
        Statistics page;
        loadData(page);
        QStringList texts;
        for (const QLabel* label : page.findChildren<QLabel*>())
            texts << label->text();
        // The count followed by its grey, pluralised name, e.g. "1 <font color=\"#808080\">extra
        // calorie</font>".
        const QString expected = QStringLiteral("%1 <font color=\"#808080\">%2</font>").arg(calories).arg(text);
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The arrows keep their place while the period's name changes under them.
    void arrowsStayWhenThePeriodChanges()
    {
        support::TempInstall install;
        setStoredPeriod(0);
        Statistics page;
        page.show();
        loadData(page);
        // Index 0 is the previous arrow and index 1 the next, as clickNext and the navigation test
        // use them.
        const QList<gui::widget::IconButton*> arrows = page.findChildren<gui::widget::IconButton*>();
        QCOMPARE(arrows.size(), 2);
        const QPoint previous = arrows.at(0)->pos();
        const QPoint next = arrows.at(1)->pos();
        // Three clicks go from 0 to 28 to 7 and back to 0, so every period name is laid out once.
        for (int click = 0; click < 3; ++click) {
            clickNext(page);
            QCoreApplication::processEvents();
            QCOMPARE(arrows.at(0)->pos(), previous);
            QCOMPARE(arrows.at(1)->pos(), next);
        }
    }

    // The 7-day and 4-week periods leave today out, and say so under their name; Today does not.
    void periodsSayTheyEndYesterday_data()
    {
        QTest::addColumn<uint>("period");
        QTest::addColumn<QString>("end"); // empty: no such line
        QTest::newRow("today") << 0u << QString();
        QTest::newRow("last 7 days") << 7u << "ending yesterday";
        QTest::newRow("last 4 weeks") << 28u << "ending yesterday";
    }
    void periodsSayTheyEndYesterday()
    {
        QFETCH(uint, period);
        QFETCH(QString, end);
        support::TempInstall install;
        seedDataFile();
        setStoredPeriod(period);
        Statistics page;
        page.show();
        loadData(page);
        QStringList shown;
        // isVisible needs the page shown, which is why show is called before loading.
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(QLatin1String("yesterday")))
                shown << label->text();
        }
        QCOMPARE(shown, end.isEmpty() ? QStringList() : QStringList{end});
    }

    void weeksSinceTheEarliestDay_data()
    {
        QTest::addColumn<int>("earliestAgo");
        QTest::addColumn<unsigned int>("weeks");
        // Days from the earliest used day to yesterday: 0-7 one week, 8-14 two, 15-21 three, 22-27 four.
        for (const auto& [ago, weeks] :
             {std::pair{1, 1u}, {8, 1u}, {9, 2u}, {15, 2u}, {16, 3u}, {22, 3u}, {23, 4u}, {28, 4u}})
            QTest::addRow("earliest day -%d", ago) << ago << weeks;
    }

    void weeksSinceTheEarliestDay()
    {
        QFETCH(int, earliestAgo);
        QMap<QDate, data::record::daily::Usage> usage;
        QMap<QDate, data::record::daily::Breaks> breaks;
        // The second row ends the range at yesterday. For earliestAgo 1 both rows share a date and
        // the second replaces the first.
        rowsOf({{earliestAgo, 7200, 3600, 30, 70}, {1, 7200, 3600, 30, 70}}, kToday, usage, breaks);
        QTEST(gui::computeStatistics(28, kToday, usage, breaks).weeks, "weeks");
    }

    void formatDuration_data()
    {
        QTest::addColumn<unsigned int>("seconds");
        QTest::addColumn<unsigned int>("limit");
        QTest::addColumn<QString>("text");
        // Minutes are cut down: 59 min 59 s is "59m".
        QTest::newRow("59 minutes") << 59u * 60 + 59 << 60u << "59m";
        // At or over the limit, hours are rounded to one decimal: 100 minutes is 1.67 h, shown as
        // "1.7h". Only an exact whole hour drops the decimal: 119 minutes gives "2.0h", but 120
        // gives "2h".
        QTest::newRow("90 minutes") << 90u * 60 << 60u << "1.5h";
        QTest::newRow("100 minutes") << 100u * 60 << 60u << "1.7h";
        QTest::newRow("119 minutes") << 119u * 60 << 60u << "2.0h";
        QTest::newRow("120 minutes") << 120u * 60 << 60u << "2h";
        QTest::newRow("under the limit of 1000") << 300u * 60 << 1000u << "300m";
        QTest::newRow("nothing") << 0u << 60u << "0m";
    }

    void formatDuration()
    {
        QFETCH(unsigned int, seconds);
        QFETCH(unsigned int, limit);
        QTEST(Statistics::formatDuration(seconds, limit), "text");
    }

    void periodsNavigationAndCache()
    {
        support::TempInstall install;
        seedDataFile();
        setStoredPeriod(0);
        Statistics page;
        // The seeded days are -3 to -1, so the first date is three days back and three days are
        // counted.
        QVERIFY(page.loadData());
        waitForRead(page);
        QCOMPARE(page.fileReads(), 1);
        QCOMPARE(page.firstDate(), QDate::currentDate().addDays(-3));
        QCOMPARE(page.numberOfDays(), 3u);
        QCOMPARE(periodText(page), QStringLiteral("Today"));
        // A second load within five seconds reads nothing.
        loadData(page);
        QCOMPARE(page.fileReads(), 1);

        // A period change reads again even inside the five seconds. Each click adds one read: 2,
        // then 3 and 4, and the previous arrow makes 5.
        clickNext(page);
        QCOMPARE(page.period(), 28u);
        QCOMPARE(periodText(page), QStringLiteral("Last 4 weeks"));
        QCOMPARE(page.fileReads(), 2);
        // Moving to a new period also stores it in the settings.
        QCOMPARE(data::settings().StatisticsDaysToDisplay, 28u);
        clickNext(page);
        QCOMPARE(page.period(), 7u);
        QCOMPARE(periodText(page), QStringLiteral("Last 7 days"));
        clickNext(page);
        QCOMPARE(page.period(), 0u);
        // The previous arrow goes from 0 to 7, the opposite way to the next arrow's cycle 0, 28,
        // 7.
        QTest::mouseClick(page.findChildren<gui::widget::IconButton*>().value(0), Qt::LeftButton);
        waitForRead(page);
        QCOMPARE(page.period(), 7u);
        QCOMPARE(page.fileReads(), 5);

        // Once the cache has run out, the next load reads again.
        QVERIFY(QMetaObject::invokeMethod(&page, "onTimerCacheTimeout"));
        loadData(page);
        QCOMPARE(page.fileReads(), 6);
    }

    // A read the data file's folder holds leaves the page as it was: before the first answer it
    // says that it reads, later it keeps what was read last; the answer shows once it comes.
    void aHeldReadLeavesThePageAsItWas()
    {
        support::TempInstall install;
        seedDataFile();
        setStoredPeriod(0);
        QSemaphore held;
        // This task waits on the semaphore until released; the test relies on the page's read,
        // sent to the same location, not finishing before then.
        core::run(core::Location::Data, [&held]() { held.acquire(); });
        Statistics page;
        page.loadData();
        QCoreApplication::processEvents();
        // The first answer has not come, so the page shows its reading text.
        QVERIFY(page.isReading());
        QVERIFY(shownTexts(page).contains(QStringLiteral("Reading the history...")));
        held.release();
        waitForRead(page);
        QVERIFY(!shownTexts(page).contains(QStringLiteral("Reading the history...")));
        const QStringList read = shownTexts(page);

        core::run(core::Location::Data, [&held]() { held.acquire(); });
        // The cache is emptied so the next load really reads, while the location is held again.
        QVERIFY(QMetaObject::invokeMethod(&page, "onTimerCacheTimeout"));
        page.loadData();
        QCoreApplication::processEvents();
        QVERIFY(page.isReading());
        // While the second read waits, the page keeps exactly the texts of the last answer.
        QCOMPARE(shownTexts(page), read);
        held.release();
        waitForRead(page);
        QCOMPARE(page.numberOfDays(), 3u);
    }

    void oddStoredPeriodReadsAsToday()
    {
        support::TempInstall install;
        seedDataFile();
        // 3 is not one of the page's periods.
        setStoredPeriod(3);
        Statistics page;
        loadData(page);
        QCOMPARE(periodText(page), QStringLiteral("Today"));
        // The label reads Today while the page keeps the stored 3.
        QCOMPARE(page.period(), 3u);
        clickNext(page);
        QCOMPARE(page.period(), 28u);
        // Stored again because the click above wrote 28 to the settings.
        setStoredPeriod(3);
        Statistics other;
        loadData(other);
        // From 3 the previous arrow goes to 7, as it does from 0.
        QTest::mouseClick(other.findChildren<gui::widget::IconButton*>().value(0), Qt::LeftButton);
        waitForRead(other);
        QCOMPARE(other.period(), 7u);
    }

private:
    static void setStoredPeriod(unsigned int period)
    {
        // Reads the current settings, changes only the period and writes them all back.
        data::Settings settings = data::settings();
        settings.setStatisticsDaysToDisplay(period);
        data::setSettings(settings);
    }

    static void seedDataFile()
    {
        auto db = data::Database::openDataFile();
        QVERIFY(db);
        // Seeds days -3 to -1, each with one minute of computer use from 9:00 and a daily row of
        // 7200 s with 1800 s standing.
        for (int ago = 3; ago >= 1; --ago) {
            data::record::ComputerUse row;
            row.DateStart = QDateTime(QDate::currentDate().addDays(-ago), QTime(9, 0));
            row.DateStop = row.DateStart.addSecs(60);
            QVERIFY(db->insertComputerUse(row));
            data::record::daily::Usage usage;
            usage.Date = row.DateStart.date();
            usage.Total = 7200;
            usage.TotalStanding = 1800;
            QVERIFY(db->insertDailyUsage(usage));
        }
    }

    // The page reads off the GUI thread: its answer comes through the event loop.
    static void waitForRead(const Statistics& page) { QTRY_VERIFY_WITH_TIMEOUT(!page.isReading(), 60000); }

    static void loadData(Statistics& page)
    {
        page.loadData();
        waitForRead(page);
    }

    static void clickNext(Statistics& page)
    {
        // Index 1 is the next arrow; each click waits for the read it starts.
        QTest::mouseClick(page.findChildren<gui::widget::IconButton*>().value(1), Qt::LeftButton);
        waitForRead(page);
    }

    static QStringList shownTexts(const Statistics& page)
    {
        QStringList texts;
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            // isVisibleTo works whether or not the page is shown; labels with empty text are
            // skipped.
            if (label->isVisibleTo(&page) && !label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    }

    // Relies on the period name being the page's first QLabel child.
    static QString periodText(const Statistics& page) { return page.findChildren<QLabel*>().value(0)->text(); }
};

POSTURA_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
