/*
 * Sets up the common window of every wizard and keeps one process-wide pointer to the running
 * wizard, which exec claims and releases and running reports. The window size follows the font
 * height. The first showing centres the window and starts the frame watch, whose callback centres
 * it again. The wizard closes itself when the session turns remote, or when the desk turns manual
 * in any wizard but the configuration one.
 */
#include "gui/wizard/Base.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Application.h"
#include "gui/FrameWatch.h"
#include "gui/Resources.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QFontMetrics>
#include <QPointer>

namespace gui::wizard {

namespace {
const core::Log log("gui.wizard.Base");

constexpr int maximumFontHeight = 20;
constexpr int largestWidth = 900;
constexpr int largestHeight = 600;

QPointer<Base>& runningWizard()
{
    // QPointer turns null when its wizard is destroyed, so running never returns a deleted wizard.
    static QPointer<Base> wizard;
    return wizard;
}
} // namespace

Base::Base(int type, QWidget* parent)
    : QWizard(parent)
    , m_type(type)
    , m_frameWatch(new FrameWatch(this, [this] { centreInFreeArea(this); }))
{
    // Fonts taller than 20 pixels are capped, which bounds the size; e.g. a 14-pixel font gives
    // 630x420, while 20 pixels reaches the 900x600 limit.
    int h = QFontMetrics(font()).height();
    if (h > maximumFontHeight) {
        QFont capped = font();
        capped.setPixelSize(maximumFontHeight);
        setFont(capped);
        h = maximumFontHeight;
    }
    const QSize size(qMin(int(30 * h * 1.5), largestWidth), qMin(30 * h, largestHeight));

    setWindowTitle(Application::applicationTitle());
    setWindowIcon(gui::icon(ResourceApplicationIcon));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size);
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::HaveHelpButton, false);
    setOption(QWizard::HelpButtonOnRight, false);
    setOption(QWizard::NoBackButtonOnStartPage, true);

    connect(&core::Environment_::instance(), SIGNAL(desktopRemote()), this, SLOT(onDesktopRemote()));
    deskController().connectToDriverChanged(this, SLOT(onDeskDriverChanged()));

    // Before any page runs, the desk connected now is recorded as the configuration's connected
    // desk.
    data::Settings settings = data::settings();
    settings.setConfigurationConnectedDesk(settings.ConnectedDesk);
    data::setSettings(settings, false);

    setButtonText(QWizard::NextButton, tr("Next"));
    setButtonText(QWizard::BackButton, tr("Back"));
    setButtonText(QWizard::FinishButton, tr("Finish"));
    setButtonText(QWizard::CancelButton, tr("Cancel"));
    setButtonText(QWizard::HelpButton, tr("Help"));
}

Base::~Base()
{
    // Cleared only when it still names this wizard, so another running wizard stays registered.
    if (runningWizard() == this)
        runningWizard() = nullptr;
}

QVariant Base::value(const QString& key) const
{
    return m_values.value(key);
}

void Base::setValue(const QString& key, const QVariant& value)
{
    m_values.insert(key, value);
}

int Base::exec()
{
    // A wizard already registered as running, other than this one, makes this call return Rejected
    // without showing anything.
    if (runningWizard() && runningWizard() != this) {
        log.debug("A wizard is already open; wizard %1 is not shown.", m_type);
        return QDialog::Rejected;
    }
    runningWizard() = this;
    const int result = QWizard::exec();
    // Released after exec returns, so the next wizard may run.
    runningWizard() = nullptr;
    return result;
}

void Base::showEvent(QShowEvent* event)
{
    QWizard::showEvent(event);
    // Only the first showing: afterwards the wizard stays where the user moved it.
    if (m_placed)
        return;
    m_placed = true;
    centreInFreeArea(this);
    m_frameWatch->shown();
}

Base* Base::running()
{
    return runningWizard();
}

void Base::onDesktopRemote()
{
    close();
}

void Base::onDeskDriverChanged()
{
    // Only the configuration wizard stays open when the driver turns manual.
    if (m_type != WIZARD_CONFIGURATION && deskController().isManual())
        close();
}

} // namespace gui::wizard
