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
    // Stored only once the start goes ahead (the controller does): a start that ends at once, or
    // is refused, leaves settings.ini as it found it. One that only hands over shows nothing and
    // reads no settings.
    if (application.goesOnToRun())
        Languages::installUserLanguage(QLocale::system().language(), false);
    MessageBox::initialize();
    initializeColors();
    initializeFonts();
    initializeResources();
    initializeActions();
    return Controller_::instance().initialize(application);
}

} // namespace gui
