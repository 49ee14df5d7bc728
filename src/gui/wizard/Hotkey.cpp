/*
 * Builds the shortcut wizard from the setup's two shortcut pages. It starts at the options page,
 * the lower id, and keeps Cancel on its last page.
 */
#include "gui/wizard/Hotkey.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/Hotkey.h"
#include "gui/wizard/configuration/HotkeyOptions.h"

namespace gui::wizard {

Hotkey::Hotkey(QWidget* parent)
    : Base(WIZARD_HOTKEY, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    setPage(PAGE_HOTKEY_OPTIONS, new configuration::HotkeyOptions(this));
    setPage(PAGE_HOTKEY, new configuration::Hotkey(this));
}

} // namespace gui::wizard
