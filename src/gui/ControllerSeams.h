#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

class QDialog;
class QObject;

namespace gui {

namespace dialog {
class Main;
class MainHost;
} // namespace dialog

// The one place through which the controller reaches the main window, the modal wizards and boxes, the survey
// scheduler and the synchronisation clients. Tests derive from it to script answers without running modal loops or
// network requests.
class ControllerSeams
{
public:
    // The windows go with the controller whose host they answer to.
    virtual ~ControllerSeams();

    // What the main window answers to; the controller sets itself before creating the windows.
    void setMainHost(dialog::MainHost* host) { m_mainHost = host; }

    // The main window, created hidden by createMainWindows.
    virtual void createMainWindows();
    virtual bool hasMainWindow() const;
    virtual bool isMainWindowVisible() const;
    // Shows, raises and activates it; a tab of 0 to 3 is selected, other values keep the tab.
    virtual void showMainWindow(int tab);
    virtual void hideMainWindow();
    virtual void reloadMainWindow();
    virtual void closeMainWindows();

    // Modal wizards and boxes; true when accepted.
    // The wizard that is open now, whoever started it; null when none is.
    virtual QDialog* runningWizard() const;
    virtual bool runConfigurationWizard();
    virtual bool runDeskAutoAdjustWizard();
    virtual bool runDeskErrorWizard();
    virtual void runSurvey(const QString& id);

    // Survey scheduler.
    virtual void connectSurveys(QObject* controller);
    virtual void restoreSurveys();
    virtual void reloadSurveys();
    virtual void offerSurveyAgainAt(const QDateTime& when);

    // Network-folder and server synchronisation.
    virtual void connectSynchronization(QObject* controller);
    // The rows the data-file push took in from another computer to the analysis, which makes their
    // days' figures again.
    virtual void connectCollectedRows(QObject* analysis);
    // The server client's synchronized() to the controller's onQuitApplication.
    virtual void quitAfterServerSynchronization(QObject* controller);
    virtual void synchronizeWithServer();
    virtual void cancelServerSynchronization();
    // The page on which the user authorises this installation, in the browser.
    virtual void openServerAuthorizationPage();

protected:
    dialog::MainHost* m_mainHost = nullptr;
    QPointer<dialog::Main> m_main;
};

} // namespace gui
