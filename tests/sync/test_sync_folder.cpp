// The network-folder synchronisation on temporary folders standing in for the shares.
#include "core/Environment.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "support/Fakes.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"
#include "sync/Controller.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <sys/resource.h>

using support::data::readFile;
using support::data::writeFile;

namespace {
const QByteArray kPresets =
    "<?xml version=\"1.0\"?><presets><preset name=\"A\" sitting=\"30\" standing=\"30\"/></presets>";
const QByteArray kSurveys = "<surveys><survey id=\"s1\" start=\"2026-01-01\" expire=\"2026-12-31\"/></surveys>";

// Opens the file read-write only because setFileTime needs an open handle, and nothing is written.
// QVERIFY returns from this helper, not from the calling test. A failure still marks the test
// failed, but the caller goes on running.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Modification time as QFileInfo reports it. The first test compares these values between the
// local copy and the share to show that a copy keeps the remote time.
QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}
} // namespace

// Each slot builds its own sync::Controller_ and calls onTimerTimeout itself, one call per pass,
// so no test waits on a timer. The exceptions are the first test, which calls initialize, and the
// last. Qt runs the slots in the order they are declared, so state one slot leaves behind, such as
// the environment.ini written by the last one, matters to the slots after it.
class TestSyncFolder : public QObject
{
    Q_OBJECT

private:
    // Temporary folder standing in for the share. It holds config/ for the three synchronised
    // files and data/ for the collected data file. initTestCase mounts the share spelling onto
    // this folder.
    QTemporaryDir m_share;
    // Temporary installation built from an environment.ini. The look-alike test and the last test
    // rewrite that file and reinitialize the installation.
    std::unique_ptr<support::TempInstall> m_install;
    support::FakeShareResolver* m_resolver = nullptr;

    // Where a config file sits on the share as seen through the temporary folder. The controller
    // itself reaches the share through the mounted spelling.
    QString remote(const QString& name) const { return m_share.filePath(QStringLiteral("config/") + name); }
    // The collected data file on the share, named after the current user id. If settings change
    // that id, the path changes with it.
    QString collected() const { return m_share.filePath(QStringLiteral("data/%1.ptad").arg(data::settings().UserId)); }
    // Local copy of a synchronised file. It is built by plain concatenation, so it relies on
    // settingsLocation ending in a separator.
    static QString local(const QString& name) { return core::Environment_::instance().settingsLocation() + name; }

    // The remote configuration as the administrator writes it; the local copy follows it.
    void writeRemoteConfiguration(const QByteArray& extra, const QDateTime& time)
    {
        // The interval of 30 is what newerRemoteFilesAreCopiedWithTheirTime later expects as 30 *
        // 60000 ms on the timer. RemoteDataLocation is the spelling that initTestCase mounts,
        // followed by data/.
        QVERIFY(writeFile(remote(QStringLiteral("configuration.ini")),
                          "RemoteDataLocation=//fileserver/postura/data/\nSynchronizeInterval=30\n" + extra));
        // The caller picks the time: init uses an hour ago, so that anything a test later writes
        // locally, or stamps as newer, is compared against an older remote.
        setModified(remote(QStringLiteral("configuration.ini")), time);
    }

