/*
 * Exercises data::Database, the SQLite data file of usage records, using files in a temporary
 * folder. The tests cover creation and version upgrade, file permissions, locks held by other
 * connections, damage checks, and the insert and select methods for each kind of record. Many
 * tests look at the file through inspector(path), a second connection from the support code:
 * inspect and inspectRows show the stored text, add triggers that refuse writes, or hold locks,
 * and closeInspector ends that connection. The helper functions build record rows with fixed side
 * values, so each test sets only what it checks. m_log is made fresh in init, and errors() keeps
 * only its [ERROR] lines, so a test can count how often a failure is reported.
 */
#include "core/Environment.h"
#include "core/Resources.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

using data::Database;
using support::data::closeInspector;
using support::data::inspector;
using support::data::inspectRows;
using support::data::readFile;
using support::data::writeFile;
namespace record = data::record;

namespace {
// Dates relative to today; a negative count looks forward, so daysAgo(-1) is tomorrow.
QDate daysAgo(int days)
{
    return QDate::currentDate().addDays(-days);
}

// Sitting is fixed at 60, so a test can see that a column it did not vary comes back intact.
record::daily::Usage usage(const QDate& date, unsigned int total, bool synchronized = false)
{
    record::daily::Usage row;
    row.Date = date;
    row.Sitting = 60;
    row.Total = total;
    row.Synchronized = synchronized;
    return row;
}

// ChangesAvgPerHour is fixed at 1.5 for the same reason as Sitting in usage.
record::daily::Breaks breaks(const QDate& date, unsigned int total, bool synchronized = false)
{
    record::daily::Breaks row;
    row.Date = date;
    row.ChangesTotal = total;
    row.ChangesAvgPerHour = 1.5;
    row.Synchronized = synchronized;
    return row;
}

// The stop time is the start plus the given seconds; for example, 60 gives a one-minute span
// ending at start + 1 min.
record::ComputerUse computerUse(const QDateTime& start, int seconds, unsigned int position = 1)
{
    record::ComputerUse row;
    row.DateStart = start;
    row.DateStop = start.addSecs(seconds);
    row.DeskPosition = position;
    return row;
}

// The old and new values are QVariants, so one helper can store numbers, booleans and text alike.
record::SettingChange settingChange(const QDateTime& at, unsigned int setting, const QVariant& from, const QVariant& to)
{
    record::SettingChange row;
    row.Timestamp = at;
    row.Setting = setting;
    row.OldValue = from;
    row.NewValue = to;
    return row;
}

} // namespace

