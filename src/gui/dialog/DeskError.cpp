/*
 * Prompts about a lost desk connection in the base dialog layout. Fix hands the connection to
 * fixDeskConnection with the prompt host. Ignore, or a close from the window frame, stores the
 * always-ignore choice if it is ticked and switches the state machine to STATE_ERROR_STANDBY. The
 * label's text is picked anew each time the data is loaded.
 */
#include "gui/dialog/DeskError.h"

#include "core/TraceScope.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/dialog/PromptHost.h"
#include "gui/dialog/PromptLayout.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

using namespace state::postura;

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.DeskError");
}

// The fields are cleared before initialize runs the overridden steps, which fill them.
DeskError::DeskError(QWidget* parent)
    : Base(parent)
    , m_text(nullptr)
    , m_alwaysIgnoreBox(nullptr)
    , m_fixButton(nullptr)
    , m_ignoreButton(nullptr)
{
    initialize(QStringLiteral("DialogDeskError"), StyleDialog);
}

void DeskError::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    showButtonBox();
}

void DeskError::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    m_alwaysIgnoreBox = new QCheckBox(tr("Always ignore lost desk connection"), this);
    m_alwaysIgnoreBox->setObjectName(QStringLiteral("alwaysIgnoreBox"));
    m_fixButton = new QPushButton(tr(" Fix connection "), this);
    m_fixButton->setObjectName(QStringLiteral("fixButton"));
    m_ignoreButton = new QPushButton(tr("Ignore"), this);
    m_ignoreButton->setObjectName(QStringLiteral("ignoreButton"));
}

void DeskError::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    // Created here rather than in createWidgets; loadWidgetData, which initialize calls after
    // createLayout, then sets its text.
    m_text = new QLabel(tr("No desk connection found."), this);
    m_text->setObjectName(QStringLiteral("textLabel"));
    m_text->setMinimumWidth(250);
    m_text->setWordWrap(true);
    setContentLayout(promptLayout(this, QStyle::SP_MessageBoxCritical, {m_text}));
    addButton(m_alwaysIgnoreBox);
    addButton(m_ignoreButton);
    addButton(m_fixButton);
}

void DeskError::connectSignals()
{
    const core::TraceScope trace(log, "connectSignals");
    connect(m_fixButton, SIGNAL(clicked()), this, SLOT(onButtonFixClicked()));
    connect(m_ignoreButton, SIGNAL(clicked()), this, SLOT(onButtonCloseClicked()));
}

void DeskError::loadWidgetData()
{
    // Runs at construction and on every show, so the text follows the cable's state at each
    // showing.
    m_text->setText(promptHost().desk().hasSilentCable()
                        ? tr("The desk cable is plugged in, but the desk does not answer. Check that the desk has "
                             "power.")
                        : tr("No desk connection found."));
}

void DeskError::onButtonFixClicked()
{
    const core::TraceScope trace(log, "onButtonFixClicked");
    fixDeskConnection(promptHost());
}

void DeskError::onButtonCloseClicked()
{
    const core::TraceScope trace(log, "onButtonCloseClicked");
    ignore();
}

void DeskError::ignore()
{
    // Only a ticked box writes: the settings record is read, changed and stored back whole.
    if (m_alwaysIgnoreBox->isChecked()) {
        data::Settings settings = data::settings();
        settings.setAlwaysIgnoreDeskError(true);
        data::setSettings(settings);
    }
    promptHost().machine().doSwitchTo(STATE_ERROR_STANDBY);
}

void DeskError::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        ignore();
    Base::closeEvent(event);
}

} // namespace gui::dialog
