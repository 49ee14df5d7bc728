// "surveys.xml", the due rule, the stored state and the scheduler's ticks.
#include "core/Environment.h"
#include "core/Executor.h"
#include "data/ConfigurationDataStore.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "surveys/Controller.h"
#include "surveys/SurveysFile.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <memory>

using surveys::Survey;

namespace {
// One line per survey: id|title|description|url|start|expire|days|repeat|next reminder.
QStringList describe(const QMap<QString, Survey>& surveys)
{
    QStringList lines;
    for (const Survey& s : surveys)
        lines << QStringList{s.id,
                             s.title,
                             s.description,
                             s.url,
                             s.start.toString(Qt::ISODate),
                             s.expire.toString(Qt::ISODate),
                             QString::number(s.days),
                             s.isRepeat ? "repeat" : "once",
                             s.nextReminderTime.toString(Qt::ISODate)}
                     .join('|');
    return lines;
}

QByteArray surveyXml(const QString& id, const QString& start, const QString& expire, const QString& extra = {})
{
    return QStringLiteral("<survey id=\"%1\" start=\"%2\" expire=\"%3\" %4><title>T %1</title>"
                          "<url>https://forms.example/%1?u=$user</url></survey>")
        .arg(id, start, expire, extra)
        .toUtf8();
}
} // namespace

class TestSurveys : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<support::TempInstall> m_install;

    QString writeSurveys(const QByteArray& body)
    {
        m_install->writeFile(QStringLiteral("surveys.xml"), "<surveys>" + body + "</surveys>");
        return m_install->filePath(QStringLiteral("surveys.xml"));
    }

