#include "support/ProgramHome.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsLogsAndEndsInOrderOnSigterm()
    {
        const support::ProgramHome home;
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProgram(QStringLiteral(POSTURA_EXECUTABLE));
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
        QCOMPARE(messages.first(),
                 QStringLiteral("Application startup. Version %1.").arg(QStringLiteral(POSTURA_VERSION)));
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
