// The prompt dialogs' lifecycle and the desk wizards the controller runs.

#include "gui/Controller.h"

#include "desk/Controller.h"
#include "gui/ControllerLog.h"
#include "gui/SystemTrayIcon.h"
#include "gui/dialog/Background.h"
#include "gui/dialog/DeskAutoAdjustNotice.h"
#include "gui/dialog/DeskError.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "gui/dialog/WrongPosition.h"
#include "gui/widget/Statistics.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QMenu>

using namespace state::postura;

namespace gui {

namespace {
// Uses the controller's shared log category, so lines from this file appear under the same name as
// those from the class's other files.
const core::Log& log = detail::controllerLog;

// Hides, or closes and deletes, one prompt dialog held by the controller.
template <typename Dialog>
void hideDialog(Dialog* dialog)
{
    // Hiding keeps the dialog object and its state, so the next show reuses it. A dialog that was
    // never created is skipped.
    if (dialog)
        dialog->hide();
}

template <typename Dialog>
void closeDialog(Dialog*& dialog)
{
    if (!dialog)
        return;
    // Signals are blocked before closing, so the close and the deletion emit nothing to listeners.
    // The reference is then set to null, so the next show builds a new dialog.
    dialog->blockSignals(true);
    dialog->close();
    delete dialog;
    dialog = nullptr;
}

template <typename Dialog>
void showAndActivate(Dialog*& dialog)
{
    // Created lazily on first use. Raising and activating bring an existing dialog to the front
    // and give it focus.
    if (!dialog)
        dialog = new Dialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
} // namespace

void Controller_::showDialogWarning()
{
    if (!m_dialogWarning)
        m_dialogWarning = new dialog::Warning();
    // Unlike the other prompts, the warning is only shown: it is neither raised nor activated.
    m_dialogWarning->show();
}

void Controller_::showDialogWrongPosition()
{
    showAndActivate(m_dialogWrongPosition);
}

void Controller_::showDialogDeskError()
{
    showAndActivate(m_dialogDeskError);
}

void Controller_::showDialogTaking()
{
    // The background is created along with the Taking dialog but is shown only while m_blockInput
    // is set. The Statistics widget is handed to the Taking dialog once, when the dialog is
    // created.
    if (!m_background)
        m_background = new dialog::Background();
    if (!m_dialogTaking) {
        m_dialogTaking = new dialog::Taking();
        m_dialogTaking->setStatisticsWidget(new widget::Statistics);
    }
    if (m_blockInput)
        m_background->show();
    // Application-modal, so the program's other windows take no input while it is open.
    m_dialogTaking->setWindowModality(Qt::ApplicationModal);
    m_dialogTaking->show();
    m_dialogTaking->raise();
    m_dialogTaking->activateWhenExposed();
}

int Controller_::showDialogDeskAutoAdjustNotice()
{
    if (!m_dialogDeskAutoAdjustNotice)
        m_dialogDeskAutoAdjustNotice = new dialog::DeskAutoAdjustNotice();
    // exec runs a local event loop until the notice closes and returns its result code. The same
    // dialog object is reused on every call.
    return m_dialogDeskAutoAdjustNotice->exec();
}

void Controller_::showDialogMain(int page)
{
    // Without a main window, nothing is shown and the status panel is not refreshed.
    if (!m_seams->hasMainWindow())
        return;
    // Pages outside 0..3 are passed on as -1; for example, page 7 becomes -1. The wrappers below
    // use 0, 1 and 2. The status panel is refreshed after the window is shown.
    m_seams->showMainWindow(page >= 0 && page <= 3 ? page : -1);
    updateStatusPanel();
}

void Controller_::showDialogMainHistory()
{
    showDialogMain(0);
}

void Controller_::showDialogMainSettings()
{
    showDialogMain(1);
}

void Controller_::showDialogMainLogs()
{
    showDialogMain(2);
}

void Controller_::hideDialogMain()
{
    if (!m_seams->hasMainWindow())
        return;
    m_seams->hideMainWindow();
    updateStatusPanel();
}

void Controller_::hideDialogs()
{
    hideDialog(m_background);
    hideDialog(m_dialogWarning);
    hideDialog(m_dialogTaking);
    hideDialog(m_dialogWrongPosition);
    hideDialog(m_dialogDeskError);
    hideDialog(m_dialogDeskAutoAdjustNotice);
}

void Controller_::closeDialogs()
{
    // Each dialog is deleted, unlike in hideDialogs, so the next show of any of them builds a
    // fresh one.
    closeDialog(m_background);
    closeDialog(m_dialogWarning);
    closeDialog(m_dialogTaking);
    closeDialog(m_dialogWrongPosition);
    closeDialog(m_dialogDeskError);
    closeDialog(m_dialogDeskAutoAdjustNotice);
}

dialog::StatusPanel* Controller_::statusPanel() const
{
    // The QPointer reads null once the panel has deleted itself, for example after being closed
    // from outside.
    return m_statusPanel;
}

void Controller_::updateStatusPanel()
{
    if (m_statusPanel)
        m_statusPanel->updateState();
}

void Controller_::closeStatusPanel()
{
    if (!m_statusPanel)
        return;
    m_statusPanel->blockSignals(true);
    m_statusPanel->close();
    // Deletes through the raw pointer. The QPointer then turns null by itself, so statusPanel()
    // returns null afterwards without an explicit reset.
    delete m_statusPanel.data();
}

QMenu* Controller_::contextMenu() const
{
    // The status panel offers it too, also where no notification area shows the icon.
    return m_contextMenu;
}

void Controller_::suspendDeskTracking()
{
    log.debug("Suspending desk tracking.");
    // While this flag is false, onDeskPositionChanged ignores every desk report.
    m_deskTracking = false;
}

void Controller_::resumeDeskTracking()
{
    log.debug("Resuming desk tracking.");
    m_deskTracking = true;
}

bool Controller_::wizardAlreadyOpen(const char* wizard) const
{
    // The open wizard's starter has parked the machine for its run and ends it too.
    if (!m_seams->runningWizard())
        return false;
    log.debug("A wizard is already open; the %1 wizard is not started.", QString::fromLatin1(wizard));
    return true;
}

bool Controller_::showDeskAutoAdjustWizard()
{
    if (wizardAlreadyOpen("automatic-adjust"))
        return false;
    // The machine is parked in STATE_DESK_CONFIGURATION and desk reports are ignored for the whole
    // run. endWizard undoes both, and checkDeskPosition then matches the state to where the desk
    // now stands.
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    const bool accepted = m_seams->runDeskAutoAdjustWizard();
    endWizard();
    checkDeskPosition();
    return accepted;
}

bool Controller_::showDeskErrorWizard()
{
    if (wizardAlreadyOpen("desk-error"))
        return false;
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    // The wizard's own result is not used; success means the desk is connected once the
    // configuration has ended.
    m_seams->runDeskErrorWizard();
    endDeskConfiguration();
    return desk().isConnected();
}

bool Controller_::showConfigurationWizardForDeskError()
{
    if (wizardAlreadyOpen("configuration"))
        return false;
    // On failure, endWizard just switches back. On success, endDeskConfiguration restarts from
    // STATE_START if the desk is connected.
    if (!runConfigurationWizard()) {
        endWizard();
        return false;
    }
    endDeskConfiguration();
    return desk().isConnected();
}

// After a wizard: desk tracking again, and back to the state before it unless a remote session took over.
void Controller_::endWizard()
{
    resumeDeskTracking();
    // In STATE_REMOTE_DESKTOP there is no switch back, so the remote session's state is kept.
    if (machine().currentState() != STATE_REMOTE_DESKTOP)
        machine().doSwitchBack();
}

// After a wizard that mended the desk: from the posture the connected desk stands at, else back.
void Controller_::endDeskConfiguration()
{
    // Tracking is resumed first; otherwise the onDeskPositionChanged call below would return
    // without acting.
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP) {
        if (desk().isConnected())
            switchTo(STATE_START);
        else
            machine().doSwitchBack();
    }
    if (desk().isConnected()) {
        // STATE_START is followed by the position check. In STATE_START, checkDeskPosition applies
        // the start-position rule rather than plain posture matching.
        onDeskPositionChanged();
        checkDeskPosition();
    }
}
} // namespace gui
