/*
 * Shows the notice before the desk moves by itself, on top of other windows, with a
 * Don't-show-again box and OK and Cancel in the base dialog's button box. Base's initialize runs
 * the overridden steps in order: the widgets first, then the layout that places them, then the
 * connections.
 */
#include "gui/dialog/DeskAutoAdjustNotice.h"

#include "core/TraceScope.h"
#include "data/SettingsDataStore.h"
#include "gui/dialog/PromptLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.DeskAutoAdjustNotice");
}

// The pointers start null and are set in createWidgets, which initialize calls from here, where
// the overrides already apply.
DeskAutoAdjustNotice::DeskAutoAdjustNotice(QWidget* parent)
    : Base(parent)
    , m_checkDontShowAgain(nullptr)
    , m_buttonOk(nullptr)
    , m_buttonCancel(nullptr)
{
    initialize(QStringLiteral("DialogDeskAutoAdjustNotice"), StyleDialog);
}

void DeskAutoAdjustNotice::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    setStaysOnTop();
    showButtonBox();
}

void DeskAutoAdjustNotice::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    m_checkDontShowAgain = new QCheckBox(tr("Don't show this message again"), this);
    m_checkDontShowAgain->setObjectName(QStringLiteral("checkDontShowAgain"));
    m_buttonOk = new QPushButton(tr("OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
    m_buttonCancel = new QPushButton(tr("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
}

void DeskAutoAdjustNotice::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    auto* text = new QLabel(tr("Your workstation will now move automatically to the next position.\n\nJust tap your "
                               "mouse or press any key to pause.\n\nNote: Don't leave your workstation unattended "
                               "while it is moving."),
                            this);
    text->setObjectName(QStringLiteral("textLabel"));
    text->setMinimumWidth(250);
    setContentLayout(promptLayout(this, QStyle::SP_MessageBoxInformation, {text}));
    // The buttons join the box with no role, so only the slots connected below answer them.
    addButton(m_checkDontShowAgain);
    addButton(m_buttonOk);
    addButton(m_buttonCancel);
}

void DeskAutoAdjustNotice::connectSignals()
{
    const core::TraceScope trace(log, "connectSignals");
    connect(m_buttonOk, SIGNAL(clicked()), this, SLOT(onButtonOkClicked()));
    connect(m_buttonCancel, SIGNAL(clicked()), this, SLOT(onButtonCancelClicked()));
}

void DeskAutoAdjustNotice::onButtonOkClicked()
{
    const core::TraceScope trace(log, "onButtonOkClicked");
    // The box takes effect only on OK: the whole settings record is read, changed and stored back.
    if (m_checkDontShowAgain->isChecked()) {
        data::Settings settings = data::settings();
        settings.setDeskAutoAdjustNoticeDisplay(false);
        data::setSettings(settings);
    }
    accept();
}

void DeskAutoAdjustNotice::onButtonCancelClicked()
{
    const core::TraceScope trace(log, "onButtonCancelClicked");
    reject();
}

void DeskAutoAdjustNotice::closeEvent(QCloseEvent* event)
{
    // A close from the window frame counts as Cancel.
    if (event->spontaneous()) {
        reject();
        event->accept();
        return;
    }
    Base::closeEvent(event);
}

} // namespace gui::dialog
