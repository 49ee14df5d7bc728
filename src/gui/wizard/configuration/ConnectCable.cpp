/*
 * Asks whether the desk and its cable are present and routes the wizard by the answer. Plugged in
 * goes to the connection test, not plugged in goes to the plugging instructions, and anything else
 * goes to the no-cable page. The question and options depend on whether a desk is already known,
 * and the options without a cable are offered only in the configuration wizard. Every selection,
 * including the default set in the constructor, is written to the wizard value under optionKey.
 */
#include "gui/wizard/configuration/ConnectCable.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "gui/Resources.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Types.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

QString ConnectCable::optionKey()
{
    return QStringLiteral("ConnectCableOption");
}

ConnectCable::ConnectCable(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    QLabel* question = addText(layout, QString(), 20);
    m_options = addOptions(layout);
    // Connected first, so that the default answer below already reaches the wizard value.
    connect(m_options, &widget::RadioButtonOptions::optionChanged, this, &ConnectCable::onOptionChanged);

    const bool configuration = isWizard(WIZARD_CONFIGURATION);
    // A desk once set up here has its cable, whatever the installation came with.
    if (data::configuration().ConnectedDesk || (!configuration && data::settings().ConnectedDesk)) {
        question->setText(tr("With this software you should have received a special cable for connecting your "
                             "computer to the desk."));
        // Options are added by id, not by position; nextId switches on these ids.
        m_options->addOption(OPTION_CABLE_PLUGGED_IN, tr("The cable is already plugged in"));
        m_options->addOption(OPTION_CABLE_NOT_PLUGGED_IN, tr("I have the cable, but it's not plugged in"));
        // Only the configuration wizard offers going on without the cable.
        if (configuration)
            m_options->addOption(OPTION_NO_CABLE, tr("I don't have the cable"));
        m_options->setCheckedId(OPTION_CABLE_PLUGGED_IN);
    } else {
        question->setText(
            tr("If you have a compatible electric sit-stand workstation your workstation can be controlled directly "
               "from the software. This feature is currently only available for workstations using a Linak desk "
               "controller and the special cable below is needed to connect to your workstation.\n\nAre you using "
               "an electric sit-stand workstation with a Linak desk controller?"));
        // With no desk known, the default is the no-desk answer, which leads to the no-cable page.
        m_options->addOption(OPTION_NO_LINAK_DESK, tr("No (or not sure)"));
        m_options->addOption(OPTION_CABLE_NOT_PLUGGED_IN, tr("Yes, and I have the cable"));
        if (configuration)
            m_options->addOption(OPTION_LINAK_DESK_NO_CABLE, tr("Yes, but don't have the cable"));
        m_options->setCheckedId(OPTION_NO_LINAK_DESK);
    }
    layout->addSpacing(10);
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardConnectCable);
}

void ConnectCable::onOptionChanged(uint value)
{
    setWizardValue(optionKey(), value);
}

int ConnectCable::nextId() const
{
    switch (m_options->checkedId()) {
    case OPTION_CABLE_PLUGGED_IN:
        return PAGE_TEST_CONNECTION;
    case OPTION_CABLE_NOT_PLUGGED_IN:
        return PAGE_CABLE_NOT_CONNECTED;
    // Covers OPTION_NO_CABLE, OPTION_NO_LINAK_DESK and OPTION_LINAK_DESK_NO_CABLE alike, as well
    // as any id not listed.
    default:
        return PAGE_NO_CABLE;
    }
}

} // namespace gui::wizard::configuration
