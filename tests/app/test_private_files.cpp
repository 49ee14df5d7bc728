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
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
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
                           "written through a link; log entries are kept until it takes them.")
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

    // Beside settings.ini and the local copies, a start takes away only what a killed save or push
    // of this computer left (its name has this computer's name and an ended process's id); every
    // other file stays, whatever its name looks like, and so does a file of a save that still runs
    // or of another computer sharing the folder. Leftovers beside the file a linked settings.ini
    // leads to are found too.
    void aStartRemovesOnlyWhatAKilledSaveLeft_data()
    {
        // In the names: %1 this computer's machine id, %h its host name, %2 a process that has
        // ended, %3 one that runs.
        QTest::addColumn<QString>("name");
        // The name is beside the file that settings.ini, a link, leads to ("kept.ini" elsewhere).
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("removed");
        QTest::newRow("settings.ini with a year") << "settings.ini.2024.bak" << false << false;
        QTest::newRow("settings.ini with a number") << "settings.ini.99999.orig" << false << false;
        QTest::newRow("settings.ini with leading zeros") << "settings.ini.0031118.x" << false << false;
        QTest::newRow("configuration.ini with a year") << "configuration.ini.2023.bak" << false << false;
        QTest::newRow("presets.xml with a date") << "presets.xml.20240501.old" << false << false;
        QTest::newRow("surveys.xml with a number") << "surveys.xml.%2.draft" << false << false;
        QTest::newRow("snapshot with a year") << ".snapshot.ptad.2024.bak" << false << false;
        QTest::newRow("the linked file with a year") << "kept.ini.2024.bak" << true << false;
        QTest::newRow("another computer's save") << "settings.ini.~postura~desk-17~%2~k3j9" << false << false;
        QTest::newRow("another computer's save, named as before") << "settings.ini.%2.k3j9" << false << false;
        QTest::newRow("a computer named longer") << "settings.ini.~postura~%1.example~%2~k3j9" << false << false;
        QTest::newRow("this computer's host name") << "settings.ini.~postura~%h~%2~k3j9" << false << false;
        QTest::newRow("another computer's snapshot") << ".snapshot.ptad.~postura~desk-17~%2~k3j9" << false << false;
        QTest::newRow("a save that runs") << "settings.ini.~postura~%1~%3~k3j9" << false << false;
        QTest::newRow("a killed save's name, longer") << "settings.ini.~postura~%1~%2~k3j9.bak" << false << false;
        QTest::newRow("a killed save of settings.ini") << "settings.ini.~postura~%1~%2~k3j9" << false << true;
        QTest::newRow("a killed save of configuration.ini") << "configuration.ini.~postura~%1~%2~k3j9" << false << true;
        QTest::newRow("a killed push's snapshot") << ".snapshot.ptad.~postura~%1~%2~k3j9" << false << true;
        QTest::newRow("a killed push's snapshot journal")
            << ".snapshot.ptad.~postura~%1~%2~k3j9-journal" << false << true;
        QTest::newRow("a killed push's snapshot journal, longer")
            << ".snapshot.ptad.~postura~%1~%2~k3j9-journal.bak" << false << false;
        QTest::newRow("a killed save of the linked file") << "kept.ini.~postura~%1~%2~k3j9" << true << true;
    }

    void aStartRemovesOnlyWhatAKilledSaveLeft()
    {
        QFETCH(QString, name);
        QFETCH(bool, linked);
        QFETCH(bool, removed);
        support::ProgramHome home;
        QTemporaryDir elsewhere;
        QString folder = home.dataFolder();
        if (linked) {
            folder = elsewhere.path();
            const QString kept = elsewhere.filePath(QStringLiteral("kept.ini"));
            QVERIFY(QFile::rename(home.settingsFilePath(), kept));
            QVERIFY(QFile::link(kept, home.settingsFilePath()));
        }
        const qint64 endedId = support::endedProcessId();
        QVERIFY(endedId > 0);
        // Replaced each by itself: not every row has each marker.
        name.replace(QLatin1String("%1"), support::computerInFileNames())
            .replace(QLatin1String("%h"), QSysInfo::machineHostName())
            .replace(QLatin1String("%2"), QString::number(endedId))
            .replace(QLatin1String("%3"), QString::number(QCoreApplication::applicationPid()));
        const QString path = folder + QLatin1Char('/') + name;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("mine\n") == 5);
        }
        QProcess program;
        const auto ended = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished(10000);
        });
        QVERIFY2(startProgram(program, home), qPrintable(home.logLines().join('\n')));
        apptest::quit(home.environment(), program);
        QVERIFY2(QFileInfo(home.settingsFilePath()).isSymLink() == linked, qPrintable(home.settingsFilePath()));
        if (removed) {
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            return;
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QCOMPARE(file.readAll(), QByteArray("mine\n"));
    }

    // Killed in the sync of the new settings file, the program leaves nothing with a name where the
    // file system makes files without one; where it does not, it leaves a private file named after
    // the computer's machine id, which the next start there removes, whatever the host name. Two
    // computers sharing the folder never remove each other's, even of one host name, and without a
    // machine id to tell computers apart nothing is removed.
    void aKilledSaveLeavesNothingAfterTheNextStart_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<QString>("killedOn"); // the host name of the killed start; this computer's when empty
        // Its machine id: "" this computer's, "other" another computer's, "none" no valid one.
        QTest::addColumn<QString>("killedId");
        QTest::addColumn<QString>("nextOn");
        QTest::addColumn<QString>("nextId");
        QTest::addColumn<bool>("removed");
        QTest::newRow("unnamed files") << true << QString() << QString() << QString() << QString() << true;
        QTest::newRow("no unnamed files") << false << QString() << QString() << QString() << QString() << true;
        QTest::newRow("one host name, two machine ids") << false << "debian"
                                                        << "other"
                                                        << "debian" << QString() << false;
        QTest::newRow("one host name, two machine ids, the other way") << false << "debian" << QString() << "debian"
                                                                       << "other" << false;
        QTest::newRow("two host names, two machine ids") << false << "desk-17"
                                                         << "other"
                                                         << "desk-18" << QString() << false;
        QTest::newRow("two host names, one machine id")
            << false << "desk-17" << QString() << "desk-18" << QString() << true;
        QTest::newRow("a computer named localhost")
            << false << "localhost" << QString() << "localhost" << QString() << true;
        QTest::newRow("no machine id") << false << QString() << "none" << QString() << "none" << false;
    }

    void aKilledSaveLeavesNothingAfterTheNextStart()
    {
        QFETCH(bool, unnamedFiles);
        QFETCH(QString, killedOn);
        QFETCH(QString, killedId);
        QFETCH(QString, nextOn);
        QFETCH(QString, nextId);
        QFETCH(bool, removed);
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        if (!unnamedFiles && !support::canRefuseUnnamedFiles())
            QSKIP("Files without a name cannot be refused on this architecture.");
        if (!(killedOn + nextOn + killedId + nextId).isEmpty() && !support::canNameMachine())
            QSKIP("A process of another host name or machine id needs the privilege to make namespaces.");
        QTemporaryDir ids;
        const auto idFile = [&ids](const QString& id) {
            if (id.isEmpty())
                return QString();
            const QString path = ids.filePath(id);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(id == QLatin1String("other") ? "5b0f7c1e9a2d4e6f8a1b3c5d7e9f0a2b\n" : "uninitialized\n");
            return path;
        };
        const auto process = [unnamedFiles, &idFile](const QString& hostName, const QString& id) {
            auto made = std::make_unique<support::MachineProcess>();
            made->unnamedFiles = unnamedFiles;
            made->hostName = hostName;
            made->machineIdFile = idFile(id);
            return made;
        };
        support::ProgramHome home;
        // "postura -q" on the computer of the program it ends: a start of its own elsewhere would
        // judge the leftovers as that computer does.
        const auto quit = [&home, &process](const QString& hostName, const QString& id, QProcess& program) {
            const auto second = process(hostName, id);
            second->setProcessEnvironment(home.environment());
            second->start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
            QVERIFY(second->waitForFinished(apptest::kStepMs));
            QCOMPARE(second->exitCode(), 0);
            QVERIFY(program.waitForFinished(apptest::kStepMs));
            QCOMPARE(program.exitCode(), 0);
        };
        // The first start writes the settings file, with the user id it makes.
        QVERIFY(QFile::remove(home.settingsFilePath()));
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        {
            const auto traced = process(killedOn, killedId);
            QVERIFY(startProgram(*traced, home, 022,
                                 {support::strace(), QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                                  QStringLiteral("-e"), QStringLiteral("trace=fsync"), QStringLiteral("-o"), trace}));
            quit(killedOn, killedId, *traced);
        }
        // A file without a name shows as "#<inode>" in its folder.
        const QByteArray marker =
            unnamedFiles ? QFile::encodeName(home.dataFolder()) + "/#" : QByteArray("/settings.ini.");
        const int at = support::tracedCallNumber(trace, marker);
        QVERIFY2(at > 0, marker.constData());
        QVERIFY(QFile::remove(home.settingsFilePath()));
        QFile::remove(home.logFilePath());

        const auto killed = process(killedOn, killedId);
        killed->setProcessEnvironment(home.environment());
        killed->start(support::strace(),
                      {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("-e"), QStringLiteral("inject=fsync:signal=KILL:when=%1").arg(at),
                       QStringLiteral(POSTURA_EXECUTABLE)});
        QVERIFY(killed->waitForFinished(60000));
        QVERIFY(!QFileInfo::exists(home.settingsFilePath()));
        QStringList left = settingsLeftovers(home);
        // The killed save held the settings lock too; its file goes at the next save.
        left.removeAll(QStringLiteral("settings.ini.lock"));
        if (unnamedFiles) {
            QCOMPARE(left, QStringList());
        } else {
            QCOMPARE(left.size(), 1);
            const QString shape =
                QStringLiteral("settings.ini.~postura~%1~").arg(support::computerInFileNames(idFile(killedId)));
            QVERIFY2(left.first().startsWith(shape), qPrintable(left.first()));
            QCOMPARE(modeOf(home.dataFolder() + QLatin1Char('/') + left.first()), 0600);
        }

        // Where files without a name cannot be made, the next start saves with a named one.
        const auto next = process(nextOn, nextId);
        const auto ended = qScopeGuard([&next] {
            next->kill();
            next->waitForFinished(10000);
        });
        QVERIFY(startProgram(*next, home));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.settingsFilePath()), 30000);
        // Looked at once it has ended: while it runs, a save of its own may be on the way.
        quit(nextOn, nextId, *next);
        QCOMPARE(settingsLeftovers(home), removed ? QStringList() : left);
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
