#include "core/Resources.h"
#include "program_rig.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"

#include <QFile>
#include <QProcess>

namespace {
const QString kCablePath = QStringLiteral("/dev/hidraw-postura-test");
} // namespace

// The built program with a manual desk (the user's setting) while a desk cable is plugged in whose
// desk has no power: the cable opens but gives no status (a preloaded hidapi shim stands in for
// it). The manual driver, and with it the user's answer, stays: no desk is lost (row 140) and the
// manual driver is the one loaded at the quit; the log names the cable once at the shipped level;
// and once the desk answers it is found. A cable that takes seconds over each status read holds
// no call of the program's main thread, and the quit does not wait for its reads.
class TestDeskCable : public QObject
{
    Q_OBJECT

private slots:
    void slowCableHoldsNoWindow_data()
    {
        QTest::addColumn<bool>("powered");
        QTest::newRow("slow reads answered") << true;
        QTest::newRow("slow reads fail") << false;
    }

    void slowCableHoldsNoWindow()
    {
        QFETCH(bool, powered);
        core::Resources_::instance().initialize();
        support::ProgramHome home;
        const QString power = home.path() + QStringLiteral("/desk-power");
        const QString reports = home.path() + QStringLiteral("/cable-reports");
        if (powered) {
            QFile file(power);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("7200");
        }
        home.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_HIDAPI_SHIM));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE"), power);
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE_LOG"), reports);
        // Each status read waits as long as the kernel waits for a cable that does not answer.
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE_GET_DELAY_MS"), QStringLiteral("5000"));
        const auto cableLog = [&reports] {
            QFile file(reports);
            return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))
                                                  : QStringList();
        };

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const QString data = home.dataFilePath();
        const auto started = [&data] {
            if (!QFile::exists(data))
                return false;
            const QStringList rows =
                support::data::inspectRows(data, QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType = 110"));
            support::data::closeInspector(data);
            return rows.value(0).toInt() == 1;
        };
        // The start is over and the cable has been read at least once.
        QTRY_VERIFY_WITH_TIMEOUT(started(), apptest::kStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(cableLog().filter(QStringLiteral("get 04")).size() >= 2, apptest::kStepMs);

        // From here on every report that reaches the cable is one the quit waited for: at most the
        // read under way when it was asked ends, and none begins.
        {
            QFile file(reports);
            QVERIFY(file.open(QIODevice::Append));
            file.write("quit asked\n");
        }
        apptest::quit(home.environment(), program);
        const QStringList lines = cableLog();
        const QStringList afterQuit = lines.mid(lines.indexOf(QStringLiteral("quit asked")) + 1);
        QVERIFY2(afterQuit.filter(QStringLiteral("get 04")).size() <= 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(lines.filter(QStringLiteral("on the main thread")).isEmpty(),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void silentCableLeavesTheManualDesk_data()
    {
        QTest::addColumn<bool>("answersLater");
        QTest::newRow("desk without power for a minute") << false;
        QTest::newRow("desk gets power") << true;
    }

    void silentCableLeavesTheManualDesk()
    {
        QFETCH(bool, answersLater);
        core::Resources_::instance().initialize();
        support::ProgramHome home;
        const QString power = home.path() + QStringLiteral("/desk-power");
        const QString reports = home.path() + QStringLiteral("/cable-reports");
        home.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_HIDAPI_SHIM));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE"), power);
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE_LOG"), reports);
        const auto cableLog = [&reports] {
            QFile file(reports);
            return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))
                                                  : QStringList();
        };

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const QString data = home.dataFilePath();
        const auto count = [&data](const QString& where) {
            const QStringList rows =
                support::data::inspectRows(data, QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE ") + where);
            support::data::closeInspector(data);
            return rows.value(0).toInt();
        };
        // The cable is tried: it takes the initialisation but gives no status (the driver's twenty
        // reads in vain). The start is over once its own row is written.
        QTRY_VERIFY_WITH_TIMEOUT(cableLog().count(QStringLiteral("get 04 failed")) >= 20, apptest::kStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data) && count(QStringLiteral("EventType = 110")) == 1,
                                 apptest::kStepMs);

        if (answersLater) {
            QFile file(power);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("7200");
            file.close();
            QTRY_VERIFY_WITH_TIMEOUT(cableLog().contains(QStringLiteral("get 04")), apptest::kStepMs);
            // Read again after it was found: the desk is loaded, not just tried.
            const int found = cableLog().lastIndexOf(QStringLiteral("get 04"));
            QTRY_VERIFY_WITH_TIMEOUT(cableLog().lastIndexOf(QStringLiteral("get 04")) > found + 2, apptest::kStepMs);
        } else {
            // A minute of the program's own time with the silent cable.
            QTest::qWait(60000);
        }
        QCOMPARE(program.state(), QProcess::Running);
        apptest::quit(home.environment(), program);

        // The manual driver is let go at most once, for the desk that answers; the quit's row names
        // the driver loaded at the end.
        const int lost = count(QStringLiteral("EventType = 140"));
        QVERIFY2(lost <= 1, qPrintable(QString::number(lost)));
        const QStringList atQuit =
            support::data::inspectRows(data, QStringLiteral("SELECT Controller FROM DeskUse WHERE EventType = 101"));
        support::data::closeInspector(data);
        QCOMPARE(atQuit, QStringList{answersLater ? QStringLiteral("1") : QStringLiteral("0")});
        const QStringList lines = home.logLines().filter(kCablePath);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("[SYSTEM] desk.Controller: The desk cable ")) &&
                     lines.first().contains(QStringLiteral("it gives no status")),
                 qPrintable(lines.first()));
    }
};

POSTURA_TEST_CORE_MAIN(TestDeskCable)
#include "test_desk_cable.moc"
