// The built program with its settings on a share whose server stops answering: a bindfs view,
// found where the desktop mounts a share, stopped with SIGSTOP. The program goes on, keeps its
// changes in memory and writes them once the share answers again; a quit meanwhile ends.
#include "data/Database.h"
#include "program_rig.h"
#include "support/FuseView.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/sync/FakeReportingServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace {
const QString kStarted = QStringLiteral("core: language=");
// Said once the start has made its tray, on the offscreen platform that has no notification area.
const QString kTraySetUp = QStringLiteral("gui.Controller: No notification area holds the icon");
// Past the settings' cache expiry and their save's debounce, and past the reloads that follow.
constexpr int kStoppedMs = 25000;

// A copy of the program's folder, with an environment.ini beside it.
QString copyProgram(const QTemporaryDir& folder, const QByteArray& environment)
{
    const QString executable = QStringLiteral(POSTURA_EXECUTABLE);
    const QDir bin = QFileInfo(executable).dir();
    for (const QString& name : bin.entryList(QDir::Files)) {
        if (!QFile::copy(bin.filePath(name), folder.filePath(name)))
            return QString();
    }
    QFile file(folder.filePath(QStringLiteral("environment.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write(environment) != environment.size())
        return QString();
    return folder.filePath(QFileInfo(executable).fileName());
}

// Where the main thread of a process waits in the kernel; empty when it runs.
QByteArray mainThreadWait(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/task/%1/wchan").arg(pid));
    if (!wchan.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray where = wchan.readAll().trimmed();
    return where == "0" ? QByteArray() : where;
}

// The program runs as the user who mounts the view: an ordinary user may not open it to others.
const QStringList kViewOptions{QStringLiteral("--no-allow-other")};

// The share's own files, and the folder the desktop mounts it as for the program.
QString shareFiles(const support::ProgramHome& home)
{
    return home.path() + QStringLiteral("/share");
}

QString shareMount(const support::ProgramHome& home)
{
    return home.path() + QStringLiteral("/gvfs/smb-share:server=srv,share=shr");
}

// Whatever happens, the share answers again and the programs end before the view goes.
auto endedBeforeTheView(support::FuseView& view, QList<QProcess*> processes)
{
    return qScopeGuard([&view, processes]() {
        view.resume();
        for (QProcess* process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(apptest::kStepMs);
            }
        }
    });
}

// Where each thread of a process waits, for a failure's message: "name:wait" each.
QByteArray threadWaits(qint64 pid)
{
    QByteArray waits;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        QFile wchan(tasks.filePath(task + QStringLiteral("/wchan")));
        if (name.open(QIODevice::ReadOnly) && wchan.open(QIODevice::ReadOnly))
            waits += name.readAll().trimmed() + ':' + wchan.readAll().trimmed() + ' ';
    }
    return waits;
}

// Watches the program's main thread while the view stays stopped (or until the program ends):
// where it waited for the share, or empty when it never did.
QByteArray shareWaitWhileStopped(const QProcess& program)
{
    QElapsedTimer stopped;
    stopped.start();
    QByteArray waited;
    while (stopped.elapsed() < kStoppedMs && program.state() == QProcess::Running) {
        const QByteArray where = mainThreadWait(program.processId());
        if (where.startsWith("fuse") || where.contains("request_wait_answer"))
            waited = where;
        QTest::qWait(200);
    }
    return waited;
}
} // namespace

class TestHungShare : public QObject
{
    Q_OBJECT

private slots:
    // While the share does not answer, the GUI thread never waits for it, and a change made then
    // (the start's own: the installation's values for a new desk user) reaches the file once the
    // share answers again. A quit meanwhile ends, and the log names what could not be written.
    void settingsOnAShareThatStopsAnswering_data()
    {
        QTest::addColumn<bool>("quitWhileStopped");
        // The configuration's own network folder on the share as well: its copy lies beside the
        // settings, and the network folder is copied from at the start.
        QTest::addColumn<bool>("configurationOnTheShare");
        QTest::newRow("continued") << false << false;
        QTest::newRow("quit while stopped") << true << false;
        QTest::newRow("configuration from the share, continued") << false << true;
        QTest::newRow("configuration from the share, quit while stopped") << true << true;
    }

    void settingsOnAShareThatStopsAnswering()
    {
        QFETCH(bool, quitWhileStopped);
        QFETCH(bool, configurationOnTheShare);
        support::ProgramHome home;
        QTemporaryDir install;
        const QString executable =
            copyProgram(install, QByteArray("SettingsLocation=//srv/shr/p\n") +
                                     (configurationOnTheShare ? "ConfigurationLocation=//srv/shr/c\n" : ""));
        QVERIFY(!executable.isEmpty());
        const QString source = shareFiles(home);
        if (configurationOnTheShare) {
            QVERIFY(QDir().mkpath(source + QStringLiteral("/c")));
            QVERIFY(QFile::rename(install.filePath(QStringLiteral("configuration.ini")),
                                  source + QStringLiteral("/c/configuration.ini")));
        }
        const QString mount = shareMount(home);
        QVERIFY(QDir().mkpath(source + QStringLiteral("/p")));
        QVERIFY(QDir().mkpath(mount));
        const QString settingsPath = mount + QStringLiteral("/p/settings.ini");
        QVERIFY(QFile::rename(home.settingsFilePath(), source + QStringLiteral("/p/settings.ini")));
        support::FuseView view(source, mount, kViewOptions);
        if (!view.failure().isEmpty())
            QSKIP(qPrintable(view.failure()));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        const auto cleanup = endedBeforeTheView(view, {&program});
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(kStarted), qPrintable(log()), apptest::kStepMs);
        QCOMPARE(QSettings(settingsPath, QSettings::IniFormat).value("Settings/DeskControllerId").toUInt(), 0U);
        if (configurationOnTheShare) {
            // The start copies it after the line above is written.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mount + QStringLiteral("/p/configuration.ini")),
                                     apptest::kStepMs);
            // Past the start, whose checks look at the copy once: the start's change is written.
            QTRY_COMPARE_WITH_TIMEOUT(
                QSettings(settingsPath, QSettings::IniFormat).value("Settings/DeskControllerId").toUInt(), 1U,
                apptest::kStepMs);
        }

        // The start's own checks look at the share once, on the program's thread: the view stops
        // once they are behind it, when the program has set up its tray.
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(kTraySetUp), qPrintable(log()), apptest::kStepMs);
        // The settings were read; the controller's start changes them now (or has changed them).
        QVERIFY(view.stop());
        const QByteArray waited = shareWaitWhileStopped(program);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(waited.isEmpty(), waited.constData());

        if (quitWhileStopped) {
            // Ended as the desktop ends a session; the quit's own wait for the share is bounded.
            QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
            QVERIFY(program.waitForFinished(apptest::kStepMs));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QVERIFY2(log().contains(QStringLiteral("does not answer at the quit; the settings")), qPrintable(log()));
            QVERIFY(view.resume());
            return;
        }
        QVERIFY(view.resume());
        QTRY_COMPARE_WITH_TIMEOUT(
            QSettings(settingsPath, QSettings::IniFormat).value("Settings/DeskControllerId").toUInt(), 1U,
            apptest::kStepMs);
        QCOMPARE(QSettings(settingsPath, QSettings::IniFormat).value("Settings/UserId").toString(), home.userId());
        apptest::quit(home.environment(), program);
        QVERIFY(!QSettings(settingsPath, QSettings::IniFormat).value("State/StateMachine").toByteArray().isEmpty());
    }

    // A start while the share of the settings or of the data file does not answer, named as a share
    // or, as NFS and sshfs mounts are, by a plain path: the start hears nothing from it within its
    // bound and ends as it does when the share is not mounted, with its box, which the end of the
    // session or a quit asked by another start closes; the GUI thread never waits for the share,
    // and nothing is made in its place.
    void startWhileTheShareDoesNotAnswer_data()
    {
        QTest::addColumn<QString>("environment"); // MOUNT stands for where the view is mounted
        QTest::addColumn<QString>("folder");      // as the refusal names it
        QTest::addColumn<bool>("quitAsked");      // "postura -q" instead of SIGTERM
        QTest::newRow("settings location, stopped at the start") << "SettingsLocation=//srv/shr/p\n"
                                                                 << "//srv/shr/p" << false;
        QTest::newRow("data location, stopped at the start") << "DataLocation=//srv/shr/p\n"
                                                             << "//srv/shr/p" << false;
        QTest::newRow("data location, stopped at the start, quit asked") << "DataLocation=//srv/shr/p\n"
                                                                         << "//srv/shr/p" << true;
        QTest::newRow("settings location as a plain path, stopped at the start") << "SettingsLocation=MOUNT/p\n"
                                                                                 << "MOUNT/p" << false;
        QTest::newRow("data location as a plain path, stopped at the start") << "DataLocation=MOUNT/p\n"
                                                                             << "MOUNT/p" << false;
    }

    void startWhileTheShareDoesNotAnswer()
    {
        QFETCH(QString, environment);
        QFETCH(QString, folder);
        QFETCH(bool, quitAsked);
        support::ProgramHome home;
        QTemporaryDir install;
        const QString source = shareFiles(home);
        const QString mount = shareMount(home);
        const QString executable = copyProgram(install, environment.replace(QLatin1String("MOUNT"), mount).toUtf8());
        folder.replace(QLatin1String("MOUNT"), mount);
        QVERIFY(!executable.isEmpty());
        QVERIFY(QDir().mkpath(source + QStringLiteral("/p")));
        QVERIFY(QDir().mkpath(mount));
        support::FuseView view(source, mount, kViewOptions);
        if (!view.failure().isEmpty())
            QSKIP(qPrintable(view.failure()));
        QVERIFY(view.stop());

        QProcess program;
        program.setProcessEnvironment(home.environment());
        const auto cleanup = endedBeforeTheView(view, {&program});
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        const QString refused = QStringLiteral("Start refused: the network folder %1 ").arg(folder);
        QByteArray waited;
        QElapsedTimer started;
        started.start();
        while (!log().contains(refused) && program.state() == QProcess::Running &&
               started.elapsed() < apptest::kStepMs) {
            const QByteArray where = mainThreadWait(program.processId());
            if (where.startsWith("fuse") || where.contains("request_wait_answer"))
                waited = where;
            QTest::qWait(100);
        }
        QVERIFY2(log().contains(refused), qPrintable(log() + '\n' + threadWaits(program.processId())));
        QVERIFY2(waited.isEmpty(), waited.constData());
        QVERIFY2(log().contains(QStringLiteral("is on a share that does not answer")), qPrintable(log()));
        if (quitAsked)
            apptest::askToQuit(home.environment());
        else
            QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        QVERIFY2(program.waitForFinished(apptest::kStepMs), threadWaits(program.processId()).constData());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(view.resume());
        QVERIFY(QDir(source + QStringLiteral("/p")).isEmpty());
    }

    // The log file (ptalog.xml's filename) on a share that stops answering: while it does not
    // answer, the GUI thread never waits for it, another start (which opens the main window, whose
    // logs page shows the log) and a quit asked by one are answered, and the running program ends
    // within its bound.
    void logOnAShareThatStopsAnswering_data()
    {
        QTest::addColumn<bool>("anotherStart");
        QTest::newRow("quit asked") << false;
        QTest::newRow("another start, then quit asked") << true;
    }

    void logOnAShareThatStopsAnswering()
    {
        QFETCH(bool, anotherStart);
        support::ProgramHome home;
        QTemporaryDir install;
        const QString executable = copyProgram(install, QByteArray());
        QVERIFY(!executable.isEmpty());
        const QString source = shareFiles(home);
        const QString mount = home.path() + QStringLiteral("/logs");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QDir().mkpath(mount));
        const QString logFile = mount + QStringLiteral("/pta.log");
        // Every component's lines, the debug ones too: the log is written all the time.
        QFile configuration(install.filePath(QStringLiteral("ptalog.xml")));
        QVERIFY(configuration.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(configuration.write(QStringLiteral("<configuration><logging filename=\"%1\" level=\"DEBUG\"/>"
                                                   "<feature name=\"c\"/><feature name=\"d\"/>"
                                                   "<feature name=\"g\"/><feature name=\"s\"/><feature name=\"r\"/>"
                                                   "<feature name=\"a\"/><feature name=\"q\"/></configuration>")
                                        .arg(logFile)
                                        .toUtf8()) > 0);
        configuration.close();
        support::FuseView view(source, mount, kViewOptions);
        if (!view.failure().isEmpty())
            QSKIP(qPrintable(view.failure()));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        QProcess second;
        second.setProcessEnvironment(home.environment());
        const auto cleanup = endedBeforeTheView(view, {&second, &program});
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto log = [&logFile]() {
            QFile file(logFile);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(kTraySetUp), qPrintable(log()), apptest::kStepMs);

        QVERIFY(view.stop());
        if (anotherStart) {
            second.start(executable, QStringList());
            QVERIFY2(second.waitForStarted(apptest::kStepMs), qPrintable(second.errorString()));
        }
        const QByteArray waited = shareWaitWhileStopped(program);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(waited.isEmpty(), waited.constData());
        if (anotherStart) {
            QVERIFY2(second.state() == QProcess::NotRunning || second.waitForFinished(apptest::kStepMs),
                     "the second start was not answered");
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
        }

        // Still stopped: the quit gives the last lines a short chance and ends.
        apptest::askToQuit(home.environment());
        QVERIFY2(program.waitForFinished(apptest::kStepMs),
                 qPrintable("the running program did not end: " + threadWaits(program.processId())));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(view.resume());
    }

    // The data file's folder, or the collection folder, on a share that stops answering: while it
    // does not answer, another start returns and opens the main window (offscreen there is no
    // notification area), whose history page reads the data file; the GUI thread never waits for
    // the share, and a quit ends the running program, whose log names what it could not write.
    // With the reporting server configured, the upload's run meets the stopped share too: its
    // request goes unanswered meanwhile, and the run then logs its failure in the data file.
    void dataOnAShareThatStopsAnswering_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("configuration"); // added to configuration.ini
        QTest::addColumn<QString>("folder");           // on the share, where the program writes
        QTest::addColumn<QString>("unwritten");        // the log's word for what the quit could not write
        QTest::addColumn<bool>("reportingServer");
        QTest::newRow("data location") << QByteArray("DataLocation=//srv/shr/d\n") << QByteArray() << "d"
                                       << "The usage data could not be written to" << false;
        QTest::newRow("collection folder")
            << QByteArray() << QByteArray("\nRemoteDataLocation=//srv/shr/collect/\n") << "collect"
            << "The push of the data file to the collection folder" << false;
        QTest::newRow("data location, reporting server")
            << QByteArray("DataLocation=//srv/shr/d\n") << QByteArray() << "d"
            << "The usage data could not be written to" << true;
    }

    void dataOnAShareThatStopsAnswering()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, configuration);
        QFETCH(QString, folder);
        QFETCH(QString, unwritten);
        QFETCH(bool, reportingServer);
        support::ProgramHome home;
        support::sync::FakeReportingServer server;
        // A persist and a push every second or so, so that both meet the stopped share.
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("1000"));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_FOLDER_SYNC_MS"), QStringLiteral("300"));
        QTemporaryDir install;
        const QString executable = copyProgram(install, environment);
        QVERIFY(!executable.isEmpty());
        if (reportingServer) {
            configuration += QStringLiteral("\nVantorSyncUrl=%1\nVantorPortalUrl=%1\n").arg(server.baseUrl()).toUtf8();
            for (const char* name :
                 {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                home.setEnvironmentValue(QLatin1String(name), QString());
            // The start's run sends its greeting, which goes unanswered until the client gives up.
            support::sync::Reply silent;
            silent.silent = true;
            server.script(QStringLiteral("Hello"), silent);
        }
        if (!configuration.isEmpty()) {
            QFile file(install.filePath(QStringLiteral("configuration.ini")));
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write(configuration), configuration.size());
        }
        const QString source = shareFiles(home);
        const QString mount = shareMount(home);
        QVERIFY(QDir().mkpath(source + QLatin1Char('/') + folder));
        if (reportingServer) {
            // An account and a day to send: the run goes as far as the greeting.
            const QString seeded =
                source + QLatin1Char('/') + folder + QLatin1Char('/') + home.userId() + QStringLiteral(".ptad");
            data::Database database(seeded);
            QVERIFY(database.open());
            QVERIFY(database.insertUserInformation(
                {QStringLiteral("id"), QStringLiteral("Ada"), QStringLiteral("ada@example.org"), QStringLiteral("t")}));
            data::record::daily::Usage usage;
            usage.Date = QDate::currentDate().addDays(-1);
            usage.Total = 3600U;
            QVERIFY(database.insertDailyUsage(usage));
            database.close();
            data::Database::releaseConnection(seeded);
        }
        QVERIFY(QDir().mkpath(mount));
        support::FuseView view(source, mount, kViewOptions);
        if (!view.failure().isEmpty())
            QSKIP(qPrintable(view.failure()));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        QProcess second;
        second.setProcessEnvironment(home.environment());
        const auto cleanup = endedBeforeTheView(view, {&second, &program});
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(kStarted), qPrintable(log()), apptest::kStepMs);
        // Past the start, whose checks open the data file once: its change is written.
        QTRY_COMPARE_WITH_TIMEOUT(
            QSettings(home.settingsFilePath(), QSettings::IniFormat).value("Settings/DeskControllerId").toUInt(), 1U,
            apptest::kStepMs);
        // The data file is made there at the start, or pushed there by a pass.
        const QString written =
            mount + QLatin1Char('/') + folder + QLatin1Char('/') + home.userId() + QStringLiteral(".ptad");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(written), qPrintable(log()), apptest::kStepMs);
        if (reportingServer)
            QTRY_VERIFY2_WITH_TIMEOUT(!server.requests(QStringLiteral("Hello")).isEmpty(), qPrintable(log()),
                                      apptest::kStepMs);

        QVERIFY(view.stop());
        second.start(executable, QStringList());
        QVERIFY2(second.waitForStarted(apptest::kStepMs), qPrintable(second.errorString()));
        const QByteArray waited = shareWaitWhileStopped(program);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(waited.isEmpty(), waited.constData());
        QVERIFY2(second.state() == QProcess::NotRunning || second.waitForFinished(apptest::kStepMs),
                 "the second start waited for the share");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // Still stopped: the quit's own waits for the share are bounded.
        apptest::askToQuit(home.environment());
        QVERIFY2(program.waitForFinished(apptest::kStepMs),
                 qPrintable("the running program did not end: " + threadWaits(program.processId()) + '\n' + log()));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(log().contains(unwritten), qPrintable(log()));
        QVERIFY(view.resume());
    }
};

POSTURA_TEST_MAIN(TestHungShare)
#include "test_hung_share.moc"
