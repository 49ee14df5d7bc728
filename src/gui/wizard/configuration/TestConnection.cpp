/*
 * Shows the desk connection live. The controller's connected and disconnected signals rerun
 * updateStatus, which rewrites the labels and stores the state in the settings. The page then
 * makes the wizard ask isComplete again, so Next is enabled only while a desk is connected. In the
 * setup nextId routes on like Start; elsewhere this page ends the wizard.
 */
#include "gui/wizard/configuration/TestConnection.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/driver/Base.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

TestConnection::TestConnection(QWidget* parent)
    : PageBase(parent)
    , m_statusIcon(new QLabel(this))
    , m_statusText(new QLabel(tr("Connection status"), this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout,
            tr("Make sure that your sit-stand desk is connected to the computer so that %1 can communicate "
               "with your desk.")
                .arg(Application::applicationTitle()),
            20);
    m_statusIcon->setPixmap(gui::pixmap(ResourceNA21));
    QHBoxLayout* row = createHBoxLayout(20, 0, 0, 0);
    row->addWidget(m_statusIcon);
    row->addWidget(m_statusText, 1);
    layout->addLayout(row);
    layout->addSpacing(10);
    // Empty for now; updateStatus fills it. Outside the setup it becomes link text, because its
    // text there carries a support link.
    m_help = addText(layout, QString());
    if (!isWizard(WIZARD_CONFIGURATION))
        makeLinkText(m_help);
    layout->addStretch(1);
    m_statusIcon->hide();
    m_statusText->hide();
    m_help->hide();

    desk::Controller_& desk = deskController();
    desk.connectToConnected(this, SLOT(onDeskConnected()));
    desk.connectToDisconnected(this, SLOT(onDeskDisconnected()));
    updateStatus(isDeskConnected());
}

void TestConnection::updateStatus(bool connected)
{
    data::Settings settings = data::settings();
    settings.setConfigurationConnectedDesk(connected);
    data::setSettings(settings, false);
    if (connected) {
        m_statusText->setText(tr("Connection successful"));
        m_statusIcon->setPixmap(gui::pixmap(ResourceYes21));
        m_help->clear();
    } else {
        m_statusText->setText(tr("Connection not working. Check plugs are inserted correctly."));
        m_statusIcon->setPixmap(gui::pixmap(ResourceNo21));
        // Only the setup has a Help button; elsewhere the page names the contact itself.
        m_help->setText(isWizard(WIZARD_CONFIGURATION)
                            ? tr("If you cannot get your connection working click Help for further assistance.")
                            : withSupportLink(tr("If you cannot get your connection working <a href=\"%2\">contact "
                                                 "%1</a> for further assistance.")));
    }
    m_statusText->show();
    m_statusIcon->show();
    m_help->show();
}

void TestConnection::onDeskConnected()
{
    // Both slots ask for the state again instead of trusting which signal arrived, so the page
    // shows the state as it is when the signal is handled.
    updateStatus(isDeskConnected());
    // completeChanged makes QWizard call isComplete again and enable or disable Next.
    emit completeChanged();
}

void TestConnection::onDeskDisconnected()
{
    updateStatus(isDeskConnected());
    emit completeChanged();
}

bool TestConnection::isComplete() const
{
    return isDeskConnected();
}

int TestConnection::nextId() const
{
    // The same capability checks as Start, for a run that came through the cable page and now has
    // the desk connected; they only switch features off.
    data::Settings settings = data::settings();
    if (!deskHasCapability(desk::driver::HasControlPanel))
        settings.setDeskHasDisplay(false);
    if (!deskHasCapability(desk::driver::CanMove))
        settings.setDeskHasPresets(false);
    data::setSettings(settings, false);
    // Returning -1 makes this the last page when the test is opened outside the setup.
    if (!isWizard(WIZARD_CONFIGURATION))
        return -1;
    if (deskHasCapability(desk::driver::HasControlPanel))
        return PAGE_CONTROL_HAS_DISPLAY;
    if (data::configuration().AllowDeskCalibration)
        return PAGE_CALIBRATE_DESK;
    return PAGE_SITTING_POSITION;
}

} // namespace gui::wizard::configuration
