// The first start end to end on a private X server: with no settings the controller runs the real
// configuration wizard, which is driven through its pages against the simulated desk; the setup is
// then complete and the program reminds after the chosen sitting time.
#include "ControllerRig.h"

#include "data/SettingsDataStore.h"
#include "gui/Application.h"
#include "gui/dialog/Warning.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/wizard/Base.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDesk.h"
#include "gui/wizard/configuration/ControlHasDisplay.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"
#include "gui/wizard/configuration/HotkeyOptions.h"
#include "gui/wizard/configuration/SettingsPresets.h"
#include "state/postura/Types.h"
#include "support/TestHome.h"
#include "support/recorder/PrivateDisplayMain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using namespace gui::wizard;
using namespace state::postura;
using support::gui::ControllerRig;

namespace {
using support::noDisplayReason;
// Returns the wizard's current page as Page, or null when the current page is of another type; the
// driver calls it only in the switch case whose page id matches that type.
template <typename Page>
Page* page(Base* wizard)
{
    return qobject_cast<Page*>(wizard->currentPage());
}
} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void firstStartRunsTheSetupThenReminds()
    {
        if (!noDisplayReason().isEmpty())
            QSKIP(qPrintable(noDisplayReason()));
        QVERIFY(gui::Application::current()->parseCommandLine({QStringLiteral("postura")}));
        ControllerRig rig(true, 7200);
        // A settings record holding nothing but the stored UserId stands for no settings at all,
        // so initialize runs the configuration wizard instead of starting straight away.
        data::Settings fresh;
        fresh.UserId = data::settings().UserId;
        ControllerRig::storeSettings(fresh);
        gui::Controller_& controller = rig.make();
        // Set after make and before initialize, so the wizard that initialize opens is the real
        // one and its pages can be driven below.
        rig.seams->realWizards = true;
        rig.pollDesk();

        // Answers page by page while the wizard's own event loop runs.
        QList<int> visited;
        // Started before initialize because initialize does not return until the wizard is closed;
        // the timer's ticks run inside the wizard's own event loop and act for the user.
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, [&] {
            Base* wizard = Base::running();
            if (!wizard || !wizard->isVisible() || !wizard->currentPage())
                return;
            const int id = wizard->currentId();
            // A later tick that still finds the same page does nothing, so each page gets its
            // answers and one next() only; this also keeps visited free of repeats for the exact
            // comparison below.
            if (!visited.isEmpty() && visited.last() == id)
                return;
            visited << id;
            switch (id) {
            case PAGE_CONTROL_HAS_DISPLAY:
                page<configuration::ControlHasDisplay>(wizard)->options()->setCheckedId(1);
                break;
            case PAGE_CALIBRATE_DESK: {
                auto* tape = page<configuration::CalibrateDesk>(wizard);
                // Entered as 80 in the combo's first unit and stored as DeskBaseHeight 800, as
                // checked below.
                tape->unitCombo()->setCurrentIndex(0);
                tape->heightSpin()->setValue(80);
                break;
            }
            case PAGE_SITTING_POSITION:
                // The simulated cable reports 7300, and forcing the query now makes the page see
                // that height without waiting for the query timer; it becomes SittingPosition.
                rig.cable->setHeight(7300);
                rig.linak->onTimerQueryTimeout();
                break;
            case PAGE_STANDING_POSITION:
                rig.cable->setHeight(11000);
                rig.linak->onTimerQueryTimeout();
                break;
            case PAGE_USER_WEIGHT:
                // Back to sitting, where the reminder will find the user.
                rig.cable->setHeight(7300);
                rig.linak->onTimerQueryTimeout();
                break;
            case PAGE_DESK_AUTO_ADJUST:
                page<configuration::DeskAutoAdjust>(wizard)->options()->setCheckedId(0);
                break;
            case PAGE_HOTKEY_OPTIONS:
                page<configuration::HotkeyOptions>(wizard)->options()->setCheckedId(0);
                break;
            case PAGE_SETTINGS_PRESETS:
                // "Active": 30 minutes each.
                page<configuration::SettingsPresets>(wizard)->editor()->findChild<QComboBox*>()->setCurrentIndex(2);
                break;
            default:
                break;
            }
            // The complete page has no next page: Finish closes the wizard, which ends its event
            // loop and lets initialize return.
            if (id == PAGE_COMPLETE)
                wizard->button(QWizard::FinishButton)->click();
            else
                wizard->next();
        });
        driver.start();
        QVERIFY(controller.initialize(*gui::Application::current()));
        // Stopped at once so the driver acts on no later wizard.
        driver.stop();

        QCOMPARE(visited, (QList<int>{PAGE_START, PAGE_CONTROL_HAS_DISPLAY, PAGE_CALIBRATE_DESK, PAGE_SITTING_POSITION,
                                      PAGE_STANDING_POSITION, PAGE_USER_WEIGHT, PAGE_DESK_AUTO_ADJUST,
                                      PAGE_HOTKEY_OPTIONS, PAGE_SETTINGS_PRESETS, PAGE_COMPLETE}));
        const data::Settings settings = data::settings();
        QCOMPARE(settings.SittingPosition, 7300u);
        QCOMPARE(settings.StandingPosition, 11000u);
        QCOMPARE(settings.DeskBaseHeight, 800u);
        QCOMPARE(settings.ConfigurationProgress, 100u);
        QCOMPARE(settings.ConfigurationVersion, 2u);
        QCOMPARE(settings.ConnectedDesk, true);
        QCOMPARE(settings.SittingDuration, 30u);
        QCOMPARE(settings.DeskAutoAdjust, 0u);

        // QTRY because the state may change only after initialize has returned; the 7300 set on
        // the last position page is why sitting is expected.
        QTRY_COMPARE(rig.state(), ushort(STATE_SITTING));
        // 29 × 60 = 1740 pulses of 1, still short of the 30 minutes chosen on the presets page, so
        // the state must not have changed yet.
        for (int i = 0; i < 29 * 60; ++i)
            rig.pulse(1, true);
        QCOMPARE(rig.state(), ushort(STATE_SITTING));
        // Up to 120 more pulses, stopping at the first change, so the warning must come somewhere
        // between pulse 1741 and pulse 1860 in all.
        for (int i = 0; i < 120 && rig.state() == STATE_SITTING; ++i)
            rig.pulse(1, true);
        QCOMPARE(rig.state(), ushort(STATE_WARNING));
        // The dialog is shown through the event loop, so it is waited for rather than read at
        // once.
        QTRY_VERIFY(controller.dialogWarning() && controller.dialogWarning()->isVisible());
    }
};

int main(int argc, char** argv)
{
    return support::runOnPrivateDisplay<TestFirstStart, gui::Application>(argc, argv);
}

#include "test_first_start.moc"
