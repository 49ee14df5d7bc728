/*
 * Records a custom keyboard shortcut from the recorder's key events and stores it as the hotkey.
 * The constructor clears the recorder's hotkey, and the destructor puts the stored one back. Set
 * starts a capture: each new key pressed is appended to m_hotkey and restarts the debounce timer.
 * When the timer runs out, the capture ends and falls back to m_before if no key came. While a
 * capture runs, isComplete is false, so the wizard cannot move on with a half-entered shortcut.
 */
#include "gui/wizard/configuration/Hotkey.h"

#include "analysis/Producers.h"
#include "core/DebounceTimer.h"
#include "data/SettingsDataStore.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/dialog/PromptHost.h"
#include "gui/wizard/Types.h"
#include "recorder/Listener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace gui::wizard::configuration {

namespace {
// The recorder is held by the shared prompt host, so the hotkey set on it here reaches beyond this
// page, which is why the destructor restores it.
recorder::Listener_& inputRecorder()
{
    return dialog::promptHost().recorder();
}

// A shortcut of modifiers alone passes the text rules but cannot be registered: it needs a key.
bool isUsable(const QString& text)
{
    if (!recorder::Listener_::isValidHotkey(text))
        return false;
    // Example: "Ctrl+Alt" splits into two modifiers and fails, while "Ctrl+M" passes because M is
    // not a modifier.
    const QStringList parts = text.split(QLatin1Char('+'));
    return std::any_of(parts.cbegin(), parts.cend(),
                       [](const QString& part) { return !recorder::Listener_::isModifier(part); });
}
} // namespace

Hotkey::Hotkey(QWidget* parent)
    : PageBase(parent)
    , m_icon(new QLabel(this))
    , m_edit(new QLineEdit(this))
    , m_set(new QPushButton(tr("Set"), this))
    , m_reset(new QPushButton(tr("Reset"), this))
    , m_message(new QLabel(this))
    , m_capture(new core::DebounceTimer(this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Choose a keyboard shortcut for changing workstation position"), 20);
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::NoFocus);
    m_edit->setStyleSheet(QStringLiteral("border: 0px;"));
    gui::setFont(m_edit, FontHuge);
    m_edit->setPlaceholderText(tr("[None]"));
    QHBoxLayout* editRow = createHBoxLayout(20, 0, 0, 0);
    editRow->addWidget(m_edit, 2);
    editRow->addWidget(m_set);
    editRow->addWidget(m_reset);
    editRow->addStretch(1);
    layout->addLayout(editRow);
    layout->addSpacing(20);
    m_icon->setFixedSize(21, 21);
    QHBoxLayout* messageRow = createHBoxLayout(20, 0, 0, 0);
    messageRow->addWidget(m_icon);
    messageRow->addWidget(m_message, 1);
    layout->addLayout(messageRow);
    layout->addSpacing(10);
    addText(layout, tr("NOTE: Try to choose a single key you don't use in any other applications. For example, one "
                       "of the Function keys, or if you don't normally use the numeric keypad try using the "
                       "large '+' key on the numeric keypad."));
    layout->addStretch(1);

    connect(m_set, &QPushButton::clicked, this, &Hotkey::onButtonSetClicked);
    connect(m_reset, &QPushButton::clicked, this, &Hotkey::onButtonResetClicked);
    recorder::Listener_& recorder = inputRecorder();
    recorder.connectToKeyboardUse(this, SLOT(onKeyboardUse(recorder::EventKeyboardPtr)));
    // An empty hotkey keeps the stored shortcut from firing while the user presses keys on this
    // page.
    recorder.setHotkey(QString());
    m_capture->connect(this, SLOT(onCaptureTimeout()));

    // The stored shortcut is shown and judged at once, so an unusable stored value blocks Next
    // until another is chosen.
    showHotkey(data::settings().Hotkey);
    showValidity();
    m_set->setEnabled(true);
    m_reset->setEnabled(true);
    emit completeChanged();
}

