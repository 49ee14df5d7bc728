#include "ControllerRig.h"

#include "analysis/Types.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "state/postura/Types.h"
#include "support/gui/AppTestMain.h"

#include <QDate>

using namespace state::postura;
using support::gui::ControllerRig;

// The typical road in one process: the user works sitting, the period runs out, the reminder
// shows, a click on it opens the adjust-workstation dialog, Space drives the desk up, the dialog
// closes and the machine is standing; the data file then holds the road.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void sittingReminderTakingStanding()
    {
        QVERIFY(gui::Application::current()->parseCommandLine({QStringLiteral("postura")}));
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setDeskAutoAdjust(0);
        settings.setSittingDuration(1);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        QVERIFY(controller.initialize(*gui::Application::current()));
        QTRY_COMPARE(rig.state(), ushort(STATE_SITTING));

        // A minute of typing, pulse by pulse: the user sits until the period is full, and the
        // reminder comes with the pulse that fills it.
        const quint32 limit = rig.machine->timerLimit(TIMER_SITTING);
        QCOMPARE(limit, 60u);
        for (int i = 0; rig.machine->timerValue(TIMER_SITTING) + 1 < limit; ++i) {
            QVERIFY2(i < 2 * int(limit), "the sitting period does not count");
            rig.pulse(1, true);
            QCOMPARE(rig.state(), ushort(STATE_SITTING));
        }
        rig.pulse(1, true);
        QCOMPARE(rig.machine->timerValue(TIMER_SITTING), limit);
        QCOMPARE(rig.state(), ushort(STATE_WARNING));
        gui::dialog::Warning* warning = controller.dialogWarning();
        QVERIFY(warning);
        QTRY_VERIFY(warning->isVisible());

        QMetaObject::invokeMethod(warning, "onLabelImageClicked");
        QTRY_COMPARE(rig.state(), ushort(STATE_TAKING));
        QVERIFY(!warning->isVisible());
        gui::dialog::Taking* taking = controller.dialogTaking();
        QVERIFY(taking);
        QTRY_VERIFY(taking->isVisible());
        QVERIFY(!controller.isDeskTracking());

        QTest::keyPress(taking, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(rig.cable->height(), 11000, 5000);
        QTest::keyRelease(taking, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(rig.state(), ushort(STATE_STANDING), 5000);
        QVERIFY(!taking->isVisible());
        QVERIFY(controller.isDeskTracking());

        rig.pulse(5, true);
        rig.analysis->persist();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.analysis->isPersisting(), 30000);
        QVector<data::record::DeskUse> deskUse;
        QVERIFY(data::Database::openDataFile()->selectDeskUse(QDate::currentDate(), deskUse));
        QList<unsigned int> codes;
        for (const data::record::DeskUse& row : deskUse)
            codes << row.EventType;
        const auto prompted = static_cast<unsigned int>(analysis::DeskEvent::PromptStand);
        const auto changed = static_cast<unsigned int>(analysis::DeskEvent::ChangePrompted);
        QVERIFY(codes.contains(prompted) && codes.contains(changed));
        QVERIFY(codes.indexOf(prompted) < codes.indexOf(changed));
        QVector<data::record::ComputerUse> computerUse;
        QVERIFY(data::Database::openDataFile()->selectComputerUse(QDate::currentDate(), computerUse));
        QVERIFY(!computerUse.isEmpty());
    }
};

POSTURA_TEST_APP_MAIN(TestMainRoad)
#include "test_main_road.moc"