// Test class run by QtTest: init makes a new log capture before each test, and cleanup drops it
// afterwards.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    // Holds every data file; freshPath only names a file inside it and never creates it.
    QTemporaryDir m_dir;
    int m_counter = 0;
    // Held through a pointer so that each test gets a new, empty capture that is destroyed when
    // the test ends.
    std::unique_ptr<support::LogCapture> m_log;

    // Gives "file1.ptad", "file2.ptad", and so on. A name is never reused within a run, so each
    // test starts with no file at its path.
    QString freshPath() { return m_dir.filePath(QStringLiteral("file%1.ptad").arg(++m_counter)); }

    // Runs one statement on the inspector connection and fails the test with the driver's error
    // text if it is refused. The connection stays open until closeInspector.
    void inspect(const QString& path, const QString& sql)
    {
        QSqlQuery query(inspector(path));
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }

    // Returns null when open fails, so callers check the pointer with QVERIFY before using it.
    std::unique_ptr<Database> openFresh()
    {
        auto db = std::make_unique<Database>(freshPath());
        if (!db->open())
            return nullptr;
        return db;
    }

    // Reads the raw lines, because that is where the [ERROR] level marker appears.
    QStringList errors() const
    {
        QStringList result;
        for (const QString& line : m_log->rawLines()) {
            if (line.contains(QLatin1String("[ERROR]")))
                result << line;
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // Runs once, before any test opens a data file.
        core::Resources_::instance().initialize();
        QVERIFY(m_dir.isValid());
    }

    void init() { m_log = std::make_unique<support::LogCapture>(); }
    void cleanup() { m_log.reset(); }

    // Every reader opens the file anew (the statistics each minute, each persist): why it cannot be
    // opened is said once, and again only once it has opened meanwhile.
    void aFileThatCannotBeOpenedIsSaidOnce()
    {
        const QString path = freshPath();
        // A folder at the file's path makes every open fail.
        QVERIFY(QDir().mkpath(path));
        for (int open = 0; open < 3; ++open)
            QVERIFY(!Database(path).open());
        // Three failed opens, but only one error line.
        QCOMPARE(errors().size(), 1);
        QVERIFY2(errors().first().contains(path), qPrintable(errors().first()));
        QVERIFY(QDir(path).removeRecursively());
        // A successful open in between clears that state, so the next failure is reported again.
        QVERIFY(Database(path).open());
        Database(path).close();
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        // The folder is back, and two more failed opens add exactly one line, bringing the total
        // to 2.
        QVERIFY(!Database(path).open());
        QVERIFY(!Database(path).open());
        QCOMPARE(errors().size(), 2);
        QVERIFY(QDir(path).removeRecursively());
    }

    // A new file gets user_version 1, seven tables and six named indexes. The condition sql IS NOT
    // NULL leaves out the indexes SQLite makes on its own for UNIQUE constraints.
    void newFileHasTheSchemaOfVersionOne()
    {
        const QString path = freshPath();
        {
            // The scope closes the handle before the inspector reads the file.
            Database db(path);
            QVERIFY(db.open());
            QCOMPARE(db.selectVersion(), 1U);
        }
        QCOMPARE(inspectRows(path, "PRAGMA user_version"), QStringList{"1"});
        QCOMPARE(inspectRows(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                 (QStringList{"ComputerUse", "DailyBreaks", "DailyUsage", "DeskUse", "SettingChanges", "SynchronizeLog",
                              "UserInformation"}));
        QCOMPARE(
            inspectRows(path, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
            (QStringList{"Index_ComputerUse_DateStartDateStop", "Index_DailyBreaks_Date", "Index_DailyUsage_Date",
                         "Index_DeskUse_Timestamp", "Index_SettingsChanges_Timestamp", "Index_SynchronizeLog_Date"}));
        QCOMPARE(inspectRows(path, "SELECT name FROM pragma_table_info('UserInformation')"),
                 (QStringList{"Id", "Name", "EMail", "Token"}));
        // Only the column counts are checked for the two daily tables.
        QCOMPARE(inspectRows(path, "SELECT name FROM pragma_table_info('DailyUsage')").size(), 19);
        QCOMPARE(inspectRows(path, "SELECT name FROM pragma_table_info('DailyBreaks')").size(), 20);
        closeInspector(path);

        // A single open both creates the file and upgrades it to version 1, and each step writes
        // its own line.
        const QStringList lines = m_log->messages();
        QVERIFY(lines.contains("data.Database: Entering open."));
        QVERIFY(lines.contains("data.Database: Leaving open."));
        QVERIFY(lines.contains("data.Database: Creating new data file at " + path + "."));
        QVERIFY(lines.contains("data.Database: Upgrading data file " + path + " to version 1."));
        QVERIFY(errors().isEmpty());
    }

    // Version 0 is a file made by create() alone, which open then upgrades. Version 1 is left
    // unchanged. A file that reports version 2 is opened without being upgraded or lowered.
    void openUpgradesOnlyOlderFiles_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("upgraded");
        QTest::addColumn<int>("after");
        QTest::newRow("version 0 from the creation script alone") << 0 << true << 1;
        QTest::newRow("current version") << 1 << false << 1;
        QTest::newRow("newer version is left alone") << 2 << false << 2;
    }

    void openUpgradesOnlyOlderFiles()
    {
        QFETCH(int, version);
        QFETCH(bool, upgraded);
        QFETCH(int, after);
        const QString path = freshPath();
        {
            Database db(path);
            // create() makes only the version-0 file, while open() creates the file and upgrades
            // it.
            if (version == 0) {
                QVERIFY(db.create());
            } else {
                QVERIFY(db.open());
                db.close();
            }
        }
        if (version == 2) {
            // Setting version 2 through the inspector stands in for a file written by a newer
            // build.
            inspect(path, "PRAGMA user_version = 2");
            closeInspector(path);
        }
        // Clears the log so that only the second open's lines are checked.
        m_log->clear();

        Database db(path);
        QVERIFY(db.open());
        QCOMPARE(db.selectVersion(), unsigned(after));
        QCOMPARE(m_log->contains("data.Database: Upgrading data file " + path + " to version 1."), upgraded);
        // The second open must find the file that already exists, not create one.
        QVERIFY(!m_log->messages().join('\n').contains("Creating new data file"));
    }

    // The file holds the account token; the process umask must not make it readable by others.
    void createdFileIsPrivate()
    {
        // With umask 0022, group and others would get read access. The file must end up readable
        // and writable by its owner only, which is mode 0600.
        const QString path = freshPath();
        const mode_t previous = ::umask(0022);
        {
            Database db(path);
            QVERIFY(db.open());
            QVERIFY(db.insertUserInformation({QString(), QString(), QString(), QStringLiteral("secret")}));
        }
        ::umask(previous);
        QCOMPARE(QFile::permissions(path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // create() refuses to run once the file exists.
    void createRefusesAnExistingFile()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        QVERIFY(!db.create());
    }

    // A zero-byte file is treated like no file: open builds the version-1 schema in it without any
    // error.
    void emptyFileCountsAsAbsent()
    {
        const QString path = freshPath();
        QVERIFY(writeFile(path, QByteArray()));
        Database db(path);
        QVERIFY(db.open());
        QCOMPARE(db.selectVersion(), 1U);
        QVERIFY(db.hasSettingsChanges() == false);
        QVERIFY(errors().isEmpty());
    }

    // A creation that fails leaves nothing under the real name (an empty file there stays empty),
    // and the next open makes the file.
    void failedCreationLeavesNoFile_data()
    {
        QTest::addColumn<bool>("emptyFileThere");
        QTest::newRow("no file") << false;
        QTest::newRow("an empty file") << true;
    }
    void failedCreationLeavesNoFile()
    {
        // Runs once with no file at the path, and once with a zero-byte file already there.
        QFETCH(bool, emptyFileThere);
        const QString path = freshPath();
        if (emptyFileThere)
            QVERIFY(writeFile(path, QByteArray()));
        // A folder under the name the file is made under cannot be replaced by it.
        const QString obstacle = path + Database::kCreationSuffix;
        // The obstacle folder has a folder inside it, so it is not empty.
        QVERIFY(QDir().mkpath(obstacle + QStringLiteral("/inside")));
        {
            Database db(path);
            QVERIFY(!db.open());
            QVERIFY(!errors().isEmpty());
            // QFileInfo reports size 0 both for a missing file and for the empty file, so the
            // second row checks that the empty file stayed empty.
            QCOMPARE(QFileInfo(path).size(), 0);
            QCOMPARE(QFileInfo::exists(path), emptyFileThere);
        }
        QVERIFY(QDir(obstacle).removeRecursively());

        // Once the obstacle is gone, a new handle creates the file and reaches version 1.
        Database again(path);
        QVERIFY(again.open());
        QCOMPARE(again.selectVersion(), 1U);
    }

    // What a creation killed part way left under the other name is not taken for the file.
    void leftOverOfAKilledCreationIsMadeAgain()
    {
        const QString path = freshPath();
        // Leaves a file under the creation name, starting with SQLite's 16-byte header text
        // followed by filler, plus a journal beside it. Open must build a new, sound file rather
        // than take these over, and both leftovers must be gone afterwards.
        QVERIFY(writeFile(path + Database::kCreationSuffix, QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x')));
        QVERIFY(writeFile(path + Database::kCreationSuffix + QStringLiteral("-journal"), QByteArray(512, '\0')));
        Database db(path);
        QVERIFY(db.open());
        QVERIFY(db.integrityCheck());
        QCOMPARE(db.selectVersion(), 1U);
        QVERIFY(!QFile::exists(path + Database::kCreationSuffix));
        QVERIFY(!QFile::exists(path + Database::kCreationSuffix + QStringLiteral("-journal")));
    }

    // create() makes a version-0 file, and a clashing table then breaks the upgrade. Nothing of
    // the upgrade may stay: user_version remains 0, SynchronizeLog is not created, and
    // UserInformation keeps its 3 columns instead of the 4 it has in version 1.
    void failedUpgradeKeepsTheOldVersion()
    {
        const QString path = freshPath();
        {
            Database db(path);
            QVERIFY(db.create());
        }
        // A table of that name already there makes the upgrade's first statement fail.
        inspect(path, "CREATE TABLE DailyUsage (Date TEXT)");
        closeInspector(path);

        Database db(path);
        QVERIFY(!db.open());
        // The failed upgrade is reported in exactly one error line.
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().contains("table `DailyUsage` already exists"));
        QCOMPARE(inspectRows(path, "PRAGMA user_version"), QStringList{"0"});
        QCOMPARE(inspectRows(path, "SELECT count(*) FROM sqlite_master WHERE name = 'SynchronizeLog'"),
                 QStringList{"0"});
        QCOMPARE(inspectRows(path, "SELECT count(*) FROM pragma_table_info('UserInformation')"), QStringList{"3"});
        closeInspector(path);
    }

    void integrityCheckOfAHealthyFile()
    {
        auto db = openFresh();
        QVERIFY(db);
        QVERIFY(db->integrityCheck());
    }

    // Writes 50 rows one minute apart, so the row stored ten minutes after the first sits among
    // many others. Changing the character at offset 3 of that row's timestamp text makes the table
    // and its index disagree.
    void integrityCheckReportsADamagedFile()
    {
        const QString path = freshPath();
        {
            Database db(path);
            QVERIFY(db.open());
            const QDateTime start(QDate(2026, 3, 2), QTime(8, 0));
            for (int i = 0; i < 50; ++i)
                QVERIFY(db.insertComputerUse(computerUse(start.addSecs(60 * i), 30)));
        }
        // One character of a stored row changed behind SQLite's back: table and index disagree.
        QByteArray bytes = readFile(path);
        const int at = bytes.indexOf("2026-03-02T08:10:00.000");
        QVERIFY(at > 0);
        bytes[at + 3] = '7';
        QVERIFY(writeFile(path, bytes));
        // Clears the log so that only the integrity check's line is counted.
        m_log->clear();

        Database db(path);
        QVERIFY(db.open());
        // The open succeeds, yet the check fails and writes one error line.
        QVERIFY(!db.integrityCheck());
        const QStringList lines = errors();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("data.Database: User file integrity check fail: "), qPrintable(lines.first()));
    }

    void garbageFileIsRefusedAndKept()
    {
        const QString path = freshPath();
        // 25 characters repeated 200 times gives a 5000-byte file with no SQLite header.
        const QByteArray garbage = QByteArray("This is not a data file.\n").repeated(200);
        QVERIFY(writeFile(path, garbage));

        Database db(path);
        QVERIFY(!db.open());
        QVERIFY(!db.integrityCheck());
        QVERIFY(errors().join('\n').contains("file is not a database"));
        // After the refused open, inserts fail as well.
        QVERIFY(!db.insertComputerUse(computerUse(QDateTime::currentDateTime(), 5)));
        db.close();
        // Close leaves the file's bytes exactly as they were: the file is neither replaced nor
        // rewritten.
        QCOMPARE(readFile(path), garbage);
    }

    // Handles are opened on the GUI thread: another program's lock is waited for no longer than a
    // persist waits (200 ms), whatever wait an earlier handle on the shared connection set.
    void lockIsWaitedForBriefly()
    {
        const QString path = freshPath();
        {
            // The first handle sets a 50 ms wait. The later handle, left at its default, must set
            // the wait back to 200 on the shared connection.
            Database persisting(path);
            persisting.setBusyTimeout(50);
            QVERIFY(persisting.open());
        }
        Database db(path);
        QVERIFY(db.open());
        // The connection is looked up by the path's name, and false keeps the lookup itself from
        // opening it.
        QSqlQuery query(QSqlDatabase::database(path, false));
        QVERIFY(query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next());
        QCOMPARE(query.value(0).toInt(), 200);
    }

    // Every handle's close() closes the shared connection; a handle still at work reopens it with
    // its statement, and waits for a lock as long as before, not the driver's own 5 s.
    void lockWaitHoldsAfterAnotherHandlesClose_data()
    {
        // Each row gives the wait set on the working handle and the wait expected on the
        // connection after it reopens.
        QTest::addColumn<int>("busyTimeout"); // 0: the handle's default
        QTest::addColumn<int>("expected");
        QTest::newRow("default wait") << 0 << Database::kBusyTimeoutMs;
        QTest::newRow("a wait of its own") << 50 << 50;
    }
    void lockWaitHoldsAfterAnotherHandlesClose()
    {
        QFETCH(int, busyTimeout);
        QFETCH(int, expected);
        const QString path = freshPath();
        // The working handle opens first. The passing handle then opens and closes, which closes
        // the connection shared by both, as checked below.
        Database working(path);
        if (busyTimeout > 0)
            working.setBusyTimeout(busyTimeout);
        QVERIFY(working.open());
        {
            Database passing(path);
            QVERIFY(passing.open());
            QVERIFY(passing.close());
        }
        QVERIFY(!QSqlDatabase::database(path, false).isOpen());
        // The working handle's insert reopens the connection. The wait read back afterwards must
        // be the working handle's own, either its default or 50.
        QVERIFY(working.insertComputerUse(computerUse(QDateTime::currentDateTime(), 5)));
        QSqlQuery query(QSqlDatabase::database(path, false));
        QVERIFY(query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next());
        QCOMPARE(query.value(0).toInt(), expected);
    }

    // Another program's hold on the file is no damage, whether the open meets it or only the
    // integrity check after the open; once it is let go the file opens and passes.
    void lockIsNotDamage_data()
    {
        // At version 1, the EXCLUSIVE hold blocks even reading, either at open or at the later
        // check. At version 0, the upgrade needs to write, and the IMMEDIATE hold blocks other
        // writers only.
        QTest::addColumn<int>("version"); // of the file before the hold
        QTest::addColumn<QString>("hold");
        QTest::addColumn<bool>("atOpen");
        QTest::newRow("held at the open") << 1 << "EXCLUSIVE" << true;
        QTest::newRow("held from after the open") << 1 << "EXCLUSIVE" << false;
        QTest::newRow("held for writing at the upgrade") << 0 << "IMMEDIATE" << true;
    }
    void lockIsNotDamage()
    {
        QFETCH(int, version);
        QFETCH(QString, hold);
        QFETCH(bool, atOpen);
        const QString path = freshPath();
        {
            Database db(path);
            // Version 0 comes from create() alone; version 1 from a full open.
            QVERIFY(version == 0 ? db.create() : db.open());
        }
        Database db(path);
        // A short wait of 20 ms makes the refused steps fail quickly.
        db.setBusyTimeout(20);
        if (!atOpen)
            QVERIFY(db.open());
        inspect(path, QStringLiteral("BEGIN ") + hold);
        // When held at the open, the open meets the lock. Otherwise the handle is already open,
        // and the integrity check meets the lock.
        QVERIFY(atOpen ? !db.open() : !db.integrityCheck());
        QVERIFY(db.isLocked());
        QVERIFY(!db.isDamaged());
        // Rolling back and closing the inspector releases the hold before the same handle tries
        // again.
        inspect(path, QStringLiteral("ROLLBACK"));
        closeInspector(path);

        QVERIFY(db.open());
        QVERIFY(db.integrityCheck());
        QVERIFY(!db.isLocked());
        QCOMPARE(db.selectVersion(), 1U);
    }

    // Another program that wants to write while a transaction has read and not yet written waits
    // for the transaction's end: the transaction's write goes through, and the other's comes after.
    void anotherWriterWaitsForATransactionThatHasRead()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        const QDateTime start = QDateTime::currentDateTime();
        // The transaction reads a day's rows before it writes anything.
        QVERIFY(db.transaction());
        QVector<record::ComputerUse> rows;
        QVERIFY(db.selectComputerUse(start.date(), rows));
        QVERIFY(rows.isEmpty());

        // Refused at once rather than after a wait, so the moment of the try is the moment above.
        QSqlQuery other(inspector(path));
        // With a wait of 0, BEGIN IMMEDIATE fails at once if the file is held against writers.
        QVERIFY(other.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        const bool otherHolds = other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        const bool written = db.insertComputerUse(computerUse(start, 5));
        // Releases the other connection's lock if it got one, so it does not outlive the test.
        if (otherHolds)
            other.exec(QStringLiteral("ROLLBACK"));
        QVERIFY2(written, "the other connection's write lock refused the transaction's write");
        QVERIFY(!otherHolds);
        QVERIFY(db.commit());

        // After the commit the other connection can write. Its row with position 2 is stored after
        // the transaction's row with position 1, the default in computerUse.
        QVERIFY2(other.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(other.lastError().text()));
        QVERIFY(other.prepare(QStringLiteral("INSERT INTO ComputerUse (DateStart, DateStop, DeskPosition) VALUES "
                                             "(:DateStart, :DateStop, 2)")));
        other.bindValue(QStringLiteral(":DateStart"), start.addSecs(60));
        other.bindValue(QStringLiteral(":DateStop"), start.addSecs(65));
        QVERIFY2(other.exec(), qPrintable(other.lastError().text()));
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
        QCOMPARE(inspectRows(path, QStringLiteral("SELECT DeskPosition FROM ComputerUse ORDER BY DateStart")),
                 (QStringList{"1", "2"}));
        closeInspector(path);
    }

    // Only the file with a SQLite header followed by filler counts as damaged. A missing folder
    // and a folder at the path are failures of another kind.
    void failedOpenSaysWhy_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("missing folder") << "missing"
                                        << "The folder %1 does not exist." << false;
        QTest::newRow("a folder at the path") << "folder"
                                              << "It is a folder, not a file." << false;
        QTest::newRow("not a data file") << "garbage"
                                         << "file is not a database" << true;
    }
    void failedOpenSaysWhy()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, failure);
        QFETCH(bool, damaged);
        QString path = freshPath();
        if (fixture == "missing")
            path = m_dir.filePath(QStringLiteral("absent/data.ptad"));
        else if (fixture == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, QByteArray("SQLite format 3").append('\0').append(QByteArray(4080, 'x'))));
        Database db(path);
        QVERIFY(!db.open());
        // Only the missing-folder message contains %1, which is filled with the absent folder's
        // path. The other rows have no placeholder and are compared as they are.
        QVERIFY2(db.openFailure().startsWith(failure.arg(m_dir.filePath(QStringLiteral("absent")))),
                 qPrintable(db.openFailure()));
        QCOMPARE(db.isDamaged(), damaged);
        // The failed open must not create the missing folder.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("absent"))));
    }

    void pathInsideAFileFailsEveryOperation()
    {
        const QString parent = freshPath();
        // A plain file stands where a folder is needed, so the path beneath it can never exist.
        QVERIFY(writeFile(parent, "plain file"));
        Database db(parent + "/data.ptad");
        QVERIFY(!db.open());
        const int errorsAfterOpen = errors().size();
        QVERIFY(errorsAfterOpen > 0);

        QVERIFY(!db.insertComputerUse(computerUse(QDateTime::currentDateTime(), 5)));
        QVector<record::ComputerUse> rows;
        QVERIFY(!db.selectComputerUse(QDate::currentDate(), rows));
        QVERIFY(!db.integrityCheck());
        // Each of the three later operations fails and writes exactly one error line.
        QCOMPARE(errors().size(), errorsAfterOpen + 3);
    }

    void valuesAreStoredInTheirTextForms()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        // A time with milliseconds shows that they are kept, as ".042" in the stored text.
        const QDateTime at(QDate(2026, 3, 2), QTime(9, 5, 7, 42));
        QVERIFY(db.insertComputerUse(computerUse(at, 60, 2)));
        QVERIFY(db.insertSettingChange(settingChange(at, 301, 25, 30)));
        QVERIFY(db.insertSettingChange(settingChange(at, 302, true, QStringLiteral("F8"))));
        QVERIFY(db.insertDailyUsage(usage(QDate(2026, 3, 2), 3600)));

        // Times are stored as ISO text with milliseconds, and the position as an integer. Numbers
        // stay integers, while true and a string are stored as text. A date is stored as
        // yyyy-MM-dd, and false as 0.
        QCOMPARE(
            inspectRows(path, "SELECT DateStart || '|' || DateStop || '|' || typeof(DeskPosition) FROM ComputerUse"),
            QStringList{"2026-03-02T09:05:07.042|2026-03-02T09:06:07.042|integer"});
        QCOMPARE(inspectRows(path, "SELECT typeof(OldValue) || ':' || OldValue || '|' || typeof(NewValue) || ':' || "
                                   "NewValue FROM SettingChanges ORDER BY rowid"),
                 (QStringList{"integer:25|integer:30", "text:true|text:F8"}));
        QCOMPARE(inspectRows(path, "SELECT Date || '|' || Total || '|' || Synchronized FROM DailyUsage"),
                 QStringList{"2026-03-02|3600|0"});
        closeInspector(path);

        // Reading back gives the same QDateTime, milliseconds included.
        QVector<record::ComputerUse> rows;
        QVERIFY(db.selectComputerUse(QDate(2026, 3, 2), rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().DateStart, at);
        QCOMPARE(rows.first().DeskPosition, 2U);
    }

    void defaultRowsAreEmpty()
    {
        const record::daily::Usage usageRow;
        QVERIFY(usageRow.Date.isNull());
        QCOMPARE(usageRow.Total, 0U);
        QVERIFY(!usageRow.Synchronized);
        const record::daily::Breaks breaksRow;
        QCOMPARE(breaksRow.ChangesAvgPerHour, 0.0);
        QVERIFY(!breaksRow.Synchronized);
        const record::ComputerUse computerUseRow;
        QVERIFY(computerUseRow.DateStart.isNull());
        const record::SettingChange settingChangeRow;
        QVERIFY(!settingChangeRow.OldValue.isValid());
    }

    // A second daily row for the same date replaces the first: Total becomes 200 and ChangesTotal
    // becomes 4. The fixed helper values 60 and 1.5 come back unchanged.
    void dailyRowsReplaceTheDay()
    {
        auto db = openFresh();
        QVERIFY(db);
        const QDate today = QDate::currentDate();
        QVERIFY(db->insertDailyUsage(usage(today, 100)));
        QVERIFY(db->insertDailyUsage(usage(today, 200)));
        QVERIFY(db->insertDailyBreaks(breaks(today, 3)));
        QVERIFY(db->insertDailyBreaks(breaks(today, 4)));

        QMap<QDate, record::daily::Usage> usageRows;
        // A window of 0 days means today only.
        QVERIFY(db->selectDailyUsage(0, usageRows));
        QCOMPARE(usageRows.size(), 1);
        QCOMPARE(usageRows.value(today).Total, 200U);
        QCOMPARE(usageRows.value(today).Sitting, 60U);
        QMap<QDate, record::daily::Breaks> breaksRows;
        QVERIFY(db->selectDailyBreaks(0, breaksRows));
        QCOMPARE(breaksRows.size(), 1);
        QCOMPARE(breaksRows.value(today).ChangesTotal, 4U);
        QCOMPARE(breaksRows.value(today).ChangesAvgPerHour, 1.5);
    }

    void uniqueKeysRefuseASecondRow()
    {
        auto db = openFresh();
        QVERIFY(db);
        // A plain insert goes through no replacing, so a second row with the same date is refused
        // by the UNIQUE constraint.
        const QString insertUsage = "INSERT INTO DailyUsage (Date) VALUES (:Date)";
        QVERIFY(db->insert(insertUsage, {{":Date", QDate(2026, 3, 2)}}));
        QVERIFY(!db->insert(insertUsage, {{":Date", QDate(2026, 3, 2)}}));
        QVERIFY(errors().join('\n').contains("UNIQUE constraint failed"));

        record::SynchronizeLog logRow;
        logRow.Timestamp = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        logRow.Server = "https://vantor.example/";
        // The same log row inserted twice is refused the second time.
        QVERIFY(db->insertSynchronizeLog(logRow));
        QVERIFY(!db->insertSynchronizeLog(logRow));
    }

    void failedDailyInsertKeepsTheDaysRow()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        const QDate today = QDate::currentDate();
        QVERIFY(db.insertDailyUsage(usage(today, 100)));
        QVERIFY(db.insertDailyBreaks(breaks(today, 3)));
        // The triggers refuse only inserts whose value is 999, so the first rows stay in place.
        inspect(path, "CREATE TRIGGER RefuseUsage BEFORE INSERT ON DailyUsage WHEN NEW.Total = 999 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        inspect(path, "CREATE TRIGGER RefuseBreaks BEFORE INSERT ON DailyBreaks WHEN NEW.ChangesTotal = 999 "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        closeInspector(path);

        // A refused replacement leaves the day's earlier row: 100 and 3 are still read back.
        QVERIFY(!db.insertDailyUsage(usage(today, 999)));
        QVERIFY(!db.insertDailyBreaks(breaks(today, 999)));
        QMap<QDate, record::daily::Usage> usageRows;
        QVERIFY(db.selectDailyUsage(0, usageRows));
        QCOMPARE(usageRows.value(today).Total, 100U);
        QMap<QDate, record::daily::Breaks> breaksRows;
        QVERIFY(db.selectDailyBreaks(0, breaksRows));
        QCOMPARE(breaksRows.value(today).ChangesTotal, 3U);

        // Inside a caller's transaction the same holds, and the transaction goes on.
        QVERIFY(db.transaction());
        QVERIFY(!db.insertDailyUsage(usage(today, 999)));
        QVERIFY(db.insertDailyUsage(usage(today.addDays(-1), 50)));
        QVERIFY(db.commit());
        usageRows.clear();
        // A window of 1 covers yesterday and today, so 2 rows are read.
        QVERIFY(db.selectDailyUsage(1, usageRows));
        QCOMPARE(usageRows.size(), 2);
        QCOMPARE(usageRows.value(today).Total, 100U);
    }

    void failedAccountInsertKeepsTheAccountRow()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        const record::UserInformation account{QStringLiteral("6f1c2d3e-0000-4000-8000-000000000001"),
                                              QStringLiteral("Jane"), QStringLiteral("jane@example.org"),
                                              QStringLiteral("token-1")};
        QVERIFY(db.insertUserInformation(account));
        // Only an insert with this token is refused, so the earlier account row stays as written.
        inspect(path, "CREATE TRIGGER RefuseAccount BEFORE INSERT ON UserInformation WHEN NEW.Token = 'refused' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        closeInspector(path);

        record::UserInformation refused = account;
        refused.Token = QStringLiteral("refused");
        // Inside a batch, as the analysis writes it: the batch goes on and commits.
        QVERIFY(db.transaction());
        QVERIFY(!db.insertUserInformation(refused));
        QVERIFY(db.insertComputerUse(computerUse(QDateTime::currentDateTime(), 5)));
        QVERIFY(db.commit());
        // The account row is unchanged, and the computer-use row from the same batch was
        // committed.
        QCOMPARE(inspectRows(path, "SELECT Id, Name, EMail, Token FROM UserInformation"),
                 QStringList{account.Id + "|Jane|jane@example.org|token-1"});
        QCOMPARE(inspectRows(path, "SELECT COUNT(*) FROM ComputerUse"), QStringList{"1"});
        closeInspector(path);
    }

    void averageTimeBetweenIsReadTruncated()
    {
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        // date('now', 'localtime') gives the same day as QDate::currentDate.
        inspect(path, "INSERT INTO DailyBreaks (Date, ChangesAvgTimeBetween) VALUES (date('now', 'localtime'), 754.9)");
        closeInspector(path);
        QMap<QDate, record::daily::Breaks> rows;
        QVERIFY(db.selectDailyBreaks(0, rows));
        // 754.9 comes back as 754: the value is truncated, not rounded.
        QCOMPARE(rows.value(QDate::currentDate()).ChangesAvgTimeBetween, 754U);
    }

    // Days are counted back from today. A count of 0 gives today's row only. A count of 7 gives 8
    // rows, the oldest 7 days ago. A count of 28 finds only the 11 stored rows, 0 to 10 days ago.
    void dailyWindowCountsBackFromToday_data()
    {
        QTest::addColumn<unsigned int>("days");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("oldest");
        QTest::newRow("today only") << 0U << 1 << 0;
        QTest::newRow("a week") << 7U << 8 << 7;
        QTest::newRow("more days than stored") << 28U << 11 << 10;
    }

    void dailyWindowCountsBackFromToday()
    {
        QFETCH(unsigned int, days);
        QFETCH(int, rows);
        QFETCH(int, oldest);
        auto db = openFresh();
        QVERIFY(db);
        for (int ago = 0; ago <= 10; ++ago) {
            QVERIFY(db->insertDailyUsage(usage(daysAgo(ago), unsigned(ago))));
            QVERIFY(db->insertDailyBreaks(breaks(daysAgo(ago), unsigned(ago))));
        }
        // A usage row for tomorrow is also read, so the usage map has one row more than the breaks
        // map. The window has no end at today.
        QVERIFY(db->insertDailyUsage(usage(daysAgo(-1), 1000)));

        QMap<QDate, record::daily::Usage> usageRows;
        QVERIFY(db->selectDailyUsage(days, usageRows));
        QCOMPARE(usageRows.size(), rows + 1);
        QCOMPARE(usageRows.firstKey(), daysAgo(oldest));
        QMap<QDate, record::daily::Breaks> breaksRows;
        QVERIFY(db->selectDailyBreaks(days, breaksRows));
        QCOMPARE(breaksRows.size(), rows);
        QCOMPARE(breaksRows.firstKey(), daysAgo(oldest));
        QCOMPARE(breaksRows.lastKey(), daysAgo(0));
    }

    // The flags run from five days ago up to today. A reset from three days ago clears the flags
    // of the two days after it and of today, and leaves that day itself set. An invalid date
    // clears every flag.
    void resetSynchronizedMarksTheDaysAfter_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<bool>>("synchronized"); // 5 days ago .. today
        QTest::newRow("three days ago") << daysAgo(3) << QList<bool>{true, true, true, false, false, false};
        QTest::newRow("invalid date resets all") << QDate() << QList<bool>{false, false, false, false, false, false};
    }

    void resetSynchronizedMarksTheDaysAfter()
    {
        QFETCH(QDate, date);
        QFETCH(QList<bool>, synchronized);
        auto db = openFresh();
        QVERIFY(db);
        for (int ago = 5; ago >= 0; --ago) {
            QVERIFY(db->insertDailyUsage(usage(daysAgo(ago), 1, true)));
            QVERIFY(db->insertDailyBreaks(breaks(daysAgo(ago), 1, true)));
        }
        QVERIFY(db->resetSynchronized(date));

        QMap<QDate, record::daily::Usage> usageRows;
        QMap<QDate, record::daily::Breaks> breaksRows;
        // A window of 5 reads all six rows, and QMap returns them oldest first.
        QVERIFY(db->selectDailyUsage(5, usageRows));
        QVERIFY(db->selectDailyBreaks(5, breaksRows));
        QList<bool> usageFlags;
        QList<bool> breaksFlags;
        for (const auto& row : qAsConst(usageRows))
            usageFlags << row.Synchronized;
        for (const auto& row : qAsConst(breaksRows))
            breaksFlags << row.Synchronized;
        QCOMPARE(usageFlags, synchronized);
        QCOMPARE(breaksFlags, synchronized);

        // The unsynchronized selections return exactly the days whose flags were cleared.
        QMap<QDate, record::daily::Usage> unsynchronized;
        QVERIFY(db->selectDailyUsageUnsynchronized(unsynchronized));
        QCOMPARE(unsynchronized.size(), int(synchronized.count(false)));
        QMap<QDate, record::daily::Breaks> unsynchronizedBreaks;
        QVERIFY(db->selectDailyBreaksUnsynchronized(unsynchronizedBreaks));
        QCOMPARE(unsynchronizedBreaks.size(), int(synchronized.count(false)));
    }

    // Whichever table's update is refused, resetSynchronized returns false and logs the reason.
    void resetSynchronizedReportsEitherFailure_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("usage update fails") << "DailyUsage";
        QTest::newRow("breaks update fails") << "DailyBreaks";
    }

    void resetSynchronizedReportsEitherFailure()
    {
        QFETCH(QString, table);
        const QString path = freshPath();
        Database db(path);
        QVERIFY(db.open());
        QVERIFY(db.insertDailyUsage(usage(daysAgo(0), 1, true)));
        QVERIFY(db.insertDailyBreaks(breaks(daysAgo(0), 1, true)));
        inspect(path, QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); "
                                     "END")
                          .arg(table));
        closeInspector(path);
        QVERIFY(!db.resetSynchronized(QDate()));
        QVERIFY(errors().join('\n').contains("refused"));
    }

    void computerUseDatesNeedingRecomputation()
    {
        auto db = openFresh();
        QVERIFY(db);
        // Days 0, 2, 3 and 4 have two computer-use rows each, and days 3 and 0 also have a usage
        // row.
        for (int ago : {0, 2, 3, 4}) {
            const QDateTime start(daysAgo(ago), QTime(10, 0));
            QVERIFY(db->insertComputerUse(computerUse(start, 60)));
            QVERIFY(db->insertComputerUse(computerUse(start.addSecs(600), 60)));
        }
        QVERIFY(db->insertDailyUsage(usage(daysAgo(3), 120)));
        QVERIFY(db->insertDailyUsage(usage(daysAgo(0), 120)));

        // The entry put in the list beforehand stays first: selectComputerUseDates appends to the
        // list.
        QList<QDate> dates{QDate(2000, 1, 1)};
        QVERIFY(db->selectComputerUseDates(dates));
        // Day 3 is left out because it has a usage row, while today is listed even though it has
        // one. The result is ordered oldest first: 4, 2, 0.
        QCOMPARE(dates, (QList<QDate>{QDate(2000, 1, 1), daysAgo(4), daysAgo(2), daysAgo(0)}));
    }

    // Days found by their first row: one that starts at midnight, one whose only row is its last
    // millisecond, and a day between them without rows.
    void computerUseDatesAtTheDayBoundaries()
    {
        auto db = openFresh();
        QVERIFY(db);
        // A one-second row that starts in the last millisecond of day 5 runs past midnight, but
        // day 4 is not listed, because a day is found by when its rows start.
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(daysAgo(5), QTime(23, 59, 59, 999)), 1)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(daysAgo(3), QTime(0, 0)), 60)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(daysAgo(3), QTime(23, 59, 59, 999)), 1)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(daysAgo(2), QTime(0, 0)), 60)));
        QVERIFY(db->insertDailyUsage(usage(daysAgo(2), 60)));

        QList<QDate> dates;
        QVERIFY(db->selectComputerUseDates(dates));
        // Day 2 has a usage row and today has no rows, so neither appears.
        QCOMPARE(dates, (QList<QDate>{daysAgo(5), daysAgo(3)}));
    }

    void computerUseOfOneDayAndItsSpan()
    {
        auto db = openFresh();
        QVERIFY(db);
        QDate first(QDate(2000, 1, 1));
        unsigned int days = 99;
        // On an empty table, the first date comes back invalid and the day count comes back as 0.
        QVERIFY(db->selectComputerUse(first, days));
        QVERIFY(!first.isValid());
        QCOMPARE(days, 0U);

        const QDate day(2026, 3, 2);
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(day, QTime(14, 0)), 60, 2)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(day, QTime(9, 0)), 60, 1)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(day.addDays(1), QTime(0, 0)), 60)));
        QVERIFY(db->insertComputerUse(computerUse(QDateTime(day.addDays(-3), QTime(23, 59, 59, 999)), 60)));

        // The vector starts with one element. The day's rows are appended after it in start-time
        // order, at indexes 1 and 2. Rows on the next day's midnight and three days earlier are
        // not included.
        QVector<record::ComputerUse> rows(1);
        QVERIFY(db->selectComputerUse(day, rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).DateStart, QDateTime(day, QTime(9, 0)));
        QCOMPARE(rows.at(2).DateStart, QDateTime(day, QTime(14, 0)));
        QCOMPARE(rows.at(2).DateStop, QDateTime(day, QTime(14, 1)));
        QCOMPARE(rows.at(2).DeskPosition, 2U);

        // Now the first date is the earliest row's day, three days before the checked day, and the
        // count comes back as 3.
        QVERIFY(db->selectComputerUse(first, days));
        QCOMPARE(first, day.addDays(-3));
        QCOMPARE(days, 3U);
    }

    // A day's desk events run from its midnight to its last millisecond.
    void deskUseOfOneDayAtItsBoundaries()
    {
        auto db = openFresh();
        QVERIFY(db);
        const QDate day(2026, 3, 2);
        // Rows one millisecond before the day and on the next midnight fall outside it, leaving 2
        // rows.
        for (const QDateTime& time : {QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)), QDateTime(day, QTime(0, 0)),
                                      QDateTime(day, QTime(23, 59, 59, 999)), QDateTime(day.addDays(1), QTime(0, 0))}) {
            record::DeskUse row;
            row.Timestamp = time;
            row.EventType = 120;
            QVERIFY(db->insertDeskUse(row));
        }
        QVector<record::DeskUse> rows;
        QVERIFY(db->selectDeskUse(day, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().Timestamp, QDateTime(day, QTime(0, 0)));
        QCOMPARE(rows.last().Timestamp, QDateTime(day, QTime(23, 59, 59, 999)));
    }

    void deskUseOfOneDayInTimeOrder()
    {
        auto db = openFresh();
        QVERIFY(db);
        const QDate day(2026, 3, 2);
        // Inserted out of order; the rows come back sorted by time, with their fields intact.
        for (const QTime& time : {QTime(11, 0), QTime(8, 30), QTime(23, 59)}) {
            record::DeskUse row;
            row.Timestamp = QDateTime(day, time);
            row.EventType = 120;
            row.Controller = 1;
            row.Method = 2;
            row.Position = 3;
            row.PositionHeight = 7250;
            QVERIFY(db->insertDeskUse(row));
        }
        QVector<record::DeskUse> rows;
        QVERIFY(db->selectDeskUse(day, rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first().Timestamp, QDateTime(day, QTime(8, 30)));
        QCOMPARE(rows.first().EventType, 120U);
        QCOMPARE(rows.first().PositionHeight, 7250U);
        rows.clear();
        QVERIFY(db->selectDeskUse(day.addDays(1), rows));
        QVERIFY(rows.isEmpty());
    }

    // For each setting, the latest change up to the end of the given day is returned, ordered by
    // time. On the day, 302 was changed at 9:05 and 301 at 9:10; the change to 301 on the
    // following day is not counted. The day before has no rows.
    void settingChangesLatestPerSetting()
    {
        auto db = openFresh();
        QVERIFY(db);
        QVERIFY(!db->hasSettingsChanges());
        const QDate day(2026, 3, 2);
        QVERIFY(db->insertSettingChange(settingChange(QDateTime(day, QTime(9, 0)), 301, 25, 30)));
        QVERIFY(db->insertSettingChange(settingChange(QDateTime(day, QTime(9, 5)), 302, 15, 20)));
        QVERIFY(db->insertSettingChange(settingChange(QDateTime(day, QTime(9, 10)), 301, 30, 45)));
        QVERIFY(db->insertSettingChange(settingChange(QDateTime(day.addDays(1), QTime(8, 0)), 301, 45, 50)));
        QVERIFY(db->hasSettingsChanges());

        QVector<record::SettingChange> rows;
        QVERIFY(db->selectSettingChanges(day.addDays(-1), rows));
        QVERIFY(rows.isEmpty());
        QVERIFY(db->selectSettingChanges(day, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).Setting, 302U);
        QCOMPARE(rows.at(1).Setting, 301U);
        QCOMPARE(rows.at(1).Timestamp, QDateTime(day, QTime(9, 10)));
        QCOMPARE(rows.at(1).OldValue.toInt(), 30);
        QCOMPARE(rows.at(1).NewValue.toInt(), 45);
    }

    void userInformationKeepsOneRow()
    {
        auto db = openFresh();
        QVERIFY(db);
        record::UserInformation read;
        // With no row stored yet, the select still succeeds and returns an empty record.
        QVERIFY(db->selectUserInformation(read));
        QVERIFY(read.Id.isEmpty() && read.Name.isEmpty());

        // Freshly made records have no e-mail or token yet; they are stored as empty texts.
        record::UserInformation first;
        first.Id = "6f1c2d3e-0000-4000-8000-000000000001";
        first.Name = "hash";
        QVERIFY(db->insertUserInformation(first));
        record::UserInformation second = first;
        second.EMail = "user@example.com";
        second.Token = "token";
        // A second insert replaces the first row instead of adding one, so the count stays 1.
        QVERIFY(db->insertUserInformation(second));

        QVERIFY(db->selectUserInformation(read));
        QCOMPARE(read.Id, second.Id);
        QCOMPARE(read.EMail, QStringLiteral("user@example.com"));
        QCOMPARE(read.Token, QStringLiteral("token"));
        QCOMPARE(inspectRows(db->path(), "SELECT count(*) FROM UserInformation"), QStringList{"1"});
        closeInspector(db->path());
    }

    void dataFileIsNamedAfterTheUserId()
    {
        // TempInstall gives the test an installation of its own, with its settings and data
        // folder.
        support::TempInstall install;
        const QString path = Database::dataFilePath();
        const QString id = data::settings(false).UserId;
        // The user id has 36 characters, and the data file is named after it with ".ptad" in the
        // data folder.
        QCOMPARE(id.size(), 36);
        QCOMPARE(path, core::Environment_::instance().dataLocation() + id + ".ptad");
        {
            // openDataFile creates the file at version 1. The file stays on disk once the handle
            // is released.
            const std::shared_ptr<Database> db = Database::openDataFile();
            QCOMPARE(db->path(), path);
            QCOMPARE(db->selectVersion(), 1U);
        }
        QVERIFY(QFile::exists(path));
    }

    // A start whose settings could not be read may hold no user id: no data file is named, and
    // none is made under the bare suffix in the data folder or where the process runs.
    void noUserIdNamesNoDataFile()
    {
        // Clears the stored user id. The guard puts it back however the test ends, including when
        // a QVERIFY returns early.
        support::TempInstall install;
        data::Settings settings = data::settings(false);
        const QString id = settings.UserId;
        settings.UserId.clear();
        data::setSettings(settings, false);
        const auto restore = qScopeGuard([&] {
            settings.UserId = id;
            data::setSettings(settings, false);
        });
        QCOMPARE(Database::dataFilePath(), QString());
        QString failure;
        QVERIFY(!Database::openDataFile(&failure));
        QCOMPARE(failure, QStringLiteral("No user id names the data file."));
        // Lists files, hidden ones included, whose names begin with one of the bare suffixes.
        const auto bare = [](const QDir& folder) {
            return folder.entryList({".ptad*", ".new*"}, QDir::Files | QDir::Hidden);
        };
        QVERIFY(bare(QDir(core::Environment_::instance().dataLocation())).isEmpty());
        QVERIFY(bare(QDir::current()).isEmpty());
    }
};

POSTURA_TEST_CORE_MAIN(TestDatabase)
#include "test_database.moc"
