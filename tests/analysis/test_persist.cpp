#include "analysis/Analysis.h"
#include "analysis/DailyFigures.h"
#include "analysis/Listener.h"
#include "core/Environment.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "support/FakeClock.h"
#include "support/FuseView.h"
#include "support/LogCapture.h"
#include "support/StandardErrorCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/analysis/Rows.h"
#include "support/data/Inspector.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

using analysis::Listener_;

namespace {
// A persist, and its end: it runs on a thread of its own.
void persisted(Listener_& listener)
{
    listener.persist();
    QTRY_VERIFY_WITH_TIMEOUT(!listener.isPersisting(), 30000);
}

} // namespace
using support::analysis::at;

namespace {
// The data file decides "today" by the system clock, so the fake clock runs on the real date.
QDate today()
{
    return QDate::currentDate();
}
QDate yesterday()
{
    return today().addDays(-1);
}
} // namespace

class TestPersist : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<support::TempInstall> m_install;
    QTemporaryDir m_dir;
    int m_counter = 0;
    QString m_path;

    // Rows straight from the file, one "a|b|c" line per row.
    QStringList rows(const QString& sql) { return support::data::inspectRows(m_path, sql); }

    // A file holding the rows as a previous run left them.
    void seed(const std::function<void(data::Database&)>& fill)
    {
        data::Database db(m_path);
        QVERIFY(db.open());
        fill(db);
        db.close();
    }

    static int listenerErrors(const support::LogCapture& capture)
    {
        return capture.rawLines().filter(QStringLiteral("[ERROR] analysis.Listener: ")).size();
    }

    static data::record::daily::Usage staleUsage(const QDate& date)
    {
        data::record::daily::Usage row;
        row.Date = date;
        row.Total = 1;
        return row;
    }

