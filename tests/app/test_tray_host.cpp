// The built program on a private X server with a notification-area host (trayer): its icon is
// embedded in the host, shows the tooltip on hover, and "postura -q" ends it in order.
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The windows of the X tree below the trayer's panel that belong to the program.
QStringList embeddedIcons(const QProcessEnvironment& environment)
{
    const QStringList tree = run(QStringLiteral("xwininfo"), QStringList{"-root", "-tree"}, environment).split('\n');
    QStringList icons;
    bool inPanel = false;
    int panelIndent = 0;
    for (const QString& line : tree) {
        const int indent = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
        if (line.contains(QStringLiteral("(\"panel\" \"trayer\")"))) {
            inPanel = true;
            panelIndent = indent;
            continue;
        }
        if (inPanel && indent >= 0 && indent <= panelIndent)
            inPanel = false;
        if (inPanel && line.contains(QStringLiteral("(\"postura\" \"Postura\")")))
            icons << line.trimmed();
    }
    return icons;
}
} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void trayIconInTheHostAndQuitFromASecondStart()
    {
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (trayer.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QSKIP("trayer and xwininfo are needed (scripts/deps.sh installs them).");
        support::PrivateDisplay display;
        QString reason;
        if (!display.start(&reason))
            QSKIP(qPrintable(reason));

        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(trayer,
                   QStringList{"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100"});
        QVERIFY(host.waitForStarted(5000));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(embeddedIcons(environment).size(), 1, 10000);

        // A second plain start ends at once and leaves the running one alone.
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(program.state(), QProcess::Running);

        QProcess quit;
        quit.setProcessEnvironment(environment);
        quit.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
        QVERIFY(quit.waitForFinished(10000));
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        host.kill();
        host.waitForFinished();

        // Three runs wrote the log; the first instance's shutdown lines come last.
        const QStringList lines = home.logLines();
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines.at(lines.size() - 2).endsWith(QStringLiteral("[SYSTEM] core: Application shutdown.")),
                 qPrintable(lines.join('\n')));
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.filter(QStringLiteral("core: Application startup.")).size(), 3);
        QCOMPARE(lines.filter(QStringLiteral("core: user=")).size(), 1);
    }

    // A restart starts the new instance with -m while the old one still runs; once the old one
    // is gone the new one answers the next start.
    void restartedInstanceTakesOverTheInstanceName()
    {
        const support::ProgramHome home;
        const QProcessEnvironment environment = home.environment();
        const auto start = [&](QProcess& process, const QStringList& arguments) {
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(POSTURA_EXECUTABLE), arguments);
            return process.waitForStarted(5000);
        };
        const auto logged = [&](const QString& text) { return home.logLines().filter(text).size(); };

        QProcess old;
        QVERIFY(start(old, {}));
        QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("core: language=")), 1, 10000);
        QProcess restarted;
        QVERIFY(start(restarted, {QStringLiteral("-m")}));
        // A second instance writes nothing early; give it the time to reach its event loop.
        QTest::qWait(1000);

        QProcess quitOld;
        QVERIFY(start(quitOld, {QStringLiteral("-q")}));
        QVERIFY(old.waitForFinished(10000));
        QCOMPARE(restarted.state(), QProcess::Running);

        // Within the bounded wait the restarted instance listens under the name.
        QTest::qWait(1500);
        QProcess quitRestarted;
        QVERIFY(start(quitRestarted, {QStringLiteral("-q")}));
        QVERIFY(quitRestarted.waitForFinished(10000));
        QVERIFY(restarted.waitForFinished(10000));
        QCOMPARE(restarted.exitCode(), 0);
    }
};

POSTURA_TEST_CORE_MAIN(TestTray)
#include "test_tray_host.moc"
