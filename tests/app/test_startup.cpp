#include "core/Resources.h"
#include "data/Database.h"
#include "program_rig.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsLogsAndEndsInOrderOnSigterm_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("SYSTEM") << "SYSTEM";
        // Services stopped by static destructors log at trace level.
        QTest::newRow("TRACE") << "TRACE";
    }

    void startsLogsAndEndsInOrderOnSigterm()
    {
        QFETCH(QString, level);
        const support::ProgramHome home;
        // The log configuration lies beside the executable: a copy of the program's folder with its own.
        QTemporaryDir folder;
        QString executable = QStringLiteral(POSTURA_EXECUTABLE);
        if (level != QLatin1String("SYSTEM")) {
            const QDir bin = QFileInfo(executable).dir();
            for (const QString& name : bin.entryList(QDir::Files))
                QVERIFY(QFile::copy(bin.filePath(name), folder.filePath(name)));
            executable = folder.filePath(QFileInfo(executable).fileName());
            QFile configuration(folder.filePath(QStringLiteral("ptalog.xml")));
            QVERIFY(configuration.open(QIODevice::ReadOnly));
            const QByteArray text =
                configuration.readAll().replace("level=\"SYSTEM\"", "level=\"" + level.toLatin1() + '"');
            configuration.close();
            QVERIFY(configuration.open(QIODevice::WriteOnly | QIODevice::Truncate));
            configuration.write(text);
        }
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProgram(executable);
        program.start();
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

        QTRY_VERIFY_WITH_TIMEOUT(home.logLines().join('\n').contains(QStringLiteral("core: language=")), 10000);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QStringList lines = home.logLines();
        QVERIFY2(lines.size() >= 11, qPrintable(lines.join('\n')));
        static const QRegularExpression systemLine(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\[SYSTEM\\] core: (.*)$"));
        QStringList messages;
        for (const QString& line : lines) {
            const auto match = systemLine.match(line);
            messages << (match.hasMatch() ? match.captured(1) : line);
        }
        QVERIFY(
            messages.contains(QStringLiteral("Application startup. Version %1.").arg(QStringLiteral(POSTURA_VERSION))));
        const QStringList facts = {QStringLiteral("user="),    QStringLiteral("bin="),      QStringLiteral("config="),
                                   QStringLiteral("presets="), QStringLiteral("settings="), QStringLiteral("system="),
                                   QStringLiteral("screen="),  QStringLiteral("language=")};
        int previous = 0;
        for (const QString& fact : facts) {
            const int index = messages.indexOf(
                QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(fact) + QStringLiteral(".*")));
            QVERIFY2(index > previous, qPrintable(fact + QLatin1Char('\n') + messages.join(QLatin1Char('\n'))));
            previous = index;
        }
        QVERIFY(messages.indexOf(QRegularExpression(QStringLiteral("^screen=\\d+x\\d+, 1 screen\\(s\\)$"))) > 0);
        QCOMPARE(messages.at(messages.size() - 2), QStringLiteral("Application shutdown."));
        QCOMPARE(messages.last(), QString());
    }

    // The program killed at each of its writes while it starts on a new user: whatever the kill
    // left, the next start opens the data file (as its start-up check does) and no left-over of
    // the creation stays beside it.
    void aKillAtAnyWriteOfTheFirstStartLeavesAFileTheNextStartOpens()
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        const QString dataFileName = QFileInfo(home.dataFilePath()).fileName();
        const auto dataFiles = [&]() {
            return QDir(home.dataFolder()).entryList({dataFileName + QLatin1Char('*')}, QDir::Files);
        };
        // The writes to the data file and the files made on the way to it: write and pwrite64.
        QStringList traced = {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=write,pwrite64")};
        for (const QString& name : {home.dataFilePath(), home.dataFilePath() + data::Database::kCreationSuffix}) {
            for (const QString& path : {name, name + QStringLiteral("-journal")})
                traced << QStringLiteral("-P") << path;
        }
        const auto start = [&](QProcess& program, const QStringList& arguments) {
            program.setProcessEnvironment(home.environment());
            program.start(strace, traced + arguments + QStringList{QStringLiteral(POSTURA_EXECUTABLE)});
            return program.waitForStarted(5000);
        };
        // Past its start-up the program waits for input: a second start ends it (its quit
        // persists once more). True when it ran to its end unkilled.
        const auto runToItsEnd = [&](QProcess& program) {
            QElapsedTimer started;
            started.start();
            while (program.state() == QProcess::Running && started.elapsed() < 20000 &&
                   home.logLines().filter(QStringLiteral("core: language=")).isEmpty())
                program.waitForFinished(100);
            if (!program.waitForFinished(1000)) {
                QProcess quit;
                quit.setProcessEnvironment(home.environment());
                quit.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
                quit.waitForFinished(10000);
                program.waitForFinished(10000);
            }
            return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        };

        // One whole run counts the writes.
        QTemporaryDir traceFolder;
        const QString tracePath = traceFolder.filePath(QStringLiteral("writes"));
        QProcess counted;
        QVERIFY(start(counted, {QStringLiteral("-o"), tracePath}));
        QVERIFY(runToItsEnd(counted));
        QFile trace(tracePath);
        QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
        int writes = 0;
        for (const QByteArray& line : trace.readAll().split('\n'))
            writes += line.contains(" write(") || line.contains(" pwrite64(") ? 1 : 0;
        QVERIFY2(writes > 10, qPrintable(QString::number(writes)));

        int kills = 0;
        for (int k = 1; k <= writes; ++k) {
            for (const QString& name : dataFiles())
                QVERIFY(QFile::remove(QDir(home.dataFolder()).filePath(name)));
            QFile::remove(home.logFilePath());
            QProcess program;
            QVERIFY(start(program, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("inject=write,pwrite64:signal=KILL:when=%1").arg(k)}));
            kills += runToItsEnd(program) ? 0 : 1;
            const QString before = dataFiles().join(QLatin1Char(' '));
            data::Database next(home.dataFilePath());
            QVERIFY2(next.open(),
                     qPrintable(
                         QStringLiteral("killed at write %1, leaving %2: %3").arg(k).arg(before, next.openFailure())));
            QVERIFY(next.integrityCheck());
            QCOMPARE(next.selectVersion(), data::Database::kVersion);
            next.close();
            // Beside the file at most SQLite's own journal of it, which it reads or replaces itself.
            QStringList others = dataFiles();
            others.removeAll(dataFileName);
            others.removeAll(dataFileName + QStringLiteral("-journal"));
            QVERIFY2(others.isEmpty(),
                     qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(others.join(' '))));
        }
        QVERIFY(kills > 0);
    }

    // Qt would abort inside the application object; the program says why and ends by itself.
    void withoutADisplayOneLineAndAnExitCode_data()
    {
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty: unset
        QTest::addColumn<QString>("display");  // DISPLAY, empty: unset
        QTest::addColumn<QString>("reason");
        QTest::newRow("no DISPLAY") << QString() << QString() << "no graphical display (DISPLAY is not set)";
        QTest::newRow("unreachable DISPLAY") << QString() << ":4711"
                                             << "the graphical display :4711 cannot be reached";
        QTest::newRow("xcb asked for") << "xcb" << QString() << "no graphical display (DISPLAY is not set)";
        QTest::newRow("Wayland without its socket")
            << "wayland" << QString() << "no Wayland display (%1/wayland-0 does not exist)";
    }

    void withoutADisplayOneLineAndAnExitCode()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, reason);
        const support::ProgramHome home;
        QProcessEnvironment environment = home.environment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(
            QString::fromLocal8Bit(program.readAllStandardError()),
            QStringLiteral("postura: %1; it runs only in a graphical desktop session.\n").arg(reason.arg(home.path())));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }
};

POSTURA_TEST_CORE_MAIN(TestStartup)
#include "test_startup.moc"