private slots:
    void initTestCase() { m_install = std::make_unique<support::TempInstall>(); }

    void init() { m_path = m_dir.filePath(QStringLiteral("file%1.ptad").arg(++m_counter)); }

    void rawRowsInOrder()
    {
        seed([](data::Database&) {});
        const qint64 commits = support::data::commitCount(m_path);
        support::FakeClock clock(QDateTime(today(), QTime(10, 0)));
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.settingChanged(313, 75, 80);
        listener.settingChanged(326, QString(), QStringLiteral("Ctrl+Alt+P"));
        listener.computerUse(1);
        clock.advanceSeconds(10);
        listener.deskUse(157, 1, 0, 1, 7100);
        listener.computerUse(2);
        clock.advanceSeconds(100);
        listener.computerUse(2);
        listener.deskUse(152, 1, 2, 2, 11000);
        clock.advanceSeconds(5);
        persisted(listener);

        const QString day = today().toString(Qt::ISODate);
        QCOMPARE(rows("SELECT time(DateStart), time(DateStop), DeskPosition FROM ComputerUse ORDER BY rowid"),
                 (QStringList{"10:00:00|10:00:10|1", "10:00:10|10:00:40|2", "10:01:50|10:01:50|2"}));
        QCOMPARE(rows("SELECT time(Timestamp), EventType, Controller, Method, Position, PositionHeight FROM DeskUse "
                      "ORDER BY rowid"),
                 (QStringList{"10:00:10|157|1|0|1|7100", "10:01:50|152|1|2|2|11000"}));
        QCOMPARE(rows("SELECT date(Timestamp), time(Timestamp), Setting, OldValue, NewValue FROM SettingChanges "
                      "ORDER BY rowid"),
                 (QStringList{day + "|10:00:00|313|75|80", day + "|10:00:00|326||Ctrl+Alt+P"}));
        QCOMPARE(rows("SELECT Id, Name, EMail, Token FROM UserInformation"),
                 QStringList{data::settings().UserId + "|" + core::Environment_::instance().userHash() + "||"});
        // 10 s sitting and 30 s standing with a sensing desk (its first row is at the first period's end).
        QCOMPARE(rows("SELECT Date, ExactSitting, ExactStanding, Total, Synchronized FROM DailyUsage"),
                 QStringList{day + "|10|30|40|0"});
        QCOMPARE(rows("SELECT Date, Prompts, ChangesVoluntary, ChangesHardware, Calories FROM DailyBreaks"),
                 QStringList{day + "|1|1|1|0"});
        // The raw rows and the day's figures reached the file in one transaction.
        QCOMPARE(support::data::commitCount(m_path), commits + 1);

        // Handed over: a second persist adds no raw rows.
        persisted(listener);
        QCOMPARE(rows("SELECT COUNT(*) FROM ComputerUse"), QStringList{"3"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DeskUse"), QStringList{"2"});
        QCOMPARE(rows("SELECT COUNT(*) FROM SettingChanges"), QStringList{"2"});
    }

    void userInformationKept()
    {
        seed([](data::Database& db) {
            data::record::UserInformation user{QStringLiteral("old-id"), QStringLiteral("Jane"),
                                               QStringLiteral("jane@example.org"), QStringLiteral("token-1")};
            db.insertUserInformation(user);
        });
        Listener_ listener(m_path);
        analysis::initialize(listener);
        persisted(listener);
        QCOMPARE(rows("SELECT Id, Name, EMail, Token FROM UserInformation"),
                 QStringList{data::settings().UserId + "|Jane|jane@example.org|token-1"});
    }

    void onlyTodayAndDaysWithoutFiguresRecomputed()
    {
        const QDate threeDaysAgo = today().addDays(-3);
        const QDate twoDaysAgo = today().addDays(-2);
        seed([&](data::Database& db) {
            for (const QDate& date : {threeDaysAgo, twoDaysAgo, today()})
                db.insertComputerUse(support::analysis::computerUse(at(date, "09:00"), at(date, "09:01"), 1));
            db.insertDailyUsage(staleUsage(threeDaysAgo));
            db.insertDailyUsage(staleUsage(today()));
            // A file whose figures this version made from every row it holds.
            db.markFiguresMade();
        });
        support::FakeClock clock(QDateTime(today(), QTime(12, 0)));
        Listener_ listener(m_path);
        analysis::initialize(listener);
        persisted(listener);
        QCOMPARE(rows("SELECT Date, Total FROM DailyUsage ORDER BY Date"),
                 (QStringList{threeDaysAgo.toString(Qt::ISODate) + "|1", twoDaysAgo.toString(Qt::ISODate) + "|60",
                              today().toString(Qt::ISODate) + "|60"}));
        QCOMPARE(rows("SELECT Date FROM DailyBreaks ORDER BY Date"),
                 (QStringList{twoDaysAgo.toString(Qt::ISODate), today().toString(Qt::ISODate)}));
    }

    void rowsFromBeforeMidnightReachTheirDay()
    {
        // Yesterday got its figures at 23:55; the last minutes arrive with the first persist of today.
        seed([](data::Database& db) {
            db.insertComputerUse(support::analysis::computerUse(at(yesterday(), "23:00"), at(yesterday(), "23:50"), 1));
            db.insertDailyUsage(staleUsage(yesterday()));
        });
        support::FakeClock clock(QDateTime(yesterday(), QTime(23, 58)));
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.computerUse(1);
        clock.advanceSeconds(20);
        listener.computerUse(1);
        listener.deskUse(100, 101, 0, 0, 0);
        clock.set(QDateTime(today(), QTime(0, 1)));
        persisted(listener);

        QCOMPARE(rows("SELECT time(DateStart), time(DateStop) FROM ComputerUse ORDER BY rowid"),
                 (QStringList{"23:00:00|23:50:00", "23:58:00|23:58:50"}));
        QCOMPARE(rows("SELECT Date, ManualSitting, Total FROM DailyUsage"),
                 QStringList{yesterday().toString(Qt::ISODate) + "|3050|3050"});
        QCOMPARE(rows("SELECT Date, QuitCount FROM DailyBreaks"),
                 QStringList{yesterday().toString(Qt::ISODate) + "|1"});
    }

    // Figures older than their rows, as a run that ended between the two left them (a kill right
    // after a push took in another computer's rows, or an earlier version's persist of late rows):
    // healed at the start, each such day made from its rows. A day sent with the figures it still
    // has stays sent; a day whose figures change goes to the server again.
    void staleFiguresHealedAtTheStart_data()
    {
        QTest::addColumn<bool>("noted");
        QTest::newRow("file of an earlier version") << false;
        QTest::newRow("rows taken in after the figures") << true;
    }
    void staleFiguresHealedAtTheStart()
    {
        QFETCH(bool, noted);
        const QDate threeDaysAgo = today().addDays(-3);
        support::FakeClock clock(QDateTime(today(), QTime(12, 0)));
        const auto sentUsage = [](const QDate& date, unsigned int seconds) {
            data::record::daily::Usage row;
            row.Date = date;
            row.ManualSitting = seconds;
            row.TotalSitting = seconds;
            row.Total = seconds;
            row.Synchronized = true;
            return row;
        };
        const auto sentBreaks = [](const QDate& date) {
            data::record::daily::Breaks row;
            row.Date = date;
            row.Synchronized = true;
            return row;
        };
        seed([&](data::Database& db) {
            db.transaction();
            db.insertComputerUse(
                support::analysis::computerUse(at(threeDaysAgo, "09:00"), at(threeDaysAgo, "09:10"), 1));
            db.insertComputerUse(support::analysis::computerUse(at(yesterday(), "09:00"), at(yesterday(), "09:10"), 1));
            for (const QDate& date : {threeDaysAgo, yesterday()}) {
                db.insertDailyUsage(sentUsage(date, 600));
                db.insertDailyBreaks(sentBreaks(date));
            }
            if (noted)
                db.markFiguresMade();
            // Another computer's hour of yesterday, committed without its figures.
            db.insertComputerUse(support::analysis::computerUse(at(yesterday(), "13:00"), at(yesterday(), "14:00"), 1));
            db.commit();
        });
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.healDailyFigures();
        const QString figures = QStringLiteral(
            "SELECT u.Date, u.Total, u.Synchronized, b.Synchronized FROM DailyUsage u JOIN DailyBreaks b "
            "ON b.Date = u.Date ORDER BY u.Date");
        const QStringList healed{threeDaysAgo.toString(Qt::ISODate) + "|600|1|1",
                                 yesterday().toString(Qt::ISODate) + "|4200|0|0"};
        QTRY_COMPARE_WITH_TIMEOUT(rows(figures), healed, 30000);
        // Healed once: the next start finds nothing to make again.
        const qint64 commits = support::data::commitCount(m_path);
        listener.healDailyFigures();
        QTRY_VERIFY_WITH_TIMEOUT(support::data::commitCount(m_path) > commits, 30000);
        QCOMPARE(rows(figures), healed);
    }

    // Rows committed by someone else (a push that takes in another computer's rows) get their
    // figures inside that writer's transaction: they are committed, or rolled back, with its rows.
    void figuresMadeInTheCallersTransaction_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void figuresMadeInTheCallersTransaction()
    {
        QFETCH(bool, committed);
        support::FakeClock clock(QDateTime(today(), QTime(12, 0)));
        seed([](data::Database& db) {
            db.insertComputerUse(support::analysis::computerUse(at(yesterday(), "09:00"), at(yesterday(), "09:10"), 1));
            QVERIFY(db.transaction());
            QVERIFY(analysis::remakeDailyFigures(db, {}));
            QVERIFY(db.commit());
        });
        QCOMPARE(rows("SELECT Total FROM DailyUsage"), QStringList{"600"});
        {
            data::Database db(m_path);
            QVERIFY(db.open());
            QVERIFY(db.transaction());
            QVERIFY(db.insertComputerUse(
                support::analysis::computerUse(at(yesterday(), "13:00"), at(yesterday(), "14:00"), 1)));
            QVERIFY(analysis::remakeDailyFigures(db, {yesterday()}));
            QVERIFY(committed ? db.commit() : db.rollback());
        }
        QCOMPARE(rows("SELECT Total FROM DailyUsage"), QStringList{committed ? "4200" : "600"});
        QCOMPARE(rows("SELECT COUNT(*) FROM ComputerUse"), QStringList{committed ? "2" : "1"});
    }

    // Steady input with persists in between: a persist does not end the user's activity, so the
    // day records as much as without any persist.
    void persistsLoseNoTimeOfSteadyInput_data()
    {
        QTest::addColumn<int>("persistEverySeconds");
        QTest::newRow("no persist until the end") << 0;
        QTest::newRow("a persist every 60 s, with an input") << 60;
        QTest::newRow("a persist every 50 s, between inputs") << 50;
        QTest::newRow("a persist every second") << 1;
    }
    void persistsLoseNoTimeOfSteadyInput()
    {
        QFETCH(int, persistEverySeconds);
        support::FakeClock clock(QDateTime(today(), QTime(9, 0)));
        Listener_ listener(m_path);
        analysis::initialize(listener);
        for (int second = 0; second <= 240; ++second) {
            if (second % 20 == 0)
                listener.computerUse(1);
            if (persistEverySeconds > 0 && second > 0 && second % persistEverySeconds == 0)
                persisted(listener);
            clock.advanceSeconds(1);
        }
        clock.advanceSeconds(4);
        persisted(listener);
        QCOMPARE(rows("SELECT Date, Total FROM DailyUsage"), QStringList{today().toString(Qt::ISODate) + "|240"});
        QCOMPARE(rows("SELECT SUM(strftime('%s', DateStop) - strftime('%s', DateStart)) FROM ComputerUse"),
                 QStringList{"240"});
    }

    void deskEventsAloneMakeNoDay()
    {
        support::FakeClock clock(QDateTime(yesterday(), QTime(23, 59)));
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.deskUse(101, 1, 0, 0, 0);
        clock.set(QDateTime(today(), QTime(8, 0)));
        listener.deskUse(110, 1, 0, 0, 0);
        persisted(listener);
        QCOMPARE(rows("SELECT COUNT(*) FROM DeskUse"), QStringList{"2"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DailyUsage"), QStringList{"0"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DailyBreaks"), QStringList{"0"});
    }

    void eventLoopDuringPersist()
    {
        // Two days to recompute: the event loop runs between them. Whatever runs there may add
        // events, persist or close the shared connection; none of it loses or doubles rows.
        seed([](data::Database& db) {
            db.insertComputerUse(support::analysis::computerUse(at(yesterday(), "09:00"), at(yesterday(), "09:01"), 1));
        });
        const qint64 commits = support::data::commitCount(m_path);
        support::FakeClock clock(QDateTime(today(), QTime(9, 0)));
        support::LogCapture capture;
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.computerUse(2);
        clock.advanceSeconds(20);
        listener.computerUse(2);
        bool ran = false;
        QTimer::singleShot(0, &listener, [&] {
            ran = true;
            listener.deskUse(153, 1, 0, 2, 11000);
            // A persist from there (a timer, a quit) leaves the new row to the next one.
            persisted(listener);
            data::Database other(m_path);
            other.open();
            other.close();
        });
        persisted(listener);
        QVERIFY(ran);
        QCOMPARE(rows("SELECT Date, Total FROM DailyUsage ORDER BY Date"),
                 (QStringList{yesterday().toString(Qt::ISODate) + "|60", today().toString(Qt::ISODate) + "|20"}));
        QCOMPARE(rows("SELECT COUNT(*) FROM ComputerUse"), QStringList{"2"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DeskUse"), QStringList{"0"});
        // The rows and both days' figures in one commit, away from the event loop.
        QCOMPARE(support::data::commitCount(m_path), commits + 1);
        QVERIFY(capture.messages().filter(QStringLiteral("ERROR")).isEmpty());

        persisted(listener);
        QCOMPARE(rows("SELECT EventType FROM DeskUse"), QStringList{"153"});
    }

    void rowsKeptWhileAnotherProgramHoldsALock_data()
    {
        QTest::addColumn<QString>("begin");
        // Reads still work under a write lock; an exclusive lock (another program committing)
        // makes every statement wait.
        QTest::newRow("write lock") << QStringLiteral("BEGIN IMMEDIATE");
        QTest::newRow("exclusive lock") << QStringLiteral("BEGIN EXCLUSIVE");
    }
    void rowsKeptWhileAnotherProgramHoldsALock()
    {
        QFETCH(QString, begin);
        seed([](data::Database&) {});
        support::FakeClock clock(QDateTime(today(), QTime(9, 0)));
        support::LogCapture capture;
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.computerUse(1);
        clock.advanceSeconds(30);
        listener.computerUse(1);
        listener.deskUse(157, 1, 0, 1, 7100);
        listener.settingChanged(313, 75, 80);

        QSignalSpy told(&listener, SIGNAL(usageNotSaved(QString)));
        QSqlQuery other(support::data::inspector(m_path));
        QVERIFY(other.exec(begin));
        // Twice while locked: the rows wait, the GUI thread is not held for seconds, and the
        // failure is reported once; a lock may pass, so the user is not told yet.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QElapsedTimer stall;
            stall.start();
            persisted(listener);
            QVERIFY2(stall.elapsed() < 2000, qPrintable(QString::number(stall.elapsed())));
        }
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(told.count(), 0);
        QCOMPARE(rows("SELECT COUNT(*) FROM DeskUse"), QStringList{"0"});
        QCOMPARE(listenerErrors(capture), 1);
        // Held, as SQLite said: neither damaged nor anything else.
        QCOMPARE(capture.messages().filter(QStringLiteral("(Another program is using the file.); ")).size(), 1);

        persisted(listener);
        QCOMPARE(rows("SELECT time(DateStart), time(DateStop) FROM ComputerUse"), QStringList{"09:00:00|09:00:30"});
        QCOMPARE(rows("SELECT EventType FROM DeskUse"), QStringList{"157"});
        QCOMPARE(rows("SELECT Setting FROM SettingChanges"), QStringList{"313"});
        QCOMPARE(rows("SELECT Date, Total FROM DailyUsage"), QStringList{today().toString(Qt::ISODate) + "|30"});
        // Written once: a later persist adds nothing.
        persisted(listener);
        QCOMPARE(rows("SELECT COUNT(*) FROM DeskUse"), QStringList{"1"});
        QCOMPARE(rows("SELECT COUNT(*) FROM ComputerUse"), QStringList{"1"});

        // A new failing period is reported again.
        listener.deskUse(153, 1, 0, 2, 11000);
        QVERIFY(other.exec(begin));
        persisted(listener);
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(listenerErrors(capture), 2);
        persisted(listener);
        QCOMPARE(rows("SELECT EventType FROM DeskUse ORDER BY rowid"), (QStringList{"157", "153"}));
    }

    void fileThatCannotBeOpenedKeepsTheRows()
    {
        const QString missing = m_dir.filePath(QStringLiteral("no-such-folder/file.ptad"));
        Listener_ listener(missing);
        analysis::initialize(listener);
        listener.deskUse(110, 1, 0, 0, 0);
        persisted(listener);
        QVERIFY(!QFile::exists(missing));
        QVERIFY(QDir().mkpath(QFileInfo(missing).path()));
        persisted(listener);
        QCOMPARE(support::data::inspectRows(missing, QStringLiteral("SELECT EventType FROM DeskUse")),
                 QStringList{"110"});
        support::data::closeInspector(missing);
    }

    // A persist that fails for anything but another program's lock: the user is told at once, and
    // once, however many persists fail after it, and told again only after it has worked meanwhile.
    // The reason goes to standard error when the log cannot take it.
    void failingIsToldAtOnceAndOnce_data()
    {
        QTest::addColumn<bool>("logWritable");
        QTest::newRow("log written") << true;
        QTest::newRow("log cannot be written") << false;
    }
    void failingIsToldAtOnceAndOnce()
    {
        QFETCH(bool, logWritable);
        support::FakeClock clock(QDateTime(today(), QTime(9, 0)));
        support::LogCapture capture;
        if (!logWritable)
            QVERIFY(QDir().mkpath(capture.logFilePath()));
        const QString folder = m_dir.filePath(QStringLiteral("away%1").arg(m_counter));
        const QString path = folder + QStringLiteral("/file.ptad");
        Listener_ listener(path);
        analysis::initialize(listener);
        QSignalSpy told(&listener, SIGNAL(usageNotSaved(QString)));
        QVERIFY(told.isValid());
        support::StandardErrorCapture standardError;

        listener.deskUse(110, 1, 0, 0, 0);
        persisted(listener);
        QCOMPARE(told.count(), 1);
        clock.advanceSeconds(listener.persistInterval() - 1);
        persisted(listener);
        clock.advanceSeconds(1);
        persisted(listener);
        QCOMPARE(told.count(), 1);
        const QString reason = QStringLiteral("The folder %1 does not exist.").arg(folder);
        QCOMPARE(told.at(0).at(0).toString(), reason);
        clock.advanceSeconds(listener.persistInterval());
        persisted(listener);
        QCOMPARE(told.count(), 1);
        const QString line = QStringLiteral("postura: The usage data could not be written to %1 (%2); 1 rows are kept "
                                            "and written at the next persist.\n")
                                 .arg(path, reason);
        // The logger says once, in a line of its own, that it cannot write its file.
        QStringList lines = QString::fromLocal8Bit(standardError.text()).split(QLatin1Char('\n'));
        const QStringList logger = lines.filter(QRegularExpression(QStringLiteral("^postura: the log file ")));
        QCOMPARE(logger.size(), logWritable ? 0 : 1);
        for (const QString& own : logger)
            lines.removeOne(own);
        QCOMPARE(lines.join(QLatin1Char('\n')), logWritable ? QString() : line);

        QVERIFY(QDir().mkpath(folder));
        persisted(listener);
        QCOMPARE(support::data::inspectRows(path, QStringLiteral("SELECT EventType FROM DeskUse")), QStringList{"110"});
        support::data::closeInspector(path);
        QVERIFY(QDir(folder).removeRecursively());
        persisted(listener);
        QCOMPARE(told.count(), 2);
        clock.advanceSeconds(listener.persistInterval());
        persisted(listener);
        QCOMPARE(told.count(), 2);
    }

    void timerPersists()
    {
        Listener_ listener(m_path);
        analysis::initialize(listener);
        listener.deskUse(110, 1, 0, 0, 0);
        auto* timer = listener.findChild<QTimer*>(QStringLiteral("persistTimer"));
        QVERIFY(timer && timer->isActive() && !timer->isSingleShot());
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QTRY_VERIFY_WITH_TIMEOUT(!listener.isPersisting(), 30000);
        QCOMPARE(rows("SELECT EventType FROM DeskUse"), QStringList{"110"});
    }

    // The data file's folder on a share that stops answering: the event loop runs on while a
    // persist waits for it, the rows stay in memory and are written once it answers; a quit while
    // it hangs ends within its bound and says which rows are lost.
    void hangingFolderHoldsUpNoPersist_data()
    {
        QTest::addColumn<bool>("quitWhileStopped");
        QTest::newRow("continued") << false;
        QTest::newRow("quit while stopped") << true;
    }

    void hangingFolderHoldsUpNoPersist()
    {
        QFETCH(bool, quitWhileStopped);
        const QString source = m_dir.filePath(QStringLiteral("share-source%1").arg(m_counter));
        const QString view = m_dir.filePath(QStringLiteral("share%1").arg(m_counter));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(view));
        support::FuseView share(source, view);
        if (!share.failure().isEmpty())
            QSKIP(qPrintable(share.failure()));
        const QString path = view + QStringLiteral("/data.ptad");
        Listener_ listener(path);
        analysis::initialize(listener);
        listener.deskUse(110, 1, 0, 0, 0);
        persisted(listener);

        listener.deskUse(111, 1, 0, 0, 0);
        share.stop();
        // A persist that waited on this thread would hold up this timer until the watchdog below
        // lets the share answer.
        bool ranWhileStopped = false;
        QTimer::singleShot(0, [&] { ranWhileStopped = share.isStopped(); });
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 600 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            share.resume();
        });
        const auto joined = qScopeGuard([&] {
            done = true;
            watchdog.join();
        });
        support::LogCapture log;
        QSignalSpy told(&listener, SIGNAL(usageNotSaved(QString)));
        listener.persist();
        QTRY_VERIFY_WITH_TIMEOUT(ranWhileStopped || !share.isStopped(), 120000);
        QVERIFY(ranWhileStopped);
        QVERIFY(listener.isPersisting());
        // The user hears of it while the write is held, once, however many persists wait behind it.
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() || !share.isStopped(), 120000);
        QVERIFY(share.isStopped());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toString(), QStringLiteral("The folder of the data file does not answer."));
        listener.deskUse(112, 1, 0, 0, 0);
        listener.persist();
        QCOMPARE(told.size(), 1);

        if (quitWhileStopped) {
            listener.persistAtQuit();
            QVERIFY(share.isStopped());
            QVERIFY2(!log.messages().filter(QStringLiteral("rows are lost.")).isEmpty(),
                     qPrintable(log.messages().join('\n')));
            return;
        }
        share.resume();
        QTRY_VERIFY_WITH_TIMEOUT(!listener.isPersisting(), 120000);
        persisted(listener);
        QCOMPARE(support::data::inspectRows(path, QStringLiteral("SELECT EventType FROM DeskUse ORDER BY rowid")),
                 (QStringList{"110", "111", "112"}));
        QCOMPARE(told.size(), 1);
        support::data::closeInspector(path);
    }

    void hasSettingsChanges()
    {
        Listener_ listener(m_path);
        analysis::initialize(listener);
        QVERIFY(!listener.hasSettingsChanges());
        listener.settingChanged(308, 1, 2);
        QVERIFY(!listener.hasSettingsChanges());
        persisted(listener);
        QVERIFY(listener.hasSettingsChanges());
        // The answer is read from the file: a listener that collected nothing gives it too.
        Listener_ later(m_path);
        QVERIFY(later.hasSettingsChanges());
        QVERIFY(!Listener_(m_dir.filePath(QStringLiteral("no-such-folder/file.ptad"))).hasSettingsChanges());
    }
};

POSTURA_TEST_CORE_MAIN(TestPersist)
#include "test_persist.moc"
