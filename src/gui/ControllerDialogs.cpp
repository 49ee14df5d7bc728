// The prompt dialogs' lifecycle and the desk wizards the controller runs.

#include "gui/Controller.h"

#include "desk/Controller.h"
#include "gui/ControllerLog.h"
#include "gui/SystemTrayIcon.h"
#include "gui/dialog/Background.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "gui/widget/Statistics.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

using namespace state::postura;

namespace gui {

namespace {
const core::Log& log = detail::controllerLog;

// Hides, or closes and deletes, one prompt dialog held by the controller.
template <typename Dialog>
void hideDialog(Dialog* dialog)
{
    if (dialog)
        dialog->hide();
}

template <typename Dialog>
void closeDialog(Dialog*& dialog)
{
    if (!dialog)
        return;
    dialog->blockSignals(true);
    dialog->close();
    delete dialog;
    dialog = nullptr;
}
} // namespace

void Controller_::showDialogWarning()
{
    if (!m_dialogWarning)
        m_dialogWarning = new dialog::Warning();
    m_dialogWarning->show();
}

void Controller_::showDialogWrongPosition()
{
    m_seams->showWrongPosition();
}

void Controller_::showDialogDeskError()
{
    m_seams->showDeskError();
}

void Controller_::showDialogTaking()
{
    if (!m_background)
        m_background = new dialog::Background();
    if (!m_dialogTaking) {
        m_dialogTaking = new dialog::Taking();
        m_dialogTaking->setStatisticsWidget(new widget::Statistics);
    }
    if (m_blockInput)
        m_background->show();
    m_dialogTaking->setWindowModality(Qt::ApplicationModal);
    m_dialogTaking->show();
    m_dialogTaking->raise();
    m_dialogTaking->activateWindow();
}

int Controller_::showDialogDeskAutoAdjustNotice()
{
    return m_seams->runDeskAutoAdjustNotice();
}

void Controller_::showDialogMain(int page)
{
    if (!m_seams->hasMainWindow())
        return;
    m_seams->showMainWindow(page >= 0 && page <= 3 ? page : -1);
    m_seams->updateStatusPanel();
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
    m_seams->updateStatusPanel();
}

void Controller_::hideDialogs()
{
    hideDialog(m_background);
    hideDialog(m_dialogWarning);
    hideDialog(m_dialogTaking);
    m_seams->hideOtherPrompts();
}

void Controller_::closeDialogs()
{
    closeDialog(m_background);
    closeDialog(m_dialogWarning);
    closeDialog(m_dialogTaking);
    m_seams->closeOtherPrompts();
}

QMenu* Controller_::contextMenu() const
{
    return m_trayIcon ? m_trayIcon->contextMenu() : nullptr;
}

void Controller_::suspendDeskTracking()
{
    log.debug("Suspending desk tracking.");
    m_deskTracking = false;
}

void Controller_::resumeDeskTracking()
{
    log.debug("Resuming desk tracking.");
    m_deskTracking = true;
}

bool Controller_::showDeskAutoAdjustWizard()
{
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    const bool accepted = m_seams->runDeskAutoAdjustWizard();
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP)
        machine().doSwitchBack();
    checkDeskPosition();
    return accepted;
}

bool Controller_::showDeskErrorWizard()
{
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    m_seams->runDeskErrorWizard();
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP) {
        if (desk().isConnected())
            switchTo(STATE_START);
        else
            machine().doSwitchBack();
    }
    if (desk().isConnected()) {
        onDeskPositionChanged();
        checkDeskPosition();
    }
    return desk().isConnected();
}
} // namespace gui
