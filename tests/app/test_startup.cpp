#include "support/ProgramHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

namespace {
// A copy of the program's folder whose log configuration is the program's own with one text
// replaced: the configuration lies beside the executable. Returns the copied executable.
QString programWithLogConfiguration(const QTemporaryDir& folder, const QByteArray& from, const QByteArray& to)
{
    const QString executable = QStringLiteral(POSTURA_EXECUTABLE);
    const QDir bin = QFileInfo(executable).dir();
    for (const QString& name : bin.entryList(QDir::Files))
        QFile::copy(bin.filePath(name), folder.filePath(name));
    QFile configuration(folder.filePath(QStringLiteral("ptalog.xml")));
    if (!configuration.open(QIODevice::ReadWrite))
        return QString();
    const QByteArray text = configuration.readAll().replace(from, to);
    configuration.resize(0);
    configuration.write(text);
    return folder.filePath(QFileInfo(executable).fileName());
}
} // namespace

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
        const QString executable =
            programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"" + level.toLatin1() + '"');
        QVERIFY(!executable.isEmpty());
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

    // The log is the running program's: a start that only hands over to it or ends at once leaves
    // it whole; a start that goes on to run begins a fresh one.
    void onlyAProcessThatRunsClearsTheLog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("second start") << QStringList() << false;
        QTest::newRow("quit") << QStringList{"-q"} << false;
        QTest::newRow("uninstall") << QStringList{"-u"} << false;
        QTest::newRow("multiple instances") << QStringList{"-m"} << true;
    }

    void onlyAProcessThatRunsClearsTheLog()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, cleared);
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = programWithLogConfiguration(folder, "autoclear=\"no\"", "autoclear=\"yes\"");
        QVERIFY(!executable.isEmpty());
        QFile previous(home.logFilePath());
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous run\n");
        previous.close();

        QProcess first;
        first.setProcessEnvironment(home.environment());
        first.start(executable, QStringList());
        QVERIFY2(first.waitForStarted(5000), qPrintable(first.errorString()));
        const QString running = QStringLiteral("core: language=");
        QTRY_VERIFY_WITH_TIMEOUT(home.logLines().join('\n').contains(running), 10000);
        QVERIFY(!home.logLines().contains(QStringLiteral("previous run")));

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY(second.waitForStarted(5000));
        if (cleared) {
            QTRY_VERIFY_WITH_TIMEOUT(home.logLines().filter(running).isEmpty(), 10000);
            ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
        }
        QVERIFY(second.waitForFinished(10000));
        if (first.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(10000));

        const QStringList lines = home.logLines();
        QCOMPARE(lines.filter(running).size(), cleared ? 0 : 1);
        QCOMPARE(lines.filter(QStringLiteral("core: Application startup.")).size(), cleared ? 1 : 2);
        QCOMPARE(lines.filter(QStringLiteral("core: Application shutdown.")).size(), 2);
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
