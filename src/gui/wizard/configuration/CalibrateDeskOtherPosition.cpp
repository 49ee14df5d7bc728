/*
 * Takes the second display reading once the desk has moved more than minimumMove raw units from
 * the first, then works out the display's unit and the base height from both readings.
 * onDeskPositionChanged drives the page: on each position report it refreshes the suggested
 * number, the instruction, the tick and the row's visibility, and signals completeChanged when the
 * moved state flips. Next is enabled only once the desk has moved and the number differs from the
 * first reading. The first reading comes from the fields registered by
 * CalibrateDeskCurrentPosition, and the desk can be moved from here through the hold mover on the
 * arrow buttons.
 */
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"

#include "core/Conversions.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Resources.h"
#include "gui/widget/DeskHoldMover.h"
#include "gui/widget/PushButton.h"
#include "gui/widget/SpinBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"
#include "gui/wizard/configuration/Calibration.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>

namespace gui::wizard::configuration {

CalibrateDeskOtherPosition::CalibrateDeskOtherPosition(QWidget* parent)
    : PageBase(parent)
    , m_numberRow(new QWidget(this))
    , m_display(new widget::SpinBox(m_numberRow))
    , m_statusIcon(new QLabel(m_numberRow))
    , m_sameNumber(new QLabel(tr("This is the number of the first reading. Enter the number your desk control shows "
                                 "now."),
                              m_numberRow))
    , m_up(new widget::PushButton(this))
    , m_down(new widget::PushButton(this))
    , m_holdMover(new widget::DeskHoldMover(deskController(), this, m_up, m_down))
{
    // Strong focus lets the page take keyboard focus, so the arrow keys that move the desk can
    // reach it.
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout* layout = createPageLayout();
    // Left empty here; onDeskPositionChanged sets the text for the moved or unmoved state.
    m_instruction = addText(layout, QString());
    m_display->setRange(0, 200);
    // Replaced on the first position update by the tick or by nothing.
    m_statusIcon->setPixmap(gui::pixmap(ResourceNo21));
    QHBoxLayout* numbers = readingRow(m_numberRow, m_display);
    numbers->addWidget(m_statusIcon);
    m_sameNumber->setWordWrap(true);
    numbers->addWidget(m_sameNumber, 1);
    // While the note about the first reading is hidden the spare room goes here: the row keeps its
    // parts together, as on the first reading's page.
    numbers->addStretch();
    m_numberRow->setLayout(numbers);
    layout->addWidget(m_numberRow);
    layout->addStretch(1);

    m_up->setIcon(gui::icon(ResourceUp));
    m_down->setIcon(gui::icon(ResourceDown));
    m_up->setFixedSize(32, 21);
    m_down->setFixedSize(32, 21);
    QVBoxLayout* arrows = createVBoxLayout(0, 0, 0, 0);
    arrows->addStretch(1);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch(1);
    auto* picture = new QLabel(this);
    picture->setPixmap(gui::pixmap(ResourceConfigurationWizardDeskControl));
    QHBoxLayout* bottom = createHBoxLayout(0, 0, 0, 0);
    bottom->setAlignment(Qt::AlignCenter);
    bottom->addLayout(arrows);
    bottom->addSpacing(10);
    bottom->addWidget(picture);
    layout->addLayout(bottom);

    desk::Controller_& desk = deskController();
    // Any desk movement is stopped when the page is built.
    desk.stop();
    m_display->setValue(displayedDeskHeight());
    m_holdMover->setMaximumHold(maximumHoldMs);

    // Every position report from the controller refreshes the page, including moves made with the
    // desk's own buttons.
    connect(&desk, &desk::Controller_::positionChanged, this, &CalibrateDeskOtherPosition::onDeskPositionChanged);
    // String-based connect; the slot is found by name at run time.
    connect(m_display, SIGNAL(valueChanged(int)), this, SLOT(onSpinHeightValueChanged(int)));
}

void CalibrateDeskOtherPosition::initializePage()
{
    // The first reading is taken on the page before; the number starts from where the desk is now.
    m_moved = false;
    // -1 makes the next valid position refill the number, even if the desk has not moved since the
    // page was last left.
    m_numberPosition = -1;
    m_display->setValue(displayedDeskHeight());
    // Sets the instruction, tick, visibility and completeness for the current position at once,
    // instead of waiting for a move.
    onDeskPositionChanged();
}

void CalibrateDeskOtherPosition::cleanupPage()
{
    // Going Back must not leave the desk moving from a held button.
    m_holdMover->stopMove();
    PageBase::cleanupPage();
}

void CalibrateDeskOtherPosition::showEvent(QShowEvent* event)
{
    // The desk's own buttons move it too: the height is read at full pace while shown.
    deskController().showHeight(this);
    onDeskPositionChanged();
    PageBase::showEvent(event);
}

void CalibrateDeskOtherPosition::hideEvent(QHideEvent* event)
{
    deskController().hideHeight(this);
    PageBase::hideEvent(event);
}

bool CalibrateDeskOtherPosition::hasMoved() const
{
    // The first raw position comes from the hidden field set on the previous page.
    const int first = field(CalibrateDeskCurrentPosition::deskField()).toInt();
    const int now = deskController().position();
    // A missing reading (-1) never counts as moved, and the move must exceed minimumMove, so
    // exactly 500 raw units is not enough.
    return now >= 0 && std::abs(first - now) > minimumMove;
}

int CalibrateDeskOtherPosition::expectedNumber(int position) const
{
    const int first = field(CalibrateDeskCurrentPosition::deskField()).toInt();
    const int firstNumber = field(CalibrateDeskCurrentPosition::displayField()).toInt();
    // Raw units per displayed step: 100 per centimetre, 254 per inch.
    const double perNumber = data::settings().DisplayUnitDesk != 0 ? 254.0 : 100.0;
    // Example: first reading 72 at raw 7000, desk now at 7600. In centimetres this gives 72 + 6 =
    // 78; in inches, 72 + round(2.36) = 74.
    return firstNumber + qRound((position - first) / perNumber);
}

void CalibrateDeskOtherPosition::onDeskPositionChanged()
{
    // The number follows the desk, so the one confirmed is the one after the move; the user
    // corrects it to what the desk's display shows.
    const int now = deskController().position();
    // Only a new valid position overwrites the number, so a correction typed by the user survives
    // repeated reports of the same position.
    if (now >= 0 && now != m_numberPosition) {
        m_numberPosition = now;
        m_display->setValue(expectedNumber(now));
    }
    const bool moved = hasMoved();
    if (moved) {
        m_instruction->setText(tr("Enter the number displayed on your desk control. If you need to, briefly press "
                                  "the up or down button on the desk control to show the number again."));
        m_statusIcon->setPixmap(gui::pixmap(ResourceYes21));
    } else {
        m_instruction->setText(
            data::settings().DisplayUnitDesk != 0
                ? tr("Move your workstation up or down a few inches until you see a green tick appear.")
                : tr("Move your workstation up or down a few centimetres until you see a green tick appear."));
        m_statusIcon->clear();
    }
    // The number row, with the tick and the note, is shown only once the desk has moved far
    // enough.
    m_numberRow->setVisible(moved);
    m_sameNumber->setVisible(isFirstNumber());
    // completeChanged is emitted only when the moved state flips, so Next is not re-evaluated on
    // every position report.
    if (moved != m_moved) {
        m_moved = moved;
        emit completeChanged();
    }
}

void CalibrateDeskOtherPosition::onSpinHeightValueChanged(int value)
{
    Q_UNUSED(value)
    m_sameNumber->setVisible(isFirstNumber());
    // Any edit can change whether the number still equals the first reading, so completeness is
    // re-evaluated each time.
    emit completeChanged();
}

bool CalibrateDeskOtherPosition::isFirstNumber() const
{
    return m_display->value() == field(CalibrateDeskCurrentPosition::displayField()).toInt();
}

bool CalibrateDeskOtherPosition::isComplete() const
{
    // Uses m_moved rather than a fresh hasMoved, so completeness follows the last position update
    // the page handled.
    return m_moved && !isFirstNumber();
}

bool CalibrateDeskOtherPosition::validatePage()
{
    if (!widget::checkEntries(this))
        return false;
    const int firstDisplay = field(CalibrateDeskCurrentPosition::displayField()).toInt();
    const int d1 = firstDisplay * 100;
    const int r1 = field(CalibrateDeskCurrentPosition::deskField()).toInt();
    const int d2 = m_display->value() * 100;
    const int r2 = deskController().position();
    // A display in centimetres moves one per 100 raw units, so both distances agree; in inches
    // it moves one per 254.
    const int mismatch = std::abs(std::abs(r1 - r2) - std::abs(d1 - d2));

    data::Settings settings = data::settings();
    // A mismatch under 100 raw units, one displayed centimetre, means the display counts
    // centimetres.
    if (mismatch < 100) {
        settings.setDisplayUnitDesk(0);
        // The offset is the distance between the first displayed height and its raw position: 7200
        // and 7000 give 200.
        settings.setDeskBaseHeight(unsigned(std::abs(d1 - r1)));
        // Set after the base height, so the stored sitting and standing display values use the new
        // offset, in whole centimetres.
        settings.setSittingPositionDisplay((settings.DeskBaseHeight + settings.SittingPosition) / 100);
        settings.setStandingPositionDisplay((settings.DeskBaseHeight + settings.StandingPosition) / 100);
    } else {
        settings.setDisplayUnitDesk(1);
        // The first inch reading is converted through millimetres to hundredths of a centimetre
        // before it is compared with the raw position.
        settings.setDeskBaseHeight(unsigned(std::abs(core::inchesToMillimetres(firstDisplay) * 10 - r1)));
        // The same positions as in the centimetre branch, converted to inches for an inch display.
        settings.setSittingPositionDisplay(
            core::centimetresToInches((settings.DeskBaseHeight + settings.SittingPosition) / 100));
        settings.setStandingPositionDisplay(
            core::centimetresToInches((settings.DeskBaseHeight + settings.StandingPosition) / 100));
    }
    storeCalibration(*this, settings);
    return true;
}

int CalibrateDeskOtherPosition::nextId() const
{
    // Ends the wizard when the page is reached outside the configuration wizard.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_SITTING_POSITION : -1;
}

} // namespace gui::wizard::configuration
