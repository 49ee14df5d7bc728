#include "gui/ControllerSeams.h"

#include "core/Log.h"
#include "gui/dialog/Main.h"

namespace gui {

namespace {
const core::Log log("gui.Controller");

void missing(const char* what)
{
    log.debug("%1: not part of this build.", QString::fromLatin1(what));
}
} // namespace

ControllerSeams::~ControllerSeams()
{
    delete m_main.data();
}

void ControllerSeams::createMainWindows()
{
    if (!m_main && m_mainHost)
        m_main = new dialog::Main(*m_mainHost);
}

bool ControllerSeams::hasMainWindow() const
{
    return !m_main.isNull();
}

bool ControllerSeams::isMainWindowVisible() const
{
    return m_main && m_main->isVisible();
}

void ControllerSeams::showMainWindow(int tab)
{
    if (!m_main)
        return;
    if (tab >= 0)
        m_main->setCurrentTab(tab);
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

void ControllerSeams::hideMainWindow()
{
    if (m_main)
        m_main->hide();
}

void ControllerSeams::reloadMainWindow()
{
    if (m_main)
        m_main->reload();
}

void ControllerSeams::closeMainWindows()
{
    // Not a close by the user: the window goes without a question and is deleted.
    if (m_main)
        m_main->close();
}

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
