#include "gui/ControllerSeams.h"

#include "core/Log.h"

namespace gui {

namespace {
const core::Log log("gui.Controller");

void missing(const char* what)
{
    log.debug("%1: not part of this build.", QString::fromLatin1(what));
}
} // namespace

void ControllerSeams::createMainWindows()
{
    missing("Main window");
}

bool ControllerSeams::hasMainWindow() const
{
    return false;
}

bool ControllerSeams::isMainWindowVisible() const
{
    return false;
}

void ControllerSeams::showMainWindow(int tab)
{
    Q_UNUSED(tab)
    missing("Main window");
}

void ControllerSeams::hideMainWindow() {}

void ControllerSeams::reloadMainWindow() {}

void ControllerSeams::closeMainWindows() {}

bool ControllerSeams::runConfigurationWizard()
{
    missing("Configuration wizard");
    return false;
}

bool ControllerSeams::runDeskAutoAdjustWizard()
{
    missing("Automatic-adjust wizard");
    return false;
}

bool ControllerSeams::runDeskErrorWizard()
{
    missing("Desk-error wizard");
    return false;
}

void ControllerSeams::runSurvey(const QString& id)
{
    Q_UNUSED(id)
    missing("Survey dialog");
}

void ControllerSeams::connectSurveys(QObject* controller)
{
    Q_UNUSED(controller)
    missing("Survey scheduler");
}

void ControllerSeams::restoreSurveys() {}

void ControllerSeams::reloadSurveys() {}

void ControllerSeams::offerSurveyAgainAt(const QDateTime& when)
{
    Q_UNUSED(when)
}

void ControllerSeams::connectSynchronization(QObject* controller)
{
    Q_UNUSED(controller)
    missing("Synchronisation");
}

void ControllerSeams::quitAfterServerSynchronization(QObject* controller)
{
    Q_UNUSED(controller)
}

void ControllerSeams::synchronizeWithServer()
{
    missing("Server synchronisation");
}

void ControllerSeams::cancelServerSynchronization() {}

} // namespace gui
