// The built program's folders and files as another local user would find them: private whatever
// the umask, no log written through a link, nothing of a killed save left behind, and a start
// that needs neither its standard descriptors nor an address space beyond its own.
#include "data/Database.h"
#include "program_rig.h"
#include "support/ProcessFaults.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

namespace {
const QString kStarted = QStringLiteral("core: language=");

int modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Starts the program (through the programs given first, strace or a shell) under the umask; true
// once it has logged its start.
bool startProgram(QProcess& program, const support::ProgramHome& home, mode_t mask = 022,
                  const QStringList& through = QStringList())
{
    program.setProcessEnvironment(home.environment());
    const mode_t previous = ::umask(mask);
    if (through.isEmpty())
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
    else
        program.start(through.first(), through.mid(1) + QStringList{QStringLiteral(POSTURA_EXECUTABLE)});
    const bool started = program.waitForStarted(10000);
    ::umask(previous);
    QElapsedTimer waited;
    waited.start();
    while (started && program.state() == QProcess::Running && waited.elapsed() < 60000 &&
           home.logLines().filter(kStarted).isEmpty())
        program.waitForFinished(100);
    return !home.logLines().filter(kStarted).isEmpty();
}

// Every folder and file below the home folder, by path.
QStringList contentOf(const QString& home)
{
    QStringList paths;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

// The leftovers of a settings save in the settings folder.
QStringList settingsLeftovers(const support::ProgramHome& home)
{
    return QDir(home.dataFolder()).entryList({QStringLiteral("settings.ini.*")}, QDir::Files | QDir::System);
}
} // namespace

class TestPrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    // A first start in an empty home: each folder it makes is 0700 and each file 0600 whatever the
    // umask; a folder the user made before keeps its mode.
    void aFirstStartMakesNothingOthersMayUse_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("userMadeLocal");
        QTest::newRow("umask 000") << 0000 << false;
        QTest::newRow("umask 022") << 0022 << false;
        QTest::newRow("umask 077") << 0077 << false;
        QTest::newRow("umask 000, ~/.local made by the user") << 0000 << true;
    }

    void aFirstStartMakesNothingOthersMayUse()
    {
        QFETCH(int, mask);
        QFETCH(bool, userMadeLocal);
        support::ProgramHome home;
        const QString local = home.path() + QStringLiteral("/.local");
        QVERIFY(QDir(local).removeRecursively());
        if (userMadeLocal) {
            QVERIFY(QDir().mkdir(local));
            QVERIFY(::chmod(QFile::encodeName(local).constData(), 0755) == 0);
        }
        const QStringList before = contentOf(home.path());
        QProcess program;
        const auto ended = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        QVERIFY2(startProgram(program, home, mode_t(mask)), qPrintable(home.logLines().join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.settingsFilePath()), 30000);
        apptest::quit(home.environment(), program);

        QStringList made;
        for (const QString& path : contentOf(home.path())) {
            if (before.contains(path))
                continue;
            const QFileInfo info(path);
            // The instance check's socket is no file of data.
            if (!info.isDir() && !info.isFile())
                continue;
            made << QStringLiteral("%1 %2").arg(path.mid(home.path().size())).arg(modeOf(path), 0, 8);
        }
        QVERIFY(made.contains(QStringLiteral("/.local/share/Korvane/Postura/settings.ini 600")));
        QVERIFY(made.contains(QStringLiteral("/.local/share/Korvane/Postura/pta.log 600")));
        for (const QString& entry : made) {
            const QString path = home.path() + entry.section(QLatin1Char(' '), 0, 0);
            const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
            QVERIFY2(modeOf(path) == expected, qPrintable(made.join('\n')));
        }
        if (userMadeLocal)
            QCOMPARE(modeOf(local), 0755);
        else
            QCOMPARE(modeOf(local), 0700);
    }

    // Another user's link in place of the log: the program writes nothing through it and says so
    // once, as for any log file it cannot use.
    void aLinkInPlaceOfTheLogIsRefused()
    {
        const support::ProgramHome home;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("notes.txt"));
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("mine\n") == 5);
        }
        QVERIFY(QFile::link(victim, home.logFilePath()));
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(10000));
        const QString line =
            QStringLiteral("postura: the log file %1 is not used: it is a link, and this file is never "
                           "written through a link; log entries are dropped.")
                .arg(home.logFilePath());
        QByteArray errors;
        QElapsedTimer waited;
        waited.start();
        while (!errors.contains(line.toLocal8Bit()) && waited.elapsed() < 30000 &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(100);
            errors += program.readAllStandardError();
        }
        apptest::quit(home.environment(), program);
        errors += program.readAllStandardError();
        QCOMPARE(errors.count(line.toLocal8Bit()), 1);
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine\n"));
        QCOMPARE(QFileInfo(home.logFilePath()).symLinkTarget(), victim);
    }

    // Killed in the sync of the new settings file, the program leaves it private; the next start
    // removes it.
    void theNextStartRemovesWhatAKilledSaveLeft()
    {
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        support::ProgramHome home;
        // The first start writes the settings file, with the user id it makes.
        QVERIFY(QFile::remove(home.settingsFilePath()));
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        {
            QProcess traced;
            QVERIFY(startProgram(traced, home, 022,
                                 {support::strace(), QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                                  QStringLiteral("-e"), QStringLiteral("trace=fsync"), QStringLiteral("-o"), trace}));
            apptest::quit(home.environment(), traced);
        }
        const int at = support::tracedCallNumber(trace, "/settings.ini.");
        QVERIFY(at > 0);
        QVERIFY(QFile::remove(home.settingsFilePath()));
        QFile::remove(home.logFilePath());

        QProcess killed;
        killed.setProcessEnvironment(home.environment());
        killed.start(support::strace(),
                     {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                      QStringLiteral("-e"), QStringLiteral("inject=fsync:signal=KILL:when=%1").arg(at),
                      QStringLiteral(POSTURA_EXECUTABLE)});
        QVERIFY(killed.waitForFinished(60000));
        QStringList left = settingsLeftovers(home);
        // The killed save held the settings lock too; its file goes at the next save.
        left.removeAll(QStringLiteral("settings.ini.lock"));
        QCOMPARE(left.size(), 1);
        QCOMPARE(modeOf(home.dataFolder() + QLatin1Char('/') + left.first()), 0600);

        QProcess next;
        const auto ended = qScopeGuard([&next] {
            next.kill();
            next.waitForFinished(10000);
        });
        QVERIFY(startProgram(next, home));
        // Looked at once it has ended: while it runs, a save of its own may be on the way.
        apptest::quit(home.environment(), next);
        QCOMPARE(settingsLeftovers(home), QStringList());
    }

    // The INI files are read in memory: a start makes nothing in the temporary folder, where a
    // kill would leave it behind.
    void aStartMakesNothingInTheTemporaryFolder()
    {
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        support::ProgramHome home;
        QTemporaryDir temporary;
        home.setEnvironmentValue(QStringLiteral("TMPDIR"), temporary.path());
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        QProcess traced;
        QVERIFY(startProgram(traced, home, 022,
                             {support::strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=mkdir,mkdirat,creat,open,openat"), QStringLiteral("-o"), trace}));
        apptest::quit(home.environment(), traced);
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray place = "\"" + QFile::encodeName(temporary.path()) + "/";
        QList<QByteArray> made;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.contains(place))
                made << line;
        }
        QVERIFY2(made.isEmpty(), made.join('\n').constData());
    }

    // Started with descriptors 0, 1 and 2 closed, the program opens its data file all the same.
    void theDataFileOpensWithoutStandardDescriptors()
    {
        const support::ProgramHome home;
        QProcess program;
        const auto ended = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        QVERIFY(startProgram(
            program, home, 022,
            {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" <&- >&- 2>&-")}));
        // SQLite could not open a database at all: the data file would never be made.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(home.dataFilePath()), qPrintable(home.logLines().join('\n')),
                                  30000);
        apptest::quit(home.environment(), program);
        QVERIFY2(home.logLines().filter(QStringLiteral("Start refused")).isEmpty(),
                 qPrintable(home.logLines().join('\n')));
        data::Database database(home.dataFilePath());
        QVERIFY(database.open());
        QVERIFY(database.integrityCheck());
    }

    // A few hundred MiB above the address space the program takes in its usual start are enough
    // for another start: no read reserves more than its file holds.
    void startsInALimitedAddressSpace()
    {
        const support::ProgramHome home;
        qint64 usual = 0;
        {
            QProcess program;
            QVERIFY(startProgram(program, home));
            usual = support::addressSpaceOf(program.processId());
            apptest::quit(home.environment(), program);
        }
        QVERIFY(usual > 0);
        QFile::remove(home.logFilePath());
        support::LimitedProcess limited;
        limited.limit = rlim_t(usual + (qint64(300) << 20));
        QVERIFY2(startProgram(limited, home), qPrintable(home.logLines().join('\n')));
        apptest::quit(home.environment(), limited);
    }
};

POSTURA_TEST_MAIN(TestPrivateFiles)
#include "test_private_files.moc"
