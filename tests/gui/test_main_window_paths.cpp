// The main window's ways out of its pages on a scripted host: the Status tab's fix button runs the
// wizard that suits the desk and parks the machine when it fails, and with server
// synchronisation the Settings tab gives way to History after an hour.
#include "gui/dialog/Main.h"
#include "support/TestMain.h"
#include "test_main_window_rig.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace state::postura;
using gui::dialog::Main;
using mainwindowtest::Host;

namespace {

void storeStandingPosition(unsigned int position)
{
    data::Settings settings = dialogtest::storedSettings();
    settings.setStandingPosition(position);
    dialogtest::storeSettings(settings);
}

QTimer* returnToHistoryTimer(Main& window)
{
    for (QTimer* timer : window.findChildren<QTimer*>()) {
        if (timer->interval() == Main::kSwitchToHistoryMs)
            return timer;
    }
    return nullptr;
}

} // namespace

class TestMainWindowPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { dialogtest::installation(); }
    void cleanup() { dialogtest::configure({}); }

    void statusTabFixButton_data()
    {
        QTest::addColumn<unsigned int>("standingPosition");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("wizard");
        QTest::addColumn<ushort>("state");
        // The choice of wizard is the desk-error prompt's (its tests hold every case): one row each.
        QTest::newRow("never set up, cancelled")
            << 0u << false << "showConfigurationWizardForDeskError" << ushort(STATE_ERROR_STANDBY);
        QTest::newRow("set up, desk back") << 11000u << true << "showDeskErrorWizard" << ushort(STATE_ERROR);
    }

    void statusTabFixButton()
    {
        QFETCH(unsigned int, standingPosition);
        QFETCH(bool, fixed);
        QFETCH(QString, wizard);
        storeStandingPosition(standingPosition);
        Host host;
        host.wizardResult = fixed;
        host.machineRig.switchTo({STATE_ERROR});
        Main window(host);
        window.show();
        QCOMPARE(window.tabs()->currentIndex(), int(Main::TAB_STATUS));
        auto* fix = window.tabs()->currentWidget()->findChild<QPushButton*>();
        QVERIFY(fix);
        QCOMPARE(fix->text(), QStringLiteral("Check desk connection"));
        host.calls.clear();

        QTest::mouseClick(fix, Qt::LeftButton);
        QCOMPARE(host.calls, QStringList{wizard});
        QTEST(host.machine().currentState(), "state");
    }

    void settingsGiveWayToHistoryAfterAnHour_data()
    {
        QTest::addColumn<bool>("synchronized");
        QTest::newRow("server synchronisation") << true;
        QTest::newRow("no server") << false;
    }

    void settingsGiveWayToHistoryAfterAnHour()
    {
        QFETCH(bool, synchronized);
        if (synchronized)
            dialogtest::configure({QStringLiteral("VantorSyncUrl=https://sync.example/vantor/"),
                                   QStringLiteral("VantorPortalUrl=https://portal.example/vantor/")});
        Host host;
        host.machineRig.switchTo({STATE_SITTING});
        Main window(host);
        window.show();
        window.setCurrentTab(Main::TAB_SETTINGS);
        QVERIFY(!host.syncEnabled);
        QTimer* timer = returnToHistoryTimer(window);
        QVERIFY(timer);
        QCOMPARE(timer->isActive(), synchronized);

        // Any other tab stops the hour; coming back starts it afresh.
        window.setCurrentTab(Main::TAB_SYSTEM);
        QVERIFY(!timer->isActive());
        window.setCurrentTab(Main::TAB_SETTINGS);
        QCOMPARE(timer->isActive(), synchronized);
        if (!synchronized)
            return;

        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(window.tabs()->currentIndex(), int(Main::TAB_HISTORY));
        QVERIFY(!timer->isActive());
        // Off the Settings page, the synchronisation runs again.
        QVERIFY(host.syncEnabled);
    }
};

POSTURA_TEST_MAIN(TestMainWindowPaths)
#include "test_main_window_paths.moc"