Hotkey::~Hotkey()
{
    // Whatever the run ended with, the stored shortcut works again.
    const data::Settings settings = data::settings();
    inputRecorder().setHotkey(settings.HotkeyEnabled ? settings.Hotkey : QString());
}

void Hotkey::showHotkey(const QString& hotkey)
{
    m_hotkey = hotkey;
    m_edit->setText(recorder::Listener_::shownHotkey(hotkey));
}

void Hotkey::showValidity()
{
    if (isUsable(m_hotkey)) {
        m_icon->clear();
        m_message->clear();
    } else {
        m_icon->setPixmap(gui::pixmap(ResourceNo21));
        m_message->setText(tr("The shortcut is not valid. Please try again."));
    }
}

void Hotkey::onButtonSetClicked()
{
    m_capturing = true;
    m_set->setEnabled(false);
    m_reset->setEnabled(false);
    // m_before keeps the current shortcut for a capture that times out with no key, and the old
    // text stays visible as the placeholder while the field is empty.
    m_before = m_hotkey;
    m_edit->setPlaceholderText(m_edit->text());
    showHotkey(QString());
    m_icon->setPixmap(gui::pixmap(ResourceAbout21));
    m_message->setText(tr("Press key or key combination now (e.g. Ctrl+Alt+M)"));
    // The first key may take up to firstKeyTimeoutMs (2000 ms); each later key shortens the wait
    // to nextKeyTimeoutMs (500 ms).
    m_capture->setInterval(firstKeyTimeoutMs);
    m_capture->start();
    emit completeChanged();
}

void Hotkey::onKeyboardUse(const recorder::EventKeyboardPtr& evt)
{
    // Key releases and any events outside a capture are ignored.
    if (!m_capturing || !evt || !evt->down())
        return;
    const QString name = recorder::Listener_::keyName(evt->key());
    // A key the recorder gives no name for is skipped and does not extend the timer.
    if (name.isEmpty())
        return;
    // Whole names: Ctrl+Alt+A must not read as already holding the "A" of "Alt".
    if (m_hotkey.split(QLatin1Char('+'), Qt::SkipEmptyParts).contains(name))
        return;
    // Example: Ctrl, then Alt, then M, each pressed within the wait, build "Ctrl", "Ctrl+Alt" and
    // "Ctrl+Alt+M", and each press restarts a 500 ms wait.
    showHotkey(m_hotkey.isEmpty() ? name : QStringLiteral("%1+%2").arg(m_hotkey, name));
    m_capture->setInterval(nextKeyTimeoutMs);
    m_capture->start();
}

void Hotkey::onCaptureTimeout()
{
    m_capturing = false;
    // Keys that were captured are kept even when they are unusable; showValidity flags them and
    // isComplete refuses them.
    if (m_hotkey.isEmpty())
        showHotkey(m_before);
    m_edit->setPlaceholderText(tr("[None]"));
    showValidity();
    m_set->setEnabled(true);
    m_reset->setEnabled(true);
    emit completeChanged();
}

void Hotkey::onButtonResetClicked()
{
    // Reset only shows F8; it is stored, like any choice, when validatePage runs.
    showHotkey(QStringLiteral("F8"));
    m_icon->clear();
    m_message->clear();
    emit completeChanged();
}

bool Hotkey::isComplete() const
{
    // A capture in progress or an unusable shortcut keeps Next disabled.
    return !m_capturing && isUsable(m_hotkey);
}

bool Hotkey::validatePage()
{
    if (!isComplete())
        return false;
    data::Settings settings = data::settings();
    settings.setHotkey(m_hotkey);
    settings.setHotkeyEnabled(true);
    // Only in the hotkey wizard is the change recorded, and this happens before setSettings stores
    // it.
    if (isWizard(WIZARD_HOTKEY))
        analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
    return true;
}

int Hotkey::nextId() const
{
    // In the configuration wizard the durations page follows; elsewhere the run ends here.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_SETTINGS_PRESETS : -1;
}

} // namespace gui::wizard::configuration
