/*
 * Offers a ready-made shortcut from a combo box, a route to the custom Hotkey page, or no
 * shortcut. Each combo item shows a translated name and carries the raw key names as item data,
 * and that data is what gets stored. Choosing the own-shortcut option leaves storing to the Hotkey
 * page; the other two write the hotkey and its enabled flag here.
 */
#include "gui/wizard/configuration/HotkeyOptions.h"

#include "analysis/Producers.h"
#include "data/SettingsDataStore.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Types.h"
#include "recorder/Listener.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

HotkeyOptions::HotkeyOptions(QWidget* parent)
    : PageBase(parent)
    , m_shortcuts(new QComboBox(this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("What keyboard shortcut would you like to use to change your workstation position?"));
    m_options = addOptions(layout);
    connect(m_options, &widget::RadioButtonOptions::optionChanged, this, &HotkeyOptions::onRadioButtonOptionChanged);
    // Shown in the user's language, stored as the key names the shortcut is registered by.
    for (const char* shortcut : {"F8", "F2", "F6", "` key", "Ctrl+M", "Ctrl+F8", "Ctrl+F12", "Ctrl+Bksp"}) {
        const QString hotkey = QString::fromLatin1(shortcut);
        m_shortcuts->addItem(recorder::Listener_::shownHotkey(hotkey), hotkey);
    }
    m_options->addOption(OptionShortcut, tr("Shortcut"), m_shortcuts);
    m_options->addOption(OptionOwn, tr("Choose my own shortcut"));
    m_options->addOption(OptionNone, tr("No shortcut"));
    layout->addSpacing(10);
    addText(layout, tr("Choose a key or key combination you don't use in any other application. You can change it "
                       "again later in the Settings if you need to."));
    layout->addStretch(1);

    // The match is exact and case-sensitive on the item data. A stored shortcut outside this list,
    // such as a custom one, preselects the own-shortcut option instead.
    const int stored =
        m_shortcuts->findData(data::settings().Hotkey, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (stored >= 0) {
        m_shortcuts->setCurrentIndex(stored);
        m_options->setCheckedId(OptionShortcut);
    } else {
        m_options->setCheckedId(OptionOwn);
    }
}

void HotkeyOptions::onRadioButtonOptionChanged(uint id)
{
    // Own shortcut always continues to the Hotkey page, so only the other two options can finish
    // the hotkey wizard here.
    setFinalPage(isWizard(WIZARD_HOTKEY) && id != OptionOwn);
    emit completeChanged();
}

int HotkeyOptions::nextId() const
{
    if (m_options->checkedId() == OptionOwn)
        return PAGE_HOTKEY;
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_SETTINGS_PRESETS : -1;
}

bool HotkeyOptions::validatePage()
{
    const uint option = m_options->checkedId();
    if (option == OptionOwn)
        return true;
    data::Settings settings = data::settings();
    // With No shortcut, the combo's current shortcut is still written, with HotkeyEnabled set to
    // false.
    settings.setHotkey(m_shortcuts->currentData().toString());
    settings.setHotkeyEnabled(option != OptionNone);
    // The change is recorded only in the hotkey wizard, before it is stored.
    if (isWizard(WIZARD_HOTKEY))
        analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
