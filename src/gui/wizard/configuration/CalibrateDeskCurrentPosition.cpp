/*
 * Takes the first of two display readings for calibration: the user types the number shown on the
 * desk control, and on Next the controller's raw position at that moment goes into a hidden field.
 * Both values are registered wizard fields named by displayField and deskField, which the next
 * page reads to work out the display's unit and offset. The number is prefilled in the stored unit
 * each time the page is entered. The height is followed at full pace only while the page is
 * visible.
 */
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"

#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Resources.h"
#include "gui/widget/SpinBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

int displayedDeskHeight()
{
    const desk::Controller_& desk = deskController();
    // Picks the controller's inch or centimetre height by the stored display unit, any nonzero
    // value meaning inches; the result is truncated to an int.
    return int(data::settings().DisplayUnitDesk != 0 ? desk.heightInInches() : desk.heightInCentimetres());
}

QHBoxLayout* readingRow(QWidget* parent, QSpinBox* box)
{
    QHBoxLayout* row = PageBase::createHBoxLayout(0, 0, 0, 0);
    row->addWidget(new QLabel(CalibrateDeskCurrentPosition::tr("Current height"), parent));
    row->addWidget(box);
    row->addWidget(new QLabel(CalibrateDeskCurrentPosition::tr("cm or inches, as on your desk's display"), parent));
    return row;
}

// Field names shared with CalibrateDeskOtherPosition; both pages go through these functions, so
// the names stay in step.
QString CalibrateDeskCurrentPosition::displayField()
{
    return QStringLiteral("CurrentPositionDisplay");
}

QString CalibrateDeskCurrentPosition::deskField()
{
    return QStringLiteral("CurrentPositionDesk");
}

CalibrateDeskCurrentPosition::CalibrateDeskCurrentPosition(QWidget* parent)
    : PageBase(parent)
    , m_display(new widget::SpinBox(this))
    , m_desk(new QSpinBox(this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Briefly press the up or down button on your desk control to display the current height. "
                       "Enter this number below."));
    m_display->setRange(0, 200);
    // The hidden box only carries the raw position as a wizard field; its range of 0 to 20000
    // bounds the raw positions it can hold.
    m_desk->setRange(0, 20000);
    m_desk->hide();
    QHBoxLayout* row = readingRow(this, m_display);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardDeskControl);
    // Prefilled here and again in initializePage, as the desk may move between the page being
    // built and being entered.
    m_display->setValue(displayedDeskHeight());
    registerField(displayField(), m_display);
    registerField(deskField(), m_desk);
}

void CalibrateDeskCurrentPosition::initializePage()
{
    m_display->setValue(displayedDeskHeight());
}

void CalibrateDeskCurrentPosition::showEvent(QShowEvent* event)
{
    // The user presses the desk's own buttons to light its display: the position taken with the
    // number is read at full pace.
    deskController().showHeight(this);
    PageBase::showEvent(event);
}

void CalibrateDeskCurrentPosition::hideEvent(QHideEvent* event)
{
    // Paired with showHeight above and keyed by this page, so leaving the page ends the full-pace
    // reading it asked for.
    deskController().hideHeight(this);
    PageBase::hideEvent(event);
}

bool CalibrateDeskCurrentPosition::validatePage()
{
    if (!widget::checkEntries(this))
        return false;
    // Taken at Next rather than on show, so the raw position matches the number the user has just
    // read off the display.
    setField(deskField(), deskController().position());
    return true;
}

int CalibrateDeskCurrentPosition::nextId() const
{
    return PAGE_CALIBRATE_DESK_OTHER_POSITION;
}

} // namespace gui::wizard::configuration
