/*
 * A page for the user's weight and display unit. Each change in either combo is written straight
 * to the settings. On every show, the unit combo is set from the stored unit and the weight list
 * is refilled in that unit from the stored weight. Signals are blocked during the refill, so
 * refilling stores no weight.
 */
#include "gui/wizard/configuration/UserWeight.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/driver/Base.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "gui/widget/WeightList.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

UserWeight::UserWeight(QWidget* parent)
    : PageBase(parent)
    , m_weight(new QComboBox(this))
    , m_unit(new QComboBox(this))
{
    QVBoxLayout* layout = createPageLayout();
    auto* intro = new QLabel(tr("Enter your weight so %1 can display the increased calories you burn while standing.")
                                 .arg(Application::applicationTitle()),
                             this);
    intro->setWordWrap(true);
    auto* calories = new QLabel(this);
    calories->setPixmap(gui::pixmap(ResourceCalories32));
    QHBoxLayout* top = createHBoxLayout(0, 0, 0, 0);
    top->addWidget(intro, 1);
    top->addSpacing(10);
    top->addWidget(calories);
    layout->addLayout(top);
    layout->addSpacing(20);

    m_unit->addItem(tr("kg"));
    m_unit->addItem(tr("lb"));
    QHBoxLayout* row = createHBoxLayout(20, 0, 0, 0);
    row->addWidget(new QLabel(tr("Weight"), this));
    row->addWidget(m_weight);
    row->addWidget(m_unit);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(20);
    addText(layout, tr("Note: Information on your weight and calories will remain confidential and not be logged in "
                       "any statistics."));
    layout->addStretch(1);

    // Connected only after the units are added, so filling the unit combo above calls no slot.
    connect(m_weight, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboWeightIndexChanged(int)));
    connect(m_unit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboDisplayUnitIndexChanged(int)));
}

void UserWeight::showEvent(QShowEvent* event)
{
    // Index 0 is kg and index 1 is lb. Any stored unit other than 1, for example 2, shows as kg.
    onComboDisplayUnitIndexChanged(data::settings().DisplayUnit == 1 ? 1 : 0);
    PageBase::showEvent(event);
}

void UserWeight::onComboDisplayUnitIndexChanged(int index)
{
    data::Settings settings = data::settings();
    {
        // Refilling the list is not the user choosing a weight.
        const QSignalBlocker weightBlocker(m_weight);
        const QSignalBlocker unitBlocker(m_unit);
        // The pound flag is index 1. The unit combo's index is also set inside the blocker,
        // because its signal would otherwise call this slot again.
        widget::fillWeightList(m_weight, index == 1, settings.UserWeight);
        m_unit->setCurrentIndex(index);
    }
    settings.setDisplayUnit(unsigned(index));
    data::setSettings(settings, false);
}

void UserWeight::onComboWeightIndexChanged(int index)
{
    data::Settings settings = data::settings();
    // The index alone is not the weight. The list entry is read with the unit combo's pound flag
    // (index 1) before it is stored.
    settings.setUserWeight(widget::weightInKilograms(m_weight, index, m_unit->currentIndex() == 1));
    data::setSettings(settings, false);
}

int UserWeight::nextId() const
{
    // A desk that can move, together with a configuration that allows it, leads to auto-adjust;
    // otherwise the hotkey page comes next.
    if (deskHasCapability(desk::driver::CanMove) && data::configuration().AllowDeskAutoAdjust)
        return PAGE_DESK_AUTO_ADJUST;
    return PAGE_HOTKEY_OPTIONS;
}

} // namespace gui::wizard::configuration
