// The built program when its X display ends under it: the X server crashes or is killed, or ends as
// a session without a session manager ends it. The program ends in order, as at SIGTERM: the usage
// it recorded since its last save and the end of the run are in the data file. And the program on a
// bare X server, which resets (or with -terminate ends) as soon as its last client leaves.
#include "program_rig.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"
#include "support/recorder/PrivateDisplay.h"

#include <QDateTime>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr int kQuit = 100;
constexpr int kStart = 110;

// A stored state of a user who has just begun to sit: the manual desk then asks nothing at the start.
void storeSittingJustBegun(const QString& settingsFile)
{
    QList<QByteArray> fields{QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1(), "3", "0", "0", "1"};
    for (int timer : {1, 2, 3, 4, 5, 6, 7, 20, 21, 30, 31}) {
        const QByteArray active = timer == 2 ? "1" : "0";
        const QByteArray limit = timer == 2 ? "2400" : timer == 3 ? "1200" : "0";
        fields << ("{" + QByteArray::number(timer) + "," + active + ",0," + limit + "}").toBase64();
    }
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("State/StateMachine"), fields.join(',').toBase64());
}

QStringList rows(const QString& dataFile, const QString& query)
{
    const QStringList result = support::data::inspectRows(dataFile, query);
    support::data::closeInspector(dataFile);
    return result;
}

} // namespace

class TestDisplayEnd : public QObject
{
    Q_OBJECT

private slots:
    void theEndOfTheDisplayEndsInOrder_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("X server killed") << true;
        QTest::newRow("X server ended") << false;
    }

    void theEndOfTheDisplayEndsInOrder()
    {
        QFETCH(bool, killed);
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool)));
        }
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        storeSittingJustBegun(home.settingsFilePath());
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(apptest::kStepMs));

        QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
        onDisplay.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        const auto xdotool = [&onDisplay](const QStringList& arguments) {
            QProcess tool;
            tool.setProcessEnvironment(onDisplay);
            tool.start(QStringLiteral("xdotool"), arguments);
            tool.waitForFinished(apptest::kStepMs);
            return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
        };
        // Started once its status panel shows; its first save of the usage comes only minutes later.
        QTRY_VERIFY_WITH_TIMEOUT(!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(program.processId())})
                                         .isEmpty() ||
                                     program.state() == QProcess::NotRunning,
                                 apptest::kStepMs);
        QCOMPARE(program.state(), QProcess::Running);
        // A few seconds of typing, as a user at work (shift alone types nothing anywhere).
        QStringList keys;
        for (int i = 0; i < 30; ++i)
            keys << QStringLiteral("key") << QStringLiteral("shift") << QStringLiteral("sleep")
                 << QStringLiteral("0.1");
        xdotool(keys);
        QTest::qWait(1000);
        QCOMPARE(rows(home.dataFilePath(), QStringLiteral("SELECT COUNT(*) FROM ComputerUse")),
                 QStringList{QStringLiteral("0")});

        if (killed)
            display.kill();
        else
            display.stop();
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QStringList used = rows(home.dataFilePath(), QStringLiteral("SELECT COUNT(*) FROM ComputerUse WHERE "
                                                                          "DateStop > DateStart"));
        QVERIFY2(
            used != QStringList{QStringLiteral("0")},
            qPrintable(rows(home.dataFilePath(), QStringLiteral("SELECT * FROM DeskUse")).join(QLatin1Char('\n'))));
        QCOMPARE(rows(home.dataFilePath(),
                      QStringLiteral("SELECT EventType FROM DeskUse WHERE EventType IN (%1, %2) ORDER BY rowid")
                          .arg(kStart)
                          .arg(kQuit)),
                 (QStringList{QString::number(kStart), QString::number(kQuit)}));
    }

    // A bare server resets once its last client has left and refuses clients meanwhile; started with
    // -terminate it ends there instead, so a display check that leaves before Qt has connected
    // leaves Qt without a display every time, not only on a loaded machine.
    void aServerThatEndsWithItsLastClientStartsIt()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is needed (scripts/deps.sh installs it).");
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason, {QStringLiteral("-terminate")}), qPrintable(reason));
        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        storeSittingJustBegun(home.settingsFilePath());
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(apptest::kStepMs));
        const auto started = [&home]() { return !home.logLines().filter(QStringLiteral("core: language=")).isEmpty(); };
        QTRY_VERIFY_WITH_TIMEOUT(started() || program.state() == QProcess::NotRunning, apptest::kStepMs);
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError());
        apptest::quit(home.environment(), program);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

POSTURA_TEST_MAIN(TestDisplayEnd)
#include "test_display_end.moc"
