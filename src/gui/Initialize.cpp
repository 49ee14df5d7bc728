#include "gui/Initialize.h"

#include "gui/Application.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"

#include <QLocale>

namespace gui {

bool initialize(Application& application)
{
    Q_UNUSED(application)
    Languages::initialize();
    Languages::installUserLanguage(QLocale::system().language());
    MessageBox::initialize();
    initializeColors();
    initializeFonts();
    initializeResources();
    // The tray controller's actions and its start-up decision follow here once it exists.
    return true;
}

} // namespace gui