private slots:
    void initTestCase()
    {
        m_install = std::make_unique<support::TempInstall>();
        m_install->writeFile(QStringLiteral("configuration.ini"), "SurveysInterval=20\n");
        data::configuration(true);
    }

    void parser_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("surveys");
        QTest::newRow("one, full")
            << QByteArray(
                   "<surveys><survey id=\"a\" start=\"2024-03-01\" expire=\"2024-03-31\" days=\"14\" isrepeat=\"true\">"
                   "<title>Back pain</title><description>Five minutes.</description><url>https://f.example/a</url>"
                   "<other>ignored</other></survey></surveys>")
            << QStringList{"a|Back pain|Five minutes.|https://f.example/a|2024-03-01|2024-03-31|14|"
                           "repeat|2024-03-01T00:00:00"};
        QTest::newRow("any depth") << QByteArray("<a><b><c><survey id=\"deep\" start=\"2024-01-01\" "
                                                 "expire=\"2024-01-02\"/></c></b></a>")
                                   << QStringList{"deep||||2024-01-01|2024-01-02|0|once|2024-01-01T00:00:00"};
        QTest::newRow("TRUE is not true")
            << QByteArray("<s><survey id=\"x\" isrepeat=\"TRUE\"/></s>") << QStringList{"x||||||0|once|"};
        QTest::newRow("days capped at 60")
            << QByteArray("<s><survey id=\"x\" days=\"90\"/></s>") << QStringList{"x||||||60|once|"};
        QTest::newRow("start after expire") << QByteArray("<s><survey id=\"x\" start=\"2024-05-10\" "
                                                          "expire=\"2024-05-01\"/></s>")
                                            << QStringList{"x||||2024-05-01|2024-05-01|0|once|2024-05-10T00:00:00"};
        QTest::newRow("malformed dates are null")
            << QByteArray("<s><survey id=\"x\" start=\"01.03.2024\" expire=\"2024-3-1\"/></s>")
            << QStringList{"x||||||0|once|"};
        QTest::newRow("XML error part-way keeps what came before")
            << QByteArray("<s><survey id=\"a\"/><survey id=\"b\"><title>B</title></survey><survey id=\"c\"><tit")
            << QStringList{"a||||||0|once|", "b|B|||||0|once|"};
        QTest::newRow("element inside a text is an error")
            << QByteArray("<s><survey id=\"a\"/><survey id=\"b\"><title>B <b>bold</b></title></survey></s>")
            << QStringList{"a||||||0|once|"};
        QTest::newRow("later duplicate wins") << QByteArray("<s><survey id=\"a\"><title>first</title></survey>"
                                                            "<survey id=\"a\"><title>second</title></survey></s>")
                                              << QStringList{"a|second|||||0|once|"};
        QTest::newRow("not XML") << QByteArray("garbage") << QStringList{};
    }

    void parser()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, surveys);
        QCOMPARE(describe(surveys::file::parse(xml)), surveys);
    }

    // A file that cannot be read whole is named in the log; a device in its place is never read.
    void unreadableSurveysFileIsReported_data()
    {
        QTest::addColumn<QByteArray>("content"); // "device": a link to /dev/zero
        QTest::addColumn<int>("surveys");
        QTest::addColumn<QString>("line"); // %1: the file
        QTest::newRow("damaged") << QByteArray("<surveys>") + surveyXml("a", "2024-03-01", "2024-03-31") +
                                        QByteArray("<survey id=\"b\"><title>x</tix></survey></surveys>")
                                 << 1
                                 << "surveys.Controller: The surveys file %1 could not be read past line 1 (Opening "
                                    "and ending tag mismatch.); only the 1 surveys before it are used.";
        QTest::newRow("device") << QByteArray("device") << 0
                                << "surveys.Controller: The surveys file %1 is not used: it is a pipe, device or "
                                   "socket, not a regular file; no surveys are read from it.";
    }

    void unreadableSurveysFileIsReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, surveys);
        QFETCH(QString, line);
        const QString path = m_install->filePath(QStringLiteral("surveys-broken.xml"));
        QFile::remove(path);
        if (content == "device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            m_install->writeFile(QStringLiteral("surveys-broken.xml"), content);
        support::LogCapture log;
        surveys::Controller_ controller(path);
        controller.load();
        QFile::remove(path);
        QCOMPARE(controller.toByteArray().isEmpty(), surveys == 0);
        QCOMPARE(log.messages().filter(QStringLiteral("surveys file")), QStringList{line.arg(path)});
    }

    void dueRule_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("expire");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("due");
        const QDate start(2024, 3, 1);
        const QDate expire(2024, 3, 31);
        const QDateTime startDay(start, QTime(0, 0));
        const QDateTime lastSecond(expire, QTime(23, 59, 59));
        QTest::newRow("00:00 of the start day") << start << expire << startDay << startDay << false << true;
        QTest::newRow("the second before") << start << expire << startDay.addSecs(-1) << QDateTime() << false << false;
        QTest::newRow("23:59 of the expire day") << start << expire << lastSecond << startDay << false << true;
        QTest::newRow("the day after expiry")
            << start << expire << QDateTime(expire.addDays(1), QTime(0, 0)) << startDay << false << false;
        QTest::newRow("put off") << start << expire << startDay.addDays(3) << startDay.addDays(3).addSecs(1) << false
                                 << false;
        QTest::newRow("put-off time reached")
            << start << expire << startDay.addDays(3) << startDay.addDays(3) << false << true;
        QTest::newRow("completed") << start << expire << startDay.addDays(3) << startDay << true << false;
        QTest::newRow("an invalid time holds nothing back")
            << start << expire << startDay.addDays(3) << QDateTime() << false << true;
        // A missing start comes before every date; without an expiry nothing is ever due.
        QTest::newRow("no start, long before the expiry")
            << QDate() << expire << QDateTime(QDate(1990, 1, 1), QTime(12, 0)) << QDateTime() << false << true;
        QTest::newRow("no start, the expire day") << QDate() << expire << lastSecond << QDateTime() << false << true;
        QTest::newRow("no start, the day after expiry")
            << QDate() << expire << lastSecond.addSecs(1) << QDateTime() << false << false;
        QTest::newRow("no start, put off") << QDate() << expire << startDay << startDay.addSecs(1) << false << false;
        QTest::newRow("no expiry, the start day") << start << QDate() << startDay << startDay << false << false;
        QTest::newRow("no expiry, years later")
            << start << QDate() << QDateTime(QDate(2099, 1, 1), QTime(0, 0)) << QDateTime() << false << false;
        QTest::newRow("no dates") << QDate() << QDate() << startDay << QDateTime() << false << false;
    }

    void dueRule()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, expire);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, next);
        QFETCH(bool, completed);
        QFETCH(bool, due);
        Survey survey;
        survey.start = start;
        survey.expire = expire;
        survey.nextReminderTime = next;
        survey.isCompleted = completed;
        QCOMPARE(survey.isDue(now), due);
    }

    void stateTextByteForByte()
    {
        const QLocale previous;
        // Another system language must not change what is stored.
        QLocale::setDefault(QLocale(QLocale::German));
        surveys::Controller_ scheduler(
            writeSurveys(surveyXml("b", "2026-03-01", "2026-03-31") +
                         surveyXml(QStringLiteral("umfrage-ä"), "2026-03-01", "2026-03-31")));
        scheduler.load();
        scheduler.setCompleted(QStringLiteral("b"));
        scheduler.setNextReminderTime(QStringLiteral("b"), QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)));
        const QByteArray bytes = scheduler.toByteArray();
        const QByteArray first = QByteArray("{b,Mon Mar 2 09:05:07 2026,1}").toBase64();
        const QByteArray second = QStringLiteral("{umfrage-ä,Sun Mar 1 00:00:00 2026,0}").toUtf8().toBase64();
        QCOMPARE(bytes, QByteArray(first + ',' + second).toBase64());

        surveys::Controller_ restarted(m_install->filePath(QStringLiteral("surveys.xml")));
        restarted.load();
        restarted.setCompleted(QStringLiteral("umfrage-ä"));
        restarted.fromByteArray(bytes);
        QCOMPARE(restarted.toByteArray(), bytes);
        // The non-ASCII id kept its state: it is not completed, as stored.
        QVERIFY(!restarted.surveys().value(QStringLiteral("umfrage-ä")).isCompleted);
        QCOMPARE(restarted.surveys().size(), 2);
        QLocale::setDefault(previous);
    }

    void malformedStatePiecesAreSkipped()
    {
        surveys::Controller_ scheduler(writeSurveys(QByteArray()));
        const QByteArray good = QByteArray("{k,Mon Mar 2 09:05:07 2026,1}").toBase64();
        const QByteArray bad = QByteArray("{only,two}").toBase64();
        scheduler.fromByteArray(QByteArray(bad + ',' + good + ",%%%").toBase64());
        QCOMPARE(scheduler.surveys().keys(), QStringList{"k"});
        QVERIFY(scheduler.surveys().value("k").isCompleted);
        // A record known only from the state has no dates and is never due.
        QVERIFY(!scheduler.surveys().value("k").isDue(QDateTime(QDate(2026, 3, 2), QTime(12, 0))));
    }

    void changedDatesResetTheReminderUnlessCompleted()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(
            writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31") + surveyXml("b", "2026-03-01", "2026-03-31")));
        scheduler.load();
        scheduler.setNextReminderTime("a", QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        scheduler.setCompleted("b");
        writeSurveys(surveyXml("a", "2026-03-10", "2026-04-30") + surveyXml("b", "2026-03-10", "2026-04-30"));
        scheduler.load();
        QCOMPARE(scheduler.surveys().value("a").nextReminderTime, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        QCOMPARE(scheduler.surveys().value("a").expire, QDate(2026, 4, 30));
        QVERIFY(scheduler.surveys().value("b").isCompleted);
        // "$user" becomes the user hash.
        QCOMPARE(scheduler.survey("a").url,
                 QStringLiteral("https://forms.example/a?u=") + core::Environment_::instance().userHash());
    }

    // With a location the first read is at once, and a later one waits on its executor: while the
    // executor is held, the surveys read last stay, and the new file's are merged once it answers.
    void reloadsWaitOnTheExecutor()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31")));
        scheduler.setLocation(core::Location::Settings);
        scheduler.load();
        QCOMPARE(scheduler.surveys().keys(), QStringList{"a"});

        QSemaphore held;
        core::run(core::Location::Settings, [&held]() { held.acquire(); });
        writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31") + surveyXml("b", "2026-03-01", "2026-03-31"));
        scheduler.load();
        QCoreApplication::processEvents();
        QCOMPARE(scheduler.surveys().keys(), QStringList{"a"});
        held.release();
        QTRY_COMPARE_WITH_TIMEOUT(scheduler.surveys().keys(), (QStringList{"a", "b"}), 60000);
        QVERIFY(core::waitInLoop(core::run(core::Location::Settings, []() {})));
    }

    void timerWaitsForTheStoredState()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31")));
        scheduler.load();
        QVERIFY(!scheduler.isActive());
        scheduler.fromByteArray(QByteArray());
        QVERIFY(scheduler.isActive());
        QCOMPARE(scheduler.interval(), 20000);
    }

    void offerThatReachesNobodyKeepsTheSchedulerGoing()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31")));
        scheduler.load();
        scheduler.fromByteArray(QByteArray());
        scheduler.onTimerTimeout();
        QVERIFY(!scheduler.isPrompting());
        QVERIFY(scheduler.isActive());
    }

    void severalDueInOneTick()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(
            writeSurveys(surveyXml("c", "2026-03-01", "2026-03-31") + surveyXml("a", "2026-03-01", "2026-03-31") +
                         surveyXml("later", "2026-03-05", "2026-03-31") + surveyXml("b", "2026-02-01", "2026-03-02")));
        scheduler.load();
        scheduler.fromByteArray(QByteArray());
        QStringList offered;
        connect(&scheduler, &surveys::Controller_::take, this, [&](const QString& id) {
            QVERIFY(scheduler.isPrompting());
            QVERIFY(!scheduler.isActive());
            offered << id;
            // As the dialog does when it closes.
            scheduler.endPrompting();
        });
        scheduler.onTimerTimeout();
        QCOMPARE(offered, (QStringList{"a", "b", "c"}));
        QVERIFY(scheduler.isActive());
    }

    // Written without a start, a survey is offered from the first tick; without an expiry, never.
    void surveyWithOnlyAnExpiryIsOffered()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys("<survey id=\"only-expire\" expire=\"2026-12-31\"/>"
                                                    "<survey id=\"only-start\" start=\"2026-03-01\"/>"));
        scheduler.load();
        scheduler.fromByteArray(QByteArray());
        QVERIFY(scheduler.isActive());
        QStringList offered;
        connect(&scheduler, &surveys::Controller_::take, this, [&](const QString& id) { offered << id; });
        scheduler.onTimerTimeout();
        QCOMPARE(offered, QStringList{"only-expire"});
    }

    void putOffSurveyIsOfferedAgainLater()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31")));
        scheduler.load();
        scheduler.fromByteArray(QByteArray());
        QStringList offered;
        connect(&scheduler, &surveys::Controller_::take, this, [&](const QString& id) {
            offered << id;
            scheduler.offerAgainAt(core::Clock::currentDateTime().addSecs(60));
        });
        scheduler.onTimerTimeout();
        QVERIFY(scheduler.isActive());
        clock.advanceSeconds(59);
        scheduler.onTimerTimeout();
        QCOMPARE(offered.size(), 1);
        clock.advanceSeconds(1);
        scheduler.onTimerTimeout();
        QCOMPARE(offered.size(), 2);
    }

    void pendingOfferStopsTheTicks()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        surveys::Controller_ scheduler(
            writeSurveys(surveyXml("a", "2026-03-01", "2026-03-31") + surveyXml("b", "2026-03-01", "2026-03-31")));
        scheduler.load();
        scheduler.fromByteArray(QByteArray());
        QStringList offered;
        connect(&scheduler, &surveys::Controller_::take, this, [&](const QString& id) { offered << id; });
        scheduler.onTimerTimeout();
        QCOMPARE(offered, QStringList{"a"});
        QVERIFY(scheduler.isPrompting());
        QVERIFY(!scheduler.isActive());
        // A reload while the offer is pending leaves the timer stopped.
        scheduler.load();
        QVERIFY(!scheduler.isActive());
    }

    void expireDayIsNotFuture()
    {
        support::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
        surveys::Controller_ scheduler(writeSurveys(surveyXml("a", "2024-03-01", "2024-03-31")));
        scheduler.fromByteArray(QByteArray());
        scheduler.load();
        QVERIFY(!scheduler.isActive());
    }
};

POSTURA_TEST_CORE_MAIN(TestSurveys)
#include "test_surveys.moc"
