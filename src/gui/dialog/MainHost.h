#pragma once

#include "gui/dialog/PromptHost.h"

#include <QRect>

class QObject;

namespace data {
struct Settings;
}

namespace gui::dialog {

// What the main window and its settings page ask of the program around them, beyond what the
// prompt dialogs ask: the controller's flags and operations, the wizards they start and the
// server synchronisation they follow. The controller passes itself; tests pass their own.
class MainHost : public PromptHost
{
public:
    virtual bool isMonitorOnly() const = 0;
    virtual bool isRemoteDesktop() const = 0;
    virtual bool isQuitting() const = 0;
    virtual void applyStateMachineSettings(const data::Settings& settings) = 0;
    virtual void onDeskPositionChanged() = 0;
    // True when the wizard was finished.
    virtual bool showDeskAutoAdjustWizard() = 0;
    virtual bool runSittingPositionWizard() = 0;
    virtual bool runStandingPositionWizard() = 0;
    virtual bool runHotkeyWizard() = 0;
    virtual bool runCalibrateDeskWizard() = 0;
    // Writes the buffered usage to the data file, so the statistics include the day so far.
    virtual void persistUsage() = 0;
    // Periodic server uploads are held back while the settings page is on screen.
    virtual void setSynchronizationEnabled(bool enabled) = 0;
    // The server client's synchronizing(), synchronized() and progress(QString) to the window's
    // onVantorSynchronizing, onVantorSynchronized and onVantorSyncProgress.
    virtual void connectSynchronization(QObject* window) = 0;
};

} // namespace gui::dialog
