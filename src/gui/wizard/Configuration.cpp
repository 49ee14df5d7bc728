/*
 * Builds the first-run setup wizard by registering each setup page under its id, and stops the
 * desk once the pages exist. The three calibration pages are added only when the configuration
 * allows calibration. Whether the run is an upgrade is decided once, here, and left in the wizard
 * values for the pages to read. Help shows the configured support contact as a link. Cancel or
 * closing asks before leaving, with a text that depends on whether setup is forced.
 */
#include "gui/wizard/Configuration.h"

#include "data/ConfigurationDataStore.h"
#include "desk/Controller.h"
#include "gui/Application.h"
#include "gui/MessageBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CableNotConnected.h"
#include "gui/wizard/configuration/CableNotConnectedUsb.h"
#include "gui/wizard/configuration/CalibrateDesk.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"
#include "gui/wizard/configuration/Complete.h"
#include "gui/wizard/configuration/ConnectCable.h"
#include "gui/wizard/configuration/ControlHasDisplay.h"
#include "gui/wizard/configuration/ControlHasPresets.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"
#include "gui/wizard/configuration/DeskAutoAdjustPiezo.h"
#include "gui/wizard/configuration/DeskAutoAdjustWarning.h"
#include "gui/wizard/configuration/Hotkey.h"
#include "gui/wizard/configuration/HotkeyOptions.h"
#include "gui/wizard/configuration/NoCable.h"
#include "gui/wizard/configuration/SettingsPresets.h"
#include "gui/wizard/configuration/SittingPosition.h"
#include "gui/wizard/configuration/SittingPositionDeskControl.h"
#include "gui/wizard/configuration/StandingPosition.h"
#include "gui/wizard/configuration/StandingPositionDeskControl.h"
#include "gui/wizard/configuration/Start.h"
#include "gui/wizard/configuration/TestConnection.h"
#include "gui/wizard/configuration/UserWeight.h"

namespace gui::wizard {

QString Configuration::upgradeKey()
{
    return QStringLiteral("ConfigurationUpgrade");
}

Configuration::Configuration(QWidget* parent)
    : Base(WIZARD_CONFIGURATION, parent)
{
    using namespace configuration;
    // Replaces the plain application title that Base sets.
    setWindowTitle(tr("%1: Setup").arg(Application::applicationTitle()));
    // Base turns the help button off; this wizard alone turns it on, so helpRequested can reach
    // onHelpRequested.
    setOption(QWizard::HaveHelpButton, true);
    // Keeps Cancel on the final page, so the confirmation in reject can also be reached from
    // there.
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    // Going back to the start page after storing a standing height must not change the route.
    setValue(upgradeKey(), isConfigurationUpgrade());

    const data::Configuration config = data::configuration();
    setPage(PAGE_START, new Start(this));
    setPage(PAGE_CONNECT_CABLE, new ConnectCable(this));
    setPage(PAGE_NO_CABLE, new NoCable(this));
    setPage(PAGE_CABLE_NOT_CONNECTED, new CableNotConnected(this));
    setPage(PAGE_CABLE_NOT_CONNECTED_USB, new CableNotConnectedUsb(this));
    setPage(PAGE_TEST_CONNECTION, new TestConnection(this));
    setPage(PAGE_CONTROL_HAS_DISPLAY, new ControlHasDisplay(this));
    setPage(PAGE_CONTROL_HAS_PRESETS, new ControlHasPresets(this));
    // When calibration is not allowed, the calibration ids are never registered in this wizard.
    if (config.AllowDeskCalibration) {
        setPage(PAGE_CALIBRATE_DESK, new CalibrateDesk(this));
        setPage(PAGE_CALIBRATE_DESK_CURRENT_POSITION, new CalibrateDeskCurrentPosition(this));
        setPage(PAGE_CALIBRATE_DESK_OTHER_POSITION, new CalibrateDeskOtherPosition(this));
    }
    setPage(PAGE_SITTING_POSITION, new SittingPosition(this));
    setPage(PAGE_SITTING_POSITION_DESK_CONTROL, new SittingPositionDeskControl(this));
    setPage(PAGE_STANDING_POSITION, new StandingPosition(this));
    setPage(PAGE_STANDING_POSITION_DESK_CONTROL, new StandingPositionDeskControl(this));
    setPage(PAGE_USER_WEIGHT, new UserWeight(this));
    setPage(PAGE_DESK_AUTO_ADJUST, new DeskAutoAdjust(this));
    setPage(PAGE_DESK_AUTO_ADJUST_PIEZO, new DeskAutoAdjustPiezo(this));
    setPage(PAGE_DESK_AUTO_ADJUST_WARNING, new DeskAutoAdjustWarning(this));
    setPage(PAGE_HOTKEY_OPTIONS, new HotkeyOptions(this));
    setPage(PAGE_HOTKEY, new Hotkey(this));
    setPage(PAGE_SETTINGS_PRESETS, new SettingsPresets(this));
    setPage(PAGE_COMPLETE, new Complete(this));

    connect(this, &QWizard::helpRequested, this, &Configuration::onHelpRequested);
    // Runs after every page is registered and before the wizard is shown.
    deskController().stop();
}

void Configuration::onHelpRequested()
{
    const data::Configuration config = data::configuration();
    // Both values are escaped and filled in one pass: %1 becomes the support address in the link
    // and %2 the contact's name.
    MessageBox::information(this, tr("For help <a href=\"%1\">contact %2</a>.")
                                      .arg(config.SupportURL.toHtmlEscaped(), config.SupportContact.toHtmlEscaped()));
}

void Configuration::reject()
{
    const QString title = Application::applicationTitle();
    // A forced setup resumes at the next start; otherwise the user is pointed at the program's
    // icon.
    const QString text = data::configuration().ForceConfiguration
                             ? tr("Setup is not complete.\nSetup will resume next time you run %1.\n\n").arg(title)
                             : tr("Setup is not complete.\nClick on the %1 icon to complete setup.\n\n").arg(title);
    // Only Ok closes the wizard, and Cancel leaves it on the current page. QDialog::reject is
    // called by name so that this question is not asked again.
    if (MessageBox::question(this, text + tr("Leave the setup now?"), QMessageBox::Ok | QMessageBox::Cancel) ==
        QMessageBox::Ok)
        QDialog::reject();
}

} // namespace gui::wizard