    // The three files read from the config folder of the share.
    static QString environmentIni(const QString& share)
    {
        // All three locations point at the same config folder below the given share spelling. Each
        // %1 is replaced by the one argument.
        return QStringLiteral("[General]\nConfigurationLocation=%1/config/\nPresetsLocation=%1/config/\n"
                              "SurveysLocation=%1/config/\n")
            .arg(share);
    }

private slots:
    void initTestCase()
    {
        // Both folders must exist before any pass: config/ receives the remote files and data/
        // receives the pushed data file.
        QVERIFY(QDir().mkpath(m_share.filePath(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(m_share.filePath(QStringLiteral("data"))));
        // The installation is told the share spelling, not the temporary path. The resolver then
        // has to map that spelling, which is what the unmounted-share test relies on.
        m_install = std::make_unique<support::TempInstall>(environmentIni(QStringLiteral("//fileserver/postura")));
        auto resolver = std::make_unique<support::FakeShareResolver>();
        resolver->mount(QStringLiteral("//fileserver/postura"), m_share.path());
        // Ownership of the resolver moves to the environment, so the test keeps no pointer to it.
        core::Environment_::instance().setShareResolver(std::move(resolver));
        // Checks that the configuration file the program reads is the local copy in the settings
        // location, not the file on the share.
        QCOMPARE(core::Environment_::instance().configurationFilePath(), local(QStringLiteral("configuration.ini")));
    }

    void init()
    {
        // Starts every test without local copies. QFile::remove leaves directories alone, so
        // directoryAtTheTargetFailsTheCopy removes its own directory at the end.
        for (const char* name : {"configuration.ini", "presets.xml", "surveys.xml"}) {
            QFile::remove(local(QLatin1String(name)));
            QFile::remove(remote(QLatin1String(name)));
        }
        // One hour in the past is older than the current time and the +60 s stamps the tests use.
        // Those stamps therefore count as newer, and a local file written now counts as newer than
        // the remote.
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        writeRemoteConfiguration(QByteArray(), hourAgo);
        QVERIFY(writeFile(remote(QStringLiteral("presets.xml")), kPresets));
        setModified(remote(QStringLiteral("presets.xml")), hourAgo);
        QVERIFY(writeFile(remote(QStringLiteral("surveys.xml")), kSurveys));
        setModified(remote(QStringLiteral("surveys.xml")), hourAgo);
        // Reminder level 1 for every test. baselinePeriodEmitsOnEveryPass shows that at level 0
        // each pass emits synchronized. At level 1 the signal counts in the other tests follow
        // actual copies and pushes.
        data::Settings settings = data::settings(true);
        settings.setReminderLevel(1);
        data::setSettings(settings, true);
    }

    void newerRemoteFilesAreCopiedWithTheirTime()
    {
        // Captures log output so that the exact controller messages can be checked.
        support::LogCapture log;
        sync::Controller_ controller;
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // The spy counts one synchronized from initialize alone. So initialize runs a first pass
        // at once and copies all three files before its timer fires.
        controller.initialize();
        QCOMPARE(changed.size(), 1);
        for (const char* name : {"configuration.ini", "presets.xml", "surveys.xml"}) {
            // Content and modification time must both match. Keeping the remote time on the copy
            // is what lets the next pass see the files as unchanged.
            QCOMPARE(readFile(local(QLatin1String(name))), readFile(remote(QLatin1String(name))));
            QCOMPARE(modified(local(QLatin1String(name))), modified(remote(QLatin1String(name))));
        }
        for (const char* line :
             {"Remote configuration file change detected.", "Remote configuration file synchronized.",
              "Remote presets file synchronized.", "Remote surveys file synchronized.", "Synchronize completed."})
            QVERIFY2(log.contains(QStringLiteral("sync.Controller: ") + QLatin1String(line)), line);
        // The copied configuration is in force: its interval sets the timer.
        QVERIFY(controller.isActive());
        // SynchronizeInterval=30 from the copied configuration becomes 30 * 60000 = 1800000 ms. So
        // the interval is counted in minutes.
        QCOMPARE(controller.interval(), 30 * 60000);

        // The same files again: nothing is copied, nothing reported.
        log.clear();
        // A second pass over unchanged files must emit nothing and log no change detection.
        controller.onTimerTimeout();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!log.messages().join('\n').contains("detected"));
    }

    void olderRemoteIsNotCopied()
    {
        sync::Controller_ controller;
        // The first pass makes the local copies with the remote time of an hour ago.
        controller.onTimerTimeout();
        QVERIFY(writeFile(local(QStringLiteral("presets.xml")), "<presets/>"));
        // Stamping the local presets with the current time makes them newer than the remote. The
        // next pass must then leave the local file as it is.
        setModified(local(QStringLiteral("presets.xml")), QDateTime::currentDateTime());
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        controller.onTimerTimeout();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(readFile(local(QStringLiteral("presets.xml"))), QByteArray("<presets/>"));
    }

    void missingRemoteIsLoggedAndTheLocalFileKept()
    {
        sync::Controller_ controller;
        // Makes the local surveys copy before its remote source goes away.
        controller.onTimerTimeout();
        QVERIFY(QFile::remove(remote(QStringLiteral("surveys.xml"))));
        support::LogCapture log;
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        controller.onTimerTimeout();
        QVERIFY(log.contains("sync.Controller: Remote surveys file not found."));
        // A missing remote file is not a reason to delete the local copy. The copy still equals
        // kSurveys, as the first pass wrote it.
        QCOMPARE(readFile(local(QStringLiteral("surveys.xml"))), kSurveys);
        QCOMPARE(changed.size(), 0);
    }

    void failedCopiesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("failure");
        // Each row names the file to break, the broken content, and the word used in the expected
        // failure message. Rows cover an unclosed XML element, an XML file padded with spaces to
        // just over 1 MiB (1048576 spaces plus the tags), and an INI file with an unclosed section
        // header.
        QTest::newRow("broken XML") << "presets.xml" << QByteArray("<presets><preset") << "presets";
        QTest::newRow("over 1 MiB") << "surveys.xml" << ("<surveys>" + QByteArray(1024 * 1024, ' ') + "</surveys>")
                                    << "surveys";
        QTest::newRow("broken INI") << "configuration.ini" << QByteArray("[General\nSynchronizeInterval=5\n")
                                    << "configuration";
    }

