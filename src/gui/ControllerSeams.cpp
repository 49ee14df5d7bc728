/*
 * Forwards the controller's requests to the main window, the modal wizards, the survey dialog and
 * the survey and synchronisation singletons. The main window is held through a QPointer, so once
 * it is deleted, by closeMainWindows or otherwise, each window method finds it null and does
 * nothing. setMainHost must be called before createMainWindows, which creates no window without a
 * host. The connect methods pass Qt::UniqueConnection, so calling them again does not deliver a
 * signal twice.
 */
#include "gui/ControllerSeams.h"

#include "analysis/DailyFigures.h"
#include "data/SettingsDataStore.h"
#include "gui/AboveModal.h"
#include "gui/dialog/Main.h"
#include "gui/dialog/Survey.h"
#include "gui/wizard/Base.h"
#include "gui/wizard/Runners.h"
#include "surveys/Controller.h"
#include "sync/ClientController.h"
#include "sync/Controller.h"

#include <QObject>

namespace gui {

ControllerSeams::~ControllerSeams()
{
    // Deleting a null pointer does nothing, so a window already closed by closeMainWindows is not
    // deleted twice.
    delete m_main.data();
}

void ControllerSeams::createMainWindows()
{
    // Creates at most one window: a second call, or a call before setMainHost, leaves m_main as it
    // is.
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
    // A negative tab, such as -1, leaves the current tab selected.
    if (tab >= 0)
        m_main->setCurrentTab(tab);
    // Asked for from the question's gear, say: usable in front of it.
    standAboveModal(m_main);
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
    // Not a close by the user: the window goes without a question and is deleted now. Left to the
    // event loop it would outlive the quit and reload itself when the desk driver is unloaded.
    if (!m_main)
        return;
    // Blocked first, so the close sends nothing to the controller while it is quitting.
    m_main->blockSignals(true);
    m_main->close();
    // The QPointer clears itself here, so hasMainWindow becomes false and the destructor's delete
    // does nothing.
    delete m_main.data();
}

QDialog* ControllerSeams::runningWizard() const
{
    return wizard::Base::running();
}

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
    // The dialog lives on the stack: exec runs its modal loop and returns only once it is closed,
    // and its result is ignored.
    dialog::Survey survey(id);
    survey.exec();
}

void ControllerSeams::connectSurveys(QObject* controller)
{
    // Each offer of a survey from the scheduler reaches the controller's onSurveyTake with the
    // survey's id.
    QObject::connect(&surveys::Controller_::instance(), SIGNAL(take(QString)), controller, SLOT(onSurveyTake(QString)),
                     Qt::UniqueConnection);
}

void ControllerSeams::restoreSurveys()
{
    // Restores the scheduler from the state stored in the settings.
    surveys::Controller_::instance().fromByteArray(data::SettingsDataStore_::instance().surveysState());
}

void ControllerSeams::reloadSurveys()
{
    surveys::Controller_::instance().load();
}

void ControllerSeams::offerSurveyAgainAt(const QDateTime& when)
{
    surveys::Controller_::instance().offerAgainAt(when);
}

void ControllerSeams::connectSynchronization(QObject* controller)
{
    QObject::connect(&sync::Controller_::instance(), SIGNAL(synchronized()), controller, SLOT(onSynchronized()),
                     Qt::UniqueConnection);
    QObject::connect(&sync::Controller_::instance(), SIGNAL(collectedFileRefused(QString)), controller,
                     SLOT(onCollectedFileRefused(QString)), Qt::UniqueConnection);
    // The server client's three signals go to the controller's Vantor slots, separate from the
    // folder synchronisation's slots above.
    const sync::ClientController_* client = &sync::ClientController_::instance();
    QObject::connect(client, SIGNAL(synchronizing()), controller, SLOT(onVantorSynchronizing()), Qt::UniqueConnection);
    QObject::connect(client, SIGNAL(authenticating()), controller, SLOT(onVantorAuthenticating()),
                     Qt::UniqueConnection);
    QObject::connect(client, SIGNAL(synchronized()), controller, SLOT(onVantorSynchronized()), Qt::UniqueConnection);
}

void ControllerSeams::connectCollectedRows(QObject* analysis)
{
    // The days a push takes rows into get their figures in the push's own transaction, so that no
    // end of the program in between leaves them older than their rows.
    sync::Controller_::instance().setFiguresRemaker(&::analysis::remakeDailyFigures);
    // Set before the connection, so every push the analysis hears about has already remade its
    // days' figures.
    QObject::connect(&sync::Controller_::instance(), SIGNAL(rowsCollected(QList<QDate>)), analysis,
                     SLOT(onRowsCollected(QList<QDate>)), Qt::UniqueConnection);
}

void ControllerSeams::quitAfterServerSynchronization(QObject* controller)
{
    QObject::connect(&sync::ClientController_::instance(), SIGNAL(synchronized()), controller,
                     SLOT(onQuitApplication()), Qt::UniqueConnection);
}

void ControllerSeams::synchronizeWithServer()
{
    sync::ClientController_::instance().synchronize();
}

void ControllerSeams::cancelServerSynchronization()
{
    sync::ClientController_::instance().cancel();
}

void ControllerSeams::openServerAuthorizationPage()
{
    sync::ClientController_::instance().openAuthorizationPage();
}

} // namespace gui
