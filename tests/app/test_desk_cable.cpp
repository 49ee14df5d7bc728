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
// and once the desk answers it is found.
class TestDeskCable : public QObject
{
    Q_OBJECT

private slots:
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