    void failedCopiesKeepTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, failure);
        sync::Controller_ controller;
        // Makes a valid local copy, which the failed copy must then leave byte for byte.
        controller.onTimerTimeout();
        const QByteArray before = readFile(local(name));
        QVERIFY(!before.isEmpty());
        QVERIFY(writeFile(remote(name), content));
        // Sixty seconds in the future is newer than the local copy, which carries the remote time
        // of an hour ago, so the broken file is picked up.
        setModified(remote(name), QDateTime::currentDateTime().addSecs(60));
        support::LogCapture log;
        controller.onTimerTimeout();
        QVERIFY(log.contains(QStringLiteral("sync.Controller: Remote %1 file synchronize failed.").arg(failure)));
        // Besides the local file being unchanged, the entry list below must be empty. Any name.*
        // file, such as a temporary written next to the target, would show up there.
        QCOMPARE(readFile(local(name)), before);
        // No temporary file is left beside it.
        QCOMPARE(QDir(core::Environment_::instance().settingsLocation()).entryList({name + ".*"}, QDir::Files),
                 QStringList());
    }

    // An editor's byte order mark, on a line of its own before a section or a comment, makes no
    // INI file invalid: the copy is made.
    void byteOrderMarkIsNoReasonToRefuseACopy_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The byte order mark is followed by a comment line in one row and by an empty line before
        // the section in the other. Both rows use CRLF line ends.
        QTest::newRow("before a comment") << QByteArray("\xEF\xBB\xBF; set by IT\r\nSynchronizeInterval=5\r\n");
        QTest::newRow("before a section") << QByteArray("\xEF\xBB\xBF\r\n[General]\r\nSynchronizeInterval=5\r\n");
    }

    void byteOrderMarkIsNoReasonToRefuseACopy()
    {
        QFETCH(QByteArray, content);
        sync::Controller_ controller;
        controller.onTimerTimeout();
        QVERIFY(writeFile(remote(QStringLiteral("configuration.ini")), content));
        setModified(remote(QStringLiteral("configuration.ini")), QDateTime::currentDateTime().addSecs(60));
        support::LogCapture log;
        controller.onTimerTimeout();
        QVERIFY(log.contains(QStringLiteral("sync.Controller: Remote configuration file synchronized.")));
        // The local copy is byte for byte the remote file, byte order mark and CRLF included. The
        // content is not rewritten on the way.
        QCOMPARE(readFile(local(QStringLiteral("configuration.ini"))), content);
    }

    void directoryAtTheTargetFailsTheCopy()
    {
        // A directory where the local surveys copy belongs makes copying onto that path fail.
        QVERIFY(QDir().mkpath(local(QStringLiteral("surveys.xml"))));
        // One day ahead makes sure the remote surveys file counts as newer, so a copy is actually
        // attempted.
        setModified(remote(QStringLiteral("surveys.xml")), QDateTime::currentDateTime().addDays(1));
        support::LogCapture log;
        sync::Controller_ controller;
        controller.onTimerTimeout();
        QVERIFY(log.contains("sync.Controller: Remote surveys file synchronize failed."));
        QVERIFY(QFileInfo(local(QStringLiteral("surveys.xml"))).isDir());
        // Presets are still copied in the same pass, so one file's failure does not stop the
        // others.
        QVERIFY(log.contains("sync.Controller: Remote presets file synchronized."));
        // Removed here, since init's QFile::remove cannot delete a directory and later tests would
        // otherwise meet it.
        QVERIFY(QDir(local(QStringLiteral("surveys.xml"))).removeRecursively());
    }

    void dataFileIsPushedOnTheSixthPassWithoutTheToken()
    {
        const QString token = QStringLiteral("very-secret-token-3141");
        {
            // Fills the local data file with a user row carrying a token and one daily usage row
            // of 777. The scope closes the database before the controller runs.
            data::Database db(data::Database::dataFilePath());
            QVERIFY(db.open());
            QVERIFY(
                db.insertUserInformation({QStringLiteral("id"), QStringLiteral("Ada"), QStringLiteral("a@b"), token}));
            data::record::daily::Usage usage;
            usage.Date = QDate(2026, 3, 2);
            usage.Total = 777;
            QVERIFY(db.insertDailyUsage(usage));
        }
        QFile::remove(collected());
        sync::Controller_ controller;
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // Pass 1 makes the local copy of the configuration. Its RemoteDataLocation is where the
        // push writes.
        controller.onTimerTimeout(); // copies the configuration that names the collection folder
        changed.clear();
        // Passes 2 to 5 write no collected file. Together with the check after pass 6, this shows
        // the push happens on the sixth pass.
        for (int pass = 2; pass <= 5; ++pass) {
            controller.onTimerTimeout();
            QVERIFY2(!QFile::exists(collected()), qPrintable(QString::number(pass)));
        }
        QCOMPARE(changed.size(), 0);
        controller.onTimerTimeout();
        // The push runs without blocking onTimerTimeout. QTRY_VERIFY_WITH_TIMEOUT keeps processing
        // events until isPushing is false, waiting at most 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);
        QCOMPARE(changed.size(), 1);
        QVERIFY(QFile::exists(collected()));
        // The collected file must carry owner read and write permissions and nothing for group or
        // others.
        QCOMPARE(QFile::permissions(collected()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // The user row arrives as the name with an empty token. inspectRows joins columns with
        // '|', giving the name followed by "|".
        QCOMPARE(support::data::inspectRows(collected(), "SELECT Name, Token FROM UserInformation"),
                 QStringList{"Ada|"});
        QCOMPARE(support::data::inspectRows(collected(), "SELECT Total FROM DailyUsage"), QStringList{"777"});
        support::data::closeInspector(collected());
        // The inspector is closed first so the file is read as it is on disk. The raw bytes must
        // not contain the token anywhere, including free pages.
        QVERIFY(!readFile(collected()).contains(token.toUtf8()));
        // The local file keeps its token.
        QCOMPARE(support::data::inspectRows(data::Database::dataFilePath(), "SELECT Token FROM UserInformation"),
                 QStringList{token});
        support::data::closeInspector(data::Database::dataFilePath());
        // Only the collected file is left in the share's data folder: no temporary or journal file
        // remains.
        QCOMPARE(QDir(m_share.filePath("data")).entryList(QDir::Files), QStringList{QFileInfo(collected()).fileName()});
        // After a push the pass count starts again from zero, so the next push is another full
        // round of passes away.
        QCOMPARE(controller.passCount(), 0);
    }

    // Another user who may write the share puts a link to this user's own data in place of the
    // collection folder or of the collected file: the push writes nothing through it, says so, and
    // the live data file keeps every byte, its account token included.
    void pushThroughALinkLeavesTheLocalDataFileAsItWas_data()
    {
        // True replaces the share's data folder with a link to the local data folder. False
        // replaces the collected file with a link to the local data file.
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("collection folder linked to the data folder") << true;
        QTest::newRow("collected file linked to the data file") << false;
    }

    void pushThroughALinkLeavesTheLocalDataFileAsItWas()
    {
        QFETCH(bool, linkedFolder);
        const QString token = QStringLiteral("token-that-stays-2718");
        const QString dataFile = data::Database::dataFilePath();
        {
            data::Database db(dataFile);
            QVERIFY(db.open());
            QVERIFY(db.insertUserInformation({QStringLiteral("id"), QStringLiteral("Ada"), QString(), token}));
        }
        // A snapshot of the whole data file, taken after the database is closed, which every later
        // byte comparison uses.
        const QByteArray before = readFile(dataFile);
        QVERIFY(before.contains(token.toUtf8()));
        const QString folder = m_share.filePath(QStringLiteral("data"));
        const QString aside = m_share.filePath(QStringLiteral("data-aside"));
        if (linkedFolder) {
            // The real data folder is moved aside rather than deleted, so the guard below can move
            // it back.
            QVERIFY(QDir().rename(folder, aside));
            QVERIFY(QFile::link(QFileInfo(dataFile).absolutePath(), folder));
        } else {
            QFile::remove(collected());
            QVERIFY(QFile::link(dataFile, collected()));
        }
        // Runs even when a check fails: it removes the link and, in the folder case, moves the
        // real data folder back. Later tests depend on this.
        const auto restore = qScopeGuard([&] {
            QFile::remove(linkedFolder ? folder : collected());
            if (linkedFolder)
                QDir().rename(aside, folder);
        });

        support::LogCapture log;
        sync::Controller_ controller;
        // Runs kPassesPerDataCopy passes so that the last one starts a push. The first pass copies
        // the configuration that names the collection folder.
        for (int pass = 1; pass <= sync::Controller_::kPassesPerDataCopy; ++pass)
            controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);

        QCOMPARE(readFile(dataFile), before);
        QCOMPARE(support::data::inspectRows(dataFile, "SELECT Token FROM UserInformation"), QStringList{token});
        support::data::closeInspector(dataFile);
        QVERIFY(log.contains("sync.Controller: Local data file synchronize to remote location failed."));
        // At least one log message must name the collected path and contain "link". On failure,
        // all captured messages are printed.
        QVERIFY2(!log.messages().filter(collected()).filter(QStringLiteral("link")).isEmpty(),
                 qPrintable(log.messages().join('\n')));
        // Nothing was left in the data folder on the way.
        QCOMPARE(QDir(QFileInfo(dataFile).absolutePath()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // Both computers of a user push under the one user id: a push takes in the rows the other one
    // put in the collected file, into the data file as well, and keeps each row once.
    void pushKeepsTheRowsAnotherComputerCollected()
    {
        const QString dataFile = data::Database::dataFilePath();
        // Both files start empty so that only the rows below exist.
        QFile::remove(dataFile);
        QFile::remove(collected());
        const QDate yesterday = QDate::currentDate().addDays(-1);
        const auto at = [](const QDate& day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
        // The morning is in both files, the afternoon only in the collected one, and the entry
        // just after midnight today only in the local one. Together they test taking rows in,
        // removing duplicates, and leaving local rows alone.
        const data::record::ComputerUse morning{at(yesterday, 9, 0), at(yesterday, 9, 30), 1};
        const data::record::ComputerUse afternoon{at(yesterday, 14, 0), at(yesterday, 14, 45), 2};
        const data::record::ComputerUse today{at(QDate::currentDate(), 0, 1), at(QDate::currentDate(), 0, 2), 1};
        {
            data::Database db(dataFile);
            QVERIFY(db.open());
            QVERIFY(db.insertComputerUse(morning));
            QVERIFY(db.insertComputerUse(today));
        }
        {
            // The other computer's push: its own afternoon, and this one's morning, taken in before.
            data::Database db(collected());
            QVERIFY(db.open());
            // The collected file's account is this user's id with no mail and no token, so the
            // push accepts it as this user's file.
            QVERIFY(db.insertUserInformation({data::settings().UserId, QStringLiteral("Ada"), QString(), QString()}));
            QVERIFY(db.insertComputerUse(afternoon));
            QVERIFY(db.insertComputerUse(morning));
            QVERIFY(db.insertDeskUse({at(yesterday, 14, 10), 120, 1, 1, 2, 11000}));
            QVERIFY(db.insertSettingChange({at(yesterday, 14, 20), 301, QVariant(40), QVariant(45)}));
        }

        sync::Controller_ controller;
        controller.onTimerTimeout(); // copies the configuration that names the collection folder
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        QSignalSpy taken(&controller, &sync::Controller_::rowsCollected);
        // Passes 2 to kPassesPerDataCopy end in the first push. With no figures remaker set, this
        // push only takes rows in: rowsCollected is emitted once and synchronized not at all.
        for (int pass = 2; pass <= sync::Controller_::kPassesPerDataCopy; ++pass)
            controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);
        // The rows are in; the file goes out at the next pass, once their days' figures are made.
        QCOMPARE(taken.size(), 1);
        QCOMPARE(changed.size(), 0);
        // The next pass sends the file out, giving the single synchronized. rowsCollected stays at
        // one.
        controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);

        QCOMPARE(changed.size(), 1);
        QCOMPARE(taken.size(), 1);
        // The signal names only the day that received rows: yesterday, from the afternoon, desk
        // and setting rows. The duplicate morning adds nothing, and today's entry came from the
        // local file.
        QCOMPARE(taken.first().first().value<QList<QDate>>(), QList<QDate>{yesterday});
        const QString computerUse =
            QStringLiteral("SELECT DateStart, DeskPosition FROM ComputerUse ORDER BY DateStart");
        // Both files must end with the three periods once each, in start order: the morning at
        // position 1, the afternoon at 2, today's at 1.
        const QStringList all = {morning.DateStart.toString(Qt::ISODateWithMs) + "|1",
                                 afternoon.DateStart.toString(Qt::ISODateWithMs) + "|2",
                                 today.DateStart.toString(Qt::ISODateWithMs) + "|1"};
        for (const QString& file : {dataFile, collected()}) {
            QCOMPARE(support::data::inspectRows(file, computerUse), all);
            QCOMPARE(support::data::inspectRows(file, "SELECT EventType FROM DeskUse"), QStringList{"120"});
            QCOMPARE(support::data::inspectRows(file, "SELECT Setting, NewValue FROM SettingChanges"),
                     QStringList{"301|45"});
            support::data::closeInspector(file);
        }
        // Nothing of the push is left in either folder.
        QCOMPARE(QDir(m_share.filePath("data")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(collected()).fileName()});
        QCOMPARE(QDir(QFileInfo(dataFile).absolutePath()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A collected file the push cannot read as this user's data file is neither taken in nor
    // replaced: it may hold rows of another computer that nothing else keeps.
    void unreadableCollectedFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("otherOwner");
        // Constructed from a plain C string, the QByteArray stops at the embedded NUL, so the file
        // holds only the text before it. That is not a usable data file.
        QTest::newRow("no data file") << QByteArray("SQLite format 3\0 but nothing after it") << false;
        // The other-owner row writes a valid empty data file and then gives it to another user id
        // with chown.
        QTest::newRow("another user's") << QByteArray() << true;
    }

    void unreadableCollectedFileIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, otherOwner);
        const QString dataFile = data::Database::dataFilePath();
        {
            data::Database db(dataFile);
            QVERIFY(db.open());
            QVERIFY(db.insertComputerUse({QDateTime::currentDateTime().addSecs(-60), QDateTime::currentDateTime(), 1}));
        }
        QFile::remove(collected());
        if (otherOwner) {
            {
                data::Database db(collected());
                QVERIFY(db.open());
            }
            // chown only succeeds with the needed privilege. Otherwise the test is skipped instead
            // of failing.
            if (QProcess::execute(QStringLiteral("chown"), {QStringLiteral("65534:65534"), collected()}) != 0)
                QSKIP("Only root can give a file to another user.");
        } else {
            QVERIFY(writeFile(collected(), content));
        }
        const QByteArray collectedBefore = readFile(collected());
        const QByteArray dataBefore = readFile(dataFile);

        support::LogCapture log;
        sync::Controller_ controller;
        controller.onTimerTimeout();
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // Pass 1 ran above, so these passes complete a full round and end in the push.
        for (int pass = 2; pass <= sync::Controller_::kPassesPerDataCopy; ++pass)
            controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);

        QCOMPARE(changed.size(), 0);
        QVERIFY(log.contains("sync.Controller: Local data file synchronize to remote location failed."));
        // Besides the generic failure line, some message must contain "is not replaced". On
        // failure, all messages are printed.
        QVERIFY2(!log.messages().filter(QStringLiteral("is not replaced")).isEmpty(),
                 qPrintable(log.messages().join('\n')));
        QCOMPARE(readFile(collected()), collectedBefore);
        QCOMPARE(readFile(dataFile), dataBefore);
        // No temporary file of the refused push is left next to the kept collected file.
        QCOMPARE(QDir(m_share.filePath("data")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(collected()).fileName()});
        QFile::remove(collected());
    }

    // The raw rows of a data file, with the types they are stored with.
    static QStringList rawRows(const QString& file)
    {
        // One string per row, with the table's name first. typeof columns make rows stored as text
        // differ from rows stored as integers even when they print alike.
        QStringList rows;
        // ORDER BY 2 sorts each table by its time column, so two files with the same rows give
        // equal lists.
        for (const char* statement :
             {"SELECT 'ComputerUse', DateStart, typeof(DateStart), DateStop, DeskPosition, typeof(DeskPosition) FROM "
              "ComputerUse ORDER BY 2",
              "SELECT 'DeskUse', Timestamp, EventType, typeof(EventType), Position FROM DeskUse ORDER BY 2",
              "SELECT 'SettingChanges', Timestamp, Setting, typeof(Setting), NewValue FROM SettingChanges ORDER BY 2"})
            rows << support::data::inspectRows(file, QLatin1String(statement));
        support::data::closeInspector(file);
        return rows;
    }

    // A data file of this computer with a morning, a desk event and a setting change of yesterday,
    // and the account with a mail address.
    static void writeLocalDay(const QDate& day)
    {
        // The file is deleted first, so it holds exactly the four rows below. rawRows then returns
        // three, one per row table.
        const QString dataFile = data::Database::dataFilePath();
        QFile::remove(dataFile);
        data::Database db(dataFile);
        QVERIFY(db.open());
        QVERIFY(db.insertUserInformation(
            {data::settings().UserId, QStringLiteral("Ada"), QStringLiteral("ada@example.org"), QStringLiteral("t")}));
        QVERIFY(db.insertComputerUse({QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(9, 30)), 1}));
        QVERIFY(db.insertDeskUse({QDateTime(day, QTime(9, 10)), 152, 1, 1, 2, 11000}));
        QVERIFY(db.insertSettingChange({QDateTime(day, QTime(9, 20)), 301, QVariant(40), QVariant(45)}));
    }

    // The passes up to a push, and the push; the first pass of a controller copies the
    // configuration that names the collection folder.
    static void push(sync::Controller_& controller, int passes = sync::Controller_::kPassesPerDataCopy)
    {
        // Each call runs this many passes on the given controller, then waits up to 60 s for the
        // push that the last pass may have started.
        for (int pass = 1; pass <= passes; ++pass)
            controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 60000);
    }

    // A collected file of another account, rows the program cannot have written, and this
    // computer's own rows as another SQLite writer stores them: none of them enters the data file,
    // and a file of another account is kept as it is and said once to the user.
    void collectedRowsThisProgramCannotHaveWrittenStayOut_data()
    {
        // An empty schema makes the program's own tables. A non-empty one is run as
        // semicolon-separated statements to build other tables.
        QTest::addColumn<QString>("schema"); // empty: the program's own
        // The id "none" writes no UserInformation row at all.
        QTest::addColumn<QString>("id");     // the collected file's account; empty: this one
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("refused");
        const QString day = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        const QString afternoon =
            QStringLiteral("INSERT INTO ComputerUse VALUES ('%1T14:00:00.000', '%1T14:45:00.000', 2)").arg(day);
        // A collected file under a fresh random id belongs to another account and must be refused.
        QTest::newRow("another account") << QString() << QUuid::createUuid().toString(QUuid::WithoutBraces)
                                         << "eve@example.org" << QStringList{afternoon} << true;
        // Same id as this user but a different mail address: still refused, so the id alone does
        // not identify the account.
        QTest::newRow("another account of the same id")
            << QString() << QString() << "eve@example.org" << QStringList{afternoon} << true;
        QTest::newRow("no account") << QString() << "none" << QString() << QStringList{afternoon} << true;
        // Each row breaks one expectation: an unreadable time, a far-future start, a stop before
        // its start, a position outside the range, a negative or fractional position, a start far
        // in the past, desk codes not used, and setting times or codes not used. The file itself
        // is not refused.
        QTest::newRow("rows this program cannot have written")
            << QString() << QString() << QString()
            << QStringList{QStringLiteral("INSERT INTO ComputerUse VALUES ('zzz', 'zzz', 1)"),
                           QStringLiteral("INSERT INTO ComputerUse VALUES ('2099-06-01T09:00:00.000', "
                                          "'2099-06-01T10:00:00.000', 1)"),
                           QStringLiteral("INSERT INTO ComputerUse VALUES ('%1T11:00:00.000', '%1T10:00:00.000', 1)")
                               .arg(day),
                           QStringLiteral("INSERT INTO ComputerUse VALUES ('%1T11:00:00.000', '%1T11:30:00.000', 999)")
                               .arg(day),
                           QStringLiteral("INSERT INTO ComputerUse VALUES ('%1T12:00:00.000', '%1T12:30:00.000', -5)")
                               .arg(day),
                           QStringLiteral("INSERT INTO ComputerUse VALUES ('%1T12:40:00.000', '%1T12:50:00.000', 1.5)")
                               .arg(day),
                           QStringLiteral(
                               "INSERT INTO ComputerUse VALUES ('1800-01-01T00:00:00.000', '%1T13:00:00.000', 1)")
                               .arg(day),
                           QStringLiteral("INSERT INTO DeskUse VALUES ('%1T13:10:00.000', 999, 1, 1, 2, 0)").arg(day),
                           QStringLiteral("INSERT INTO DeskUse VALUES ('%1T13:20:00.000', 152, 1, 1, 999, 0)").arg(day),
                           QStringLiteral("INSERT INTO DeskUse VALUES ('%1T13:30:00.000', 152, 7, 1, 2, 0)").arg(day),
                           QStringLiteral("INSERT INTO SettingChanges VALUES ('9999-01-01T00:00:00.000', 301, 40, 46)"),
                           QStringLiteral("INSERT INTO SettingChanges VALUES ('%1T13:40:00.000', 999, 40, 46)")
                               .arg(day)}
            << false;
        // Times with a blank for the T and no milliseconds, numbers as text, columns of no type.
        QTest::newRow("this computer's rows stored as text")
            << QStringLiteral("CREATE TABLE UserInformation (Id, Name, EMail, Token);"
                              "CREATE TABLE ComputerUse (DateStart, DateStop, DeskPosition);"
                              "CREATE TABLE DeskUse (Timestamp, EventType, Controller, Method, Position, "
                              "PositionHeight);"
                              "CREATE TABLE SettingChanges (Timestamp, Setting, OldValue, NewValue)")
            << QString() << QString()
            << QStringList{QStringLiteral("INSERT INTO ComputerUse VALUES ('%1 09:00:00', '%1 09:30:00.000', '1')")
                               .arg(day),
                           QStringLiteral("INSERT INTO DeskUse VALUES ('%1 09:10:00', '152', '1', '1', '2', '11000')")
                               .arg(day),
                           QStringLiteral("INSERT INTO SettingChanges VALUES ('%1 09:20:00', '301', '40', '45')")
                               .arg(day)}
            << false;
    }

    void collectedRowsThisProgramCannotHaveWrittenStayOut()
    {
        QFETCH(QString, schema);
        QFETCH(QString, id);
        QFETCH(QString, mail);
        QFETCH(QStringList, rows);
        QFETCH(bool, refused);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        writeLocalDay(yesterday);
        const QString dataFile = data::Database::dataFilePath();
        const QStringList localRows = rawRows(dataFile);
        QCOMPARE(localRows.size(), 3);
        QFile::remove(collected());
        {
            // For the program's schema, the file is created through data::Database and then closed
            // and released. Only then does the inspector connection open it to add the rows.
            if (schema.isEmpty()) {
                data::Database db(collected());
                QVERIFY(db.open());
                db.close();
                data::Database::releaseConnection(collected());
            }
            QSqlDatabase db = support::data::inspector(collected());
            QStringList statements = schema.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // Builds the account row from the row's id, falling back to this user's id when empty,
            // and from the row's mail.
            if (id != QLatin1String("none"))
                statements << QStringLiteral("INSERT INTO UserInformation (Id, Name, EMail, Token) VALUES ('%1', "
                                             "'Eve', '%2', '')")
                                  .arg(id.isEmpty() ? data::settings().UserId : id, mail);
            for (const QString& statement : statements + rows) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(statement), qPrintable(statement + ": " + query.lastError().text()));
            }
            support::data::closeInspector(collected());
        }
        // Snapshot used to show that a refused file stays byte for byte.
        const QByteArray collectedBefore = readFile(collected());

        sync::Controller_ controller;
        controller.onTimerTimeout();
        // collectedFileRefused is spied through the SIGNAL macro by its string signature, which
        // must match the declared one.
        QSignalSpy told(&controller, SIGNAL(collectedFileRefused(QString)));
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // With the pass above, kPassesPerDataCopy - 1 passes complete the first round and push.
        // The second call is a full round and a second push. So two pushes happen: two
        // synchronized when accepted, and still one refusal when refused.
        push(controller, sync::Controller_::kPassesPerDataCopy - 1);
        push(controller);

        // The data file must keep exactly its own rows, storage types included, so nothing from
        // the collected file entered it.
        QCOMPARE(rawRows(dataFile), localRows);
        if (refused) {
            QCOMPARE(readFile(collected()), collectedBefore);
            QCOMPARE(changed.size(), 0);
            // Said once, naming the file as the configuration does.
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().first().toString().contains(
                         QStringLiteral("//fileserver/postura/data/%1.ptad").arg(data::settings().UserId)),
                     qPrintable(told.first().first().toString()));
        } else {
            // When accepted, the collected file is replaced by the data file's rows. The
            // text-stored duplicates do not survive as extra rows.
            QCOMPARE(rawRows(collected()), localRows);
            QCOMPARE(changed.size(), 2);
            QCOMPARE(told.size(), 0);
        }
        QFile::remove(collected());
    }

    // A remaker set: the figures of the days that received rows are made in the transaction that
    // takes them in, and the file goes out in the same pass; one that fails leaves the data file
    // and the collected file as they were.
    void figuresOfTakenDaysAreMadeWithTheirRows_data()
    {
        QTest::addColumn<bool>("made");
        QTest::newRow("figures made") << true;
        QTest::newRow("figures that cannot be made") << false;
    }

    void figuresOfTakenDaysAreMadeWithTheirRows()
    {
        QFETCH(bool, made);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        writeLocalDay(yesterday);
        const QString dataFile = data::Database::dataFilePath();
        const QStringList localRows = rawRows(dataFile);
        QFile::remove(collected());
        {
            data::Database db(collected());
            QVERIFY(db.open());
            QVERIFY(db.insertUserInformation({data::settings().UserId, QStringLiteral("Ada"), QString(), QString()}));
            QVERIFY(db.insertComputerUse({QDateTime(yesterday, QTime(14, 0)), QDateTime(yesterday, QTime(14, 45)), 2}));
        }
        data::Database::releaseConnection(collected());
        const QByteArray collectedBefore = readFile(collected());

        sync::Controller_ controller;
        // Records every day list the remaker receives, across calls.
        QList<QDate> remade;
        // The day's seconds, as the rows it reads in the push's transaction give them.
        controller.setFiguresRemaker([&remade, made](data::Database& db, const QList<QDate>& days) {
            for (const QDate& day : days) {
                QVector<data::record::ComputerUse> periods;
                if (!db.selectComputerUse(day, periods))
                    return false;
                data::record::daily::Usage usage;
                usage.Date = day;
                for (const data::record::ComputerUse& period : qAsConst(periods))
                    usage.Total += unsigned(period.DateStart.secsTo(period.DateStop));
                if (!db.insertDailyUsage(usage))
                    return false;
            }
            remade << days;
            return made;
        });
        // Pass 1 copies the configuration. The kPassesPerDataCopy - 1 passes below complete one
        // round, so there is exactly one push.
        controller.onTimerTimeout();
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        QSignalSpy taken(&controller, &sync::Controller_::rowsCollected);
        push(controller, sync::Controller_::kPassesPerDataCopy - 1);

        QCOMPARE(remade, QList<QDate>{yesterday});
        // rowsCollected is not emitted when a remaker is set, because the figures are already made
        // in the push itself.
        QCOMPARE(taken.size(), 0);
        const QString total = QStringLiteral("SELECT Total FROM DailyUsage");
        if (made) {
            QCOMPARE(changed.size(), 1);
            for (const QString& file : {dataFile, collected()}) {
                // The local morning of 09:00 to 09:30 is 1800 s and the taken afternoon of 14:00
                // to 14:45 is 2700 s, so both files hold 4500.
                QCOMPARE(support::data::inspectRows(file, total), QStringList{QString::number(30 * 60 + 45 * 60)});
                QCOMPARE(support::data::inspectRows(file, "SELECT COUNT(*) FROM ComputerUse"), QStringList{"2"});
                support::data::closeInspector(file);
            }
        } else {
            QCOMPARE(changed.size(), 0);
            QCOMPARE(rawRows(dataFile), localRows);
            // No DailyUsage row survives a false remaker: its insert was undone together with the
            // taken rows.
            QCOMPARE(support::data::inspectRows(dataFile, total), QStringList());
            support::data::closeInspector(dataFile);
            QCOMPARE(readFile(collected()), collectedBefore);
        }
        QFile::remove(collected());
    }

    // A collected file of a million rows, made here by SQLite itself: the push takes it in with the
    // process's peak memory near where it stood, and a writer of the data file, waiting no longer
    // than a persist does, gets in while the push is under way: it finds some of the collected days
    // taken in and others still to come. (A write that meets a step still keeps its rows for the
    // next persist; how many do depends on how busy the machine is, so that is only reported.)
    void aMillionCollectedRowsTakeLittleMemoryAndHoldNoWriter()
    {
        const QString dataFile = data::Database::dataFilePath();
        writeLocalDay(QDate::currentDate().addDays(-1));
        QFile::remove(collected());
        {
            data::Database db(collected());
            QVERIFY(db.open());
            QVERIFY(db.insertUserInformation({data::settings().UserId, QStringLiteral("Ada"), QString(), QString()}));
            db.close();
        }
        // Releases the program's connection so that the inspector connection below can fill the
        // file.
        data::Database::releaseConnection(collected());
        {
            // A thousand days before today, a thousand periods of 30 s each from 4:00 on, away from
            // the hours the clock changes in.
            QSqlQuery query(support::data::inspector(collected()));
            // Numbers i from 0 to 999999. Day offset 1 + i / 1000 gives 1 to 1000 days back, with
            // 1000 rows a day. The start is 240 + i % 1000 minutes after midnight, from 4:00 to
            // 20:39. Each period lasts 30 s, and the position is i % 8.
            QVERIFY2(query.exec(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999), "
                         "t(i, s) AS (SELECT i, datetime('now', 'localtime', 'start of day', '-' || (1 + i / 1000) || "
                         "' days', '+' || ((240 + i % 1000) * 60) || ' seconds') FROM n) "
                         "INSERT INTO ComputerUse SELECT strftime('%Y-%m-%dT%H:%M:%f', s), "
                         "strftime('%Y-%m-%dT%H:%M:%f', s, '+30 seconds'), i % 8 FROM t")),
                     qPrintable(query.lastError().text()));
            support::data::closeInspector(collected());
        }
        const qint64 size = QFileInfo(collected()).size();
        // More than 40 MiB (40 << 20 bytes), so the memory bound below is measured against a large
        // file.
        QVERIFY2(size > (qint64(40) << 20), qPrintable(QString::number(size)));

        // What a persist does every few minutes, here twice a second.
        int writes = 0;
        int failedWrites = 0;
        int writesAmidThePush = 0;
        // The collected days before yesterday: this computer wrote none of them.
        const QString olderDays = QStringLiteral("SELECT COUNT(*) FROM ComputerUse WHERE DateStart < date('now', "
                                                 "'localtime', '-1 day')");
        // Every day except yesterday: i from 1000 up, 999000 rows. A count strictly between zero
        // and this means the push has taken in some older days but not all.
        const int olderRows = 999 * 1000;
        QTimer writer;
        // Each tick opens the data file with the program's busy timeout and writes a one-second
        // period ending now. It then counts the older collected days already present. Rows written
        // now fall today, so they never enter that count or the final one.
        connect(&writer, &QTimer::timeout, this, [&]() {
            data::Database db(dataFile);
            db.setBusyTimeout(data::Database::kBusyTimeoutMs);
            const QDateTime now = QDateTime::currentDateTime();
            const bool written = db.open() && db.insertComputerUse({now.addSecs(-1), now, 1});
            db.close();
            ++writes;
            failedWrites += written ? 0 : 1;
            if (!written)
                return;
            const int taken = support::data::inspectRows(dataFile, olderDays).value(0).toInt();
            support::data::closeInspector(dataFile);
            writesAmidThePush += taken > 0 && taken < olderRows ? 1 : 0;
        });
        struct rusage usage;
        QCOMPARE(::getrusage(RUSAGE_SELF, &usage), 0);
        // ru_maxrss is in kilobytes on Linux, so shifting by 10 gives bytes.
        const qint64 peakBefore = qint64(usage.ru_maxrss) << 10;

        sync::Controller_ controller;
        // The figures are not what is looked at here: the file goes out in the same pass.
        controller.setFiguresRemaker([](data::Database&, const QList<QDate>&) { return true; });
        controller.onTimerTimeout();
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // Every 500 ms while the push runs, since push() processes events as it waits.
        writer.start(500);
        push(controller, sync::Controller_::kPassesPerDataCopy - 1);
        writer.stop();

        QCOMPARE(::getrusage(RUSAGE_SELF, &usage), 0);
        const qint64 grown = (qint64(usage.ru_maxrss) << 10) - peakBefore;
        qInfo("Collected file %lld bytes; peak memory grew by %lld bytes; %d writes meanwhile, %d amid the push, %d "
              "met a step.",
              size, grown, writes, writesAmidThePush, failedWrites);
        QCOMPARE(changed.size(), 1);
        QVERIFY(writesAmidThePush > 0);
        // Peak growth must stay below a quarter of the file size. For a 48 MiB file that is 12
        // MiB, so the rows are not all held in memory at once.
        QVERIFY2(grown < size / 4, qPrintable(QString::number(grown)));
        // Every row of the collected file, and this computer's morning of yesterday.
        QCOMPARE(support::data::inspectRows(dataFile, "SELECT COUNT(*) FROM ComputerUse WHERE DateStart < date('now', "
                                                      "'localtime')"),
                 QStringList{QStringLiteral("1000001")});
        support::data::closeInspector(dataFile);
        QFile::remove(collected());
        QFile::remove(dataFile);
    }

    // Linux reads "//tmp/x" as "/tmp/x": a share with no mount behind it is not found, and the local
    // folder of that spelling is neither read nor written.
    void unmountedShareIsNotFoundAndItsLocalLookAlikeStaysAsItWas()
    {
        QTemporaryDir lookAlike;
        // A leading slash turns a path like /tmp/abc into //tmp/abc. That is a share spelling the
        // resolver has no mount for.
        const QString share = QLatin1Char('/') + lookAlike.path();
        QVERIFY(QDir().mkpath(lookAlike.filePath(QStringLiteral("data"))));
        QVERIFY(QDir().mkpath(lookAlike.filePath(QStringLiteral("config"))));
        QVERIFY(writeFile(lookAlike.filePath(QStringLiteral("config/configuration.ini")), "SynchronizeInterval=5\n"));
        QVERIFY(writeFile(lookAlike.filePath(QStringLiteral("config/presets.xml")), kPresets));
        QVERIFY(writeFile(lookAlike.filePath(QStringLiteral("config/surveys.xml")), kSurveys));
        // The look-alike files are an hour in the future, so they would win any time comparison if
        // they were ever read.
        for (const char* name : {"configuration.ini", "presets.xml", "surveys.xml"})
            setModified(lookAlike.filePath(QStringLiteral("config/") + QLatin1String(name)),
                        QDateTime::currentDateTime().addSecs(3600));
        m_install->writeFile(QStringLiteral("environment.ini"), environmentIni(share).toUtf8());
        m_install->reinitialize();
        // Puts back the mounted share spelling whatever the outcome, so the slots after this one
        // run as before.
        const auto restore = qScopeGuard([this] {
            m_install->writeFile(QStringLiteral("environment.ini"),
                                 environmentIni(QStringLiteral("//fileserver/postura")).toUtf8());
            m_install->reinitialize();
        });
        // The local configuration points the push at the look-alike's data folder under the
        // unmounted spelling.
        const QByteArray configuration = "RemoteDataLocation=" + share.toUtf8() + "/data/\nSynchronizeInterval=30\n";
        QVERIFY(writeFile(local(QStringLiteral("configuration.ini")), configuration));
        data::configuration(true);
        {
            data::Database db(data::Database::dataFilePath());
            QVERIFY(db.open());
        }

        support::LogCapture log;
        sync::Controller_ controller;
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        for (int pass = 1; pass <= sync::Controller_::kPassesPerDataCopy; ++pass)
            controller.onTimerTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isPushing(), 30000);

        for (const char* line :
             {"Remote configuration file not found.", "Remote presets file not found.",
              "Remote surveys file not found.", "Local data file synchronize to remote location failed."})
            QVERIFY2(log.contains(QStringLiteral("sync.Controller: ") + QLatin1String(line)), line);
        QVERIFY(!log.messages().join('\n').contains("synchronized."));
        QCOMPARE(changed.size(), 0);
        // The local configuration stays as written here, and no presets or surveys copy appears.
        QCOMPARE(readFile(local(QStringLiteral("configuration.ini"))), configuration);
        QVERIFY(!QFile::exists(local(QStringLiteral("presets.xml"))));
        QVERIFY(!QFile::exists(local(QStringLiteral("surveys.xml"))));
        // The look-alike data folder must stay completely empty, hidden and system entries
        // included.
        QCOMPARE(QDir(lookAlike.filePath(QStringLiteral("data")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void baselinePeriodEmitsOnEveryPass()
    {
        sync::Controller_ controller;
        // Pass 1 copies the files while the reminder level is still 1, as init set it.
        controller.onTimerTimeout();
        data::Settings settings = data::settings(true);
        settings.setReminderLevel(0);
        data::setSettings(settings, true);
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        // With level 0, both passes emit synchronized even though nothing on the share changed.
        controller.onTimerTimeout();
        controller.onTimerTimeout();
        QCOMPARE(changed.size(), 2);
    }

    // Runs last: it takes the share locations away.
    void noRemoteLocationGivesNoTimer()
    {
        // An empty environment.ini names no share location. This slot does not restore it, which
        // is why it must stay the last slot.
        m_install->writeFile(QStringLiteral("environment.ini"), QByteArray());
        m_install->reinitialize();
        // A configuration with an interval but no RemoteDataLocation, written to where the program
        // reads it.
        QVERIFY(writeFile(core::Environment_::instance().configurationFilePath(), "SynchronizeInterval=30\n"));
        data::configuration(true);
        support::LogCapture log;
        sync::Controller_ controller;
        QSignalSpy changed(&controller, &sync::Controller_::synchronized);
        controller.initialize();
        QVERIFY(!controller.isActive());
        QCOMPARE(changed.size(), 0);
        // Besides no timer and no signal, no message of the controller's category appears at all.
        QVERIFY(!log.messages().join('\n').contains("sync.Controller"));
    }
};

// Entry point that runs the slots of TestSyncFolder in order.
POSTURA_TEST_MAIN(TestSyncFolder)
#include "test_sync_folder.moc"
