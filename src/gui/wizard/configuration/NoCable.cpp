/*
 * Explains what happens without a cable, and picks its text from the answer given on the
 * ConnectCable page. initializePage reads that answer each time the page is entered, so going back
 * and changing it rewrites both labels. validatePage stores the configuration as not connected to
 * a desk. nextId either ends the run or carries on in standalone mode, through the control display
 * question when the desk reports a control panel.
 */
#include "gui/wizard/configuration/NoCable.h"

#include "data/SettingsDataStore.h"
#include "desk/driver/Base.h"
#include "gui/Resources.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/ConnectCable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

NoCable::NoCable(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    // The labels start empty and are filled in initializePage, since their text depends on an
    // earlier answer.
    m_first = addText(layout, QString());
    m_second = addText(layout, QString());
    makeLinkText(m_first);
    makeLinkText(m_second);
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardNoCable);
}

void NoCable::initializePage()
{
    // QVariant::toUInt gives 0 when no value has been stored under the key.
    const uint answer = wizardValue(ConnectCable::optionKey()).toUInt();
    if (answer == ConnectCable::OPTION_NO_LINAK_DESK) {
        m_first->setText(tr("Without a cable connection the software will work in 'standalone' mode. You will get "
                            "prompted to change your workstation height regularly but you won't be able to control "
                            "the workstation from your desktop."));
        m_second->setText(withSupportLink(
            tr("Note: If you are using a manual on-desk unit (e.g. VARIDESK or Ergotron) <a href=\"%2\">contact "
               "%1</a> to learn about our new sit-stand sensor for manual workstations.")));
    } else if (answer == ConnectCable::OPTION_LINAK_DESK_NO_CABLE) {
        m_first->setText(
            withSupportLink(tr("You can <a href=\"%2\">contact %1</a> to find out how to purchase a cable. "
                               "Alternatively press %3 to proceed with the software in standalone mode without a "
                               "cable."),
                            tr("Next")));
        m_second->setText(tr("In standalone mode you will get prompted to change your workstation height regularly "
                             "but you won't be able to control the workstation from your desktop and your "
                             "statistics on sit-stand activity may not be as accurate. Note you can always connect "
                             "a cable later."));
    } else {
        // Any other answer leads here; the second label is cleared so no text from an earlier
        // visit remains.
        m_first->setText(withSupportLink(tr("To obtain a cable <a href=\"%2\">contact %1</a>. You will not be able "
                                            "to complete the setup until you have the cable connected.")));
        m_second->clear();
    }
}

bool NoCable::validatePage()
{
    data::Settings settings = data::settings();
    settings.setConfigurationConnectedDesk(false);
    data::setSettings(settings, false);
    return true;
}

int NoCable::nextId() const
{
    const uint answer = wizardValue(ConnectCable::optionKey()).toUInt();
    // No cable, or any wizard other than configuration, ends the run here.
    if (answer == ConnectCable::OPTION_NO_CABLE || !isWizard(WIZARD_CONFIGURATION))
        return -1;
    // The standalone setup continues with the control display question only when the desk driver
    // reports a control panel.
    return deskHasCapability(desk::driver::HasControlPanel) ? PAGE_CONTROL_HAS_DISPLAY : PAGE_SITTING_POSITION;
}

} // namespace gui::wizard::configuration
