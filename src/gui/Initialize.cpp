#include "gui/Initialize.h"

#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Colors.h"
#include "gui/Controller.h"
#include "gui/Fonts.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"

#include <QLocale>

namespace gui {

bool initialize(Application& application)
{
    Languages::initialize();
    // An instance that only passes a message to the running one, or ends at once, must leave
    // settings.ini to that one.
    const bool endsAtOnce = application.otherInstanceRunning() || application.testOption(Application::OptionQuit) ||
                            application.testOption(Application::OptionUninstall);
    Languages::installUserLanguage(QLocale::system().language(), !endsAtOnce);
    MessageBox::initialize();
    initializeColors();
    initializeFonts();
    initializeResources();
    initializeActions();
    return Controller_::instance().initialize(application);
}

} // namespace gui
