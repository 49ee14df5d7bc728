#include "gui/ControllerSeams.h"

#include "core/Log.h"
#include "gui/wizard/Runners.h"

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
    return wizard::runConfiguration();
}

bool ControllerSeams::runDeskAutoAdjustWizard()
{
    return wizard::runDeskAutoAdjust();
}

bool ControllerSeams::runDeskErrorWizard()
{
    return wizard::runDeskError();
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
