/*
 * Shows the prompt for a desk that stands at a wrong height, with a bold title, an explaining text
 * and three buttons in the button box. createLayout and connectSignals use the widgets that
 * createWidgets makes, so createWidgets has to run before them. showEvent fills in the texts that
 * depend on the posture the machine reports when the prompt appears. The buttons and a close by
 * the user then act on the posture machine and the desk held by promptHost().
 */
#include "gui/dialog/WrongPosition.h"

#include "analysis/Producers.h"
#include "core/TraceScope.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/dialog/PromptHost.h"
#include "gui/dialog/PromptLayout.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

using namespace state::postura;

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.WrongPosition");
}

WrongPosition::WrongPosition(QWidget* parent)
    : Base(parent)
    , m_titleLabel(nullptr)
    , m_textLabel(nullptr)
    , m_adjustButton(nullptr)
    , m_setHeightButton(nullptr)
    , m_ignoreButton(nullptr)
{
    // The label and button pointers stay null until createWidgets runs.
    initialize(QStringLiteral("DialogWrongPosition"), StyleDialog);
}

void WrongPosition::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    showButtonBox();
}

void WrongPosition::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    m_titleLabel = new QLabel(tr("Wrong workstation height"), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setMinimumWidth(250);
    QFont font = m_titleLabel->font();
    // Weight 75 is QFont::Bold on the Qt 5 weight scale.
    font.setWeight(75);
    m_titleLabel->setFont(font);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    m_textLabel->setWordWrap(true);
    m_adjustButton = new QPushButton(tr("Fix height"), this);
    m_adjustButton->setObjectName(QStringLiteral("adjustButton"));
    // This button gets no text here because its text names the current posture, which is known
    // only when the prompt is shown.
    m_setHeightButton = new QPushButton(this);
    m_setHeightButton->setObjectName(QStringLiteral("setHeightButton"));
    m_ignoreButton = new QPushButton(tr("Ignore"), this);
    m_ignoreButton->setObjectName(QStringLiteral("ignoreButton"));
}

void WrongPosition::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    setContentLayout(promptLayout(this, QStyle::SP_MessageBoxWarning, {m_titleLabel, m_textLabel}));
    addButton(m_adjustButton);
    addButton(m_setHeightButton);
    addButton(m_ignoreButton);
}

void WrongPosition::connectSignals()
{
    const core::TraceScope trace(log, "connectSignals");
    connect(m_adjustButton, SIGNAL(clicked()), this, SLOT(onButtonAdjustClicked()));
    connect(m_setHeightButton, SIGNAL(clicked()), this, SLOT(onButtonSetHeightClicked()));
    connect(m_ignoreButton, SIGNAL(clicked()), this, SLOT(onButtonIgnoreClicked()));
}

void WrongPosition::showEvent(QShowEvent* event)
{
    // Only a machine that reports standing gets the standing texts; every other desk position,
    // sitting included, gets the sitting texts.
    if (promptHost().machine().deskPosition() == DESK_POSITION_STANDING) {
        m_textLabel->setText(tr("Either fix the height, set this position as your new standing height, or ignore the "
                                "wrong height for now."));
        // The spaces around the translated text widen the button past the width of the text alone.
        m_setHeightButton->setText(QStringLiteral("  %1  ").arg(tr("Set as new standing height")));
    } else {
        m_textLabel->setText(tr("Either fix the height, set this position as your new sitting height, or ignore the "
                                "wrong height for now."));
        m_setHeightButton->setText(QStringLiteral("  %1  ").arg(tr("Set as new sitting height")));
    }
    // The size was taken before this event: take it again for the texts, before the window maps.
    if (layout())
        layout()->activate();
    Base::showEvent(event);
}

void WrongPosition::onButtonAdjustClicked()
{
    const core::TraceScope trace(log, "onButtonAdjustClicked");
    promptHost().machine().takeNow();
}

void WrongPosition::onButtonSetHeightClicked()
{
    const core::TraceScope trace(log, "onButtonSetHeightClicked");
    MachineInterface& machine = promptHost().machine();
    desk::Controller_& desk = promptHost().desk();
    // The height is read once, so the settings and the controller both get the same value.
    const int position = desk.position();
    // The settings are changed on a local copy and take effect only when setSettings stores that
    // copy.
    data::Settings settings = data::settings();
    if (machine.deskPosition() == DESK_POSITION_STANDING) {
        settings.setStandingPosition(unsigned(position));
        desk.setStandingPosition(position);
        data::setSettings(settings);
        // The current height is now the preset of the current posture, so the machine switches to
        // that posture's state.
        machine.doSwitchTo(STATE_STANDING);
    } else {
        settings.setSittingPosition(unsigned(position));
        desk.setSittingPosition(position);
        data::setSettings(settings);
        machine.doSwitchTo(STATE_SITTING);
    }
}

void WrongPosition::onButtonIgnoreClicked()
{
    const core::TraceScope trace(log, "onButtonIgnoreClicked");
    ignore();
}

// The Ignore button and a close by the user both come here, so both have the same effect and are
// recorded the same way.
void WrongPosition::ignore()
{
    promptHost().machine().doSwitchTo(STATE_WRONG_STANDBY);
    analysis::recordDeskUse(analysis::DeskEvent::WrongPositionIgnore);
}

void WrongPosition::closeEvent(QCloseEvent* event)
{
    // Closing the window is the user's way of saying "Ignore"; a hide by the program is not.
    if (event->spontaneous())
        ignore();
    // Base's handler runs for every close, whether or not it counted as an ignore.
    Base::closeEvent(event);
}

} // namespace gui::dialog
