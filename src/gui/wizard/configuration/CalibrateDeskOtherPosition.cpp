#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"

#include "analysis/Producers.h"
#include "core/Clock.h"
#include "core/Conversions.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Resources.h"
#include "gui/widget/PushButton.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace gui::wizard::configuration {

CalibrateDeskOtherPosition::CalibrateDeskOtherPosition(QWidget* parent)
    : PageBase(parent)
    , m_numberRow(new QWidget(this))
    , m_display(new QSpinBox(m_numberRow))
    , m_statusIcon(new QLabel(m_numberRow))
    , m_up(new widget::PushButton(this))
    , m_down(new widget::PushButton(this))
    , m_moveTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    QVBoxLayout* layout = createPageLayout();
    m_instruction = addText(layout, QString());
    m_display->setRange(0, 200);
    m_statusIcon->setPixmap(gui::pixmap(ResourceNo21));
    QHBoxLayout* numbers = createHBoxLayout(0, 0, 0, 0);
    numbers->addWidget(new QLabel(tr("Current height"), m_numberRow));
    numbers->addWidget(m_display);
    numbers->addWidget(m_statusIcon);
    numbers->addStretch(1);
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
    desk.stop();
    m_display->setValue(displayedDeskHeight());
    m_moveTimer->setInterval(moveInterval);

    connect(m_up, &widget::PushButton::mousePressed, this, &CalibrateDeskOtherPosition::onButtonUpPressed);
    connect(m_up, &widget::PushButton::mouseReleased, this, &CalibrateDeskOtherPosition::onButtonReleased);
    connect(m_down, &widget::PushButton::mousePressed, this, &CalibrateDeskOtherPosition::onButtonDownPressed);
    connect(m_down, &widget::PushButton::mouseReleased, this, &CalibrateDeskOtherPosition::onButtonReleased);
    // A lost grab (a pop-up, a window switch) delivers no release: watch for it.
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
    connect(&desk, &desk::Controller_::positionChanged, this, &CalibrateDeskOtherPosition::onDeskPositionChanged);
    connect(&desk, &desk::Controller_::driverChanged, this, &CalibrateDeskOtherPosition::onButtonReleased);
    connect(m_moveTimer, &QTimer::timeout, this, &CalibrateDeskOtherPosition::onTimerMoveTimeout);
    connect(m_display, SIGNAL(valueChanged(int)), this, SLOT(onSpinHeightValueChanged(int)));
}

CalibrateDeskOtherPosition::~CalibrateDeskOtherPosition()
{
    stopMove();
}

void CalibrateDeskOtherPosition::initializePage()
{
    // The first reading is taken on the page before; the number starts from where the desk is now.
    m_moved = false;
    m_display->setValue(displayedDeskHeight());
    onDeskPositionChanged();
}

void CalibrateDeskOtherPosition::cleanupPage()
{
    stopMove();
    PageBase::cleanupPage();
}

void CalibrateDeskOtherPosition::startMove(Direction direction)
{
    m_direction = direction;
    m_moveStartedAt = core::Clock::currentMSecsSinceEpoch();
    m_moveTimer->start(moveInterval);
}

void CalibrateDeskOtherPosition::stopMove()
{
    m_moveTimer->stop();
    if (m_direction == DirectionNone)
        return;
    m_direction = DirectionNone;
    deskController().stop();
}

void CalibrateDeskOtherPosition::onButtonUpPressed()
{
    startMove(DirectionUp);
}

void CalibrateDeskOtherPosition::onButtonDownPressed()
{
    startMove(DirectionDown);
}

void CalibrateDeskOtherPosition::onButtonReleased()
{
    stopMove();
}

void CalibrateDeskOtherPosition::onTimerMoveTimeout()
{
    if (m_direction == DirectionNone)
        return;
    // A release that never arrives (a stuck key, a lost window) must not drive the desk on.
    if (core::Clock::currentMSecsSinceEpoch() - m_moveStartedAt >= maximumHoldMs) {
        stopMove();
        return;
    }
    desk::Controller_& desk = deskController();
    if (m_direction == DirectionUp)
        desk.moveUp();
    else
        desk.moveDown();
}

void CalibrateDeskOtherPosition::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Up)
        startMove(DirectionUp);
    else if (event->key() == Qt::Key_Down)
        startMove(DirectionDown);
    PageBase::keyPressEvent(event);
}

void CalibrateDeskOtherPosition::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!event->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Up || key == Qt::Key_Down))
        stopMove();
    PageBase::keyReleaseEvent(event);
}

void CalibrateDeskOtherPosition::focusOutEvent(QFocusEvent* event)
{
    stopMove();
    PageBase::focusOutEvent(event);
}

void CalibrateDeskOtherPosition::hideEvent(QHideEvent* event)
{
    stopMove();
    PageBase::hideEvent(event);
}

bool CalibrateDeskOtherPosition::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide)
        stopMove();
    return PageBase::eventFilter(watched, event);
}

void CalibrateDeskOtherPosition::showEvent(QShowEvent* event)
{
    onDeskPositionChanged();
    PageBase::showEvent(event);
}

bool CalibrateDeskOtherPosition::hasMoved() const
{
    const int first = field(CalibrateDeskCurrentPosition::deskField()).toInt();
    const int now = deskController().position();
    return now >= 0 && std::abs(first - now) > minimumMove;
}

void CalibrateDeskOtherPosition::onDeskPositionChanged()
{
    const bool moved = hasMoved();
    if (moved) {
        m_instruction->setText(tr("Enter the number displayed on your desk control. If you need to, briefly press "
                                  "the up or down button on the desk control to show the number again."));
        m_statusIcon->setPixmap(gui::pixmap(ResourceYes21));
    } else {
        m_instruction->setText(tr("Move your workstation up or down a few inches until you see a green tick appear."));
        m_statusIcon->clear();
    }
    m_numberRow->setVisible(moved);
    if (moved != m_moved) {
        m_moved = moved;
        emit completeChanged();
    }
}

void CalibrateDeskOtherPosition::onSpinHeightValueChanged(int value)
{
    Q_UNUSED(value)
    emit completeChanged();
}

bool CalibrateDeskOtherPosition::isComplete() const
{
    return m_moved && m_display->value() != field(CalibrateDeskCurrentPosition::displayField()).toInt();
}

bool CalibrateDeskOtherPosition::validatePage()
{
    const int firstDisplay = field(CalibrateDeskCurrentPosition::displayField()).toInt();
    const int d1 = firstDisplay * 100;
    const int r1 = field(CalibrateDeskCurrentPosition::deskField()).toInt();
    const int d2 = m_display->value() * 100;
    const int r2 = deskController().position();
    // A display in centimetres moves one per 100 raw units, so both distances agree; in inches
    // it moves one per 254.
    const int mismatch = std::abs(std::abs(r1 - r2) - std::abs(d1 - d2));

    data::Settings settings = data::settings();
    if (mismatch < 100) {
        settings.setDisplayUnitDesk(0);
        settings.setDeskBaseHeight(unsigned(std::abs(d1 - r1)));
        settings.setSittingPositionDisplay((settings.DeskBaseHeight + settings.SittingPosition) / 100);
        settings.setStandingPositionDisplay((settings.DeskBaseHeight + settings.StandingPosition) / 100);
    } else {
        settings.setDisplayUnitDesk(1);
        settings.setDeskBaseHeight(unsigned(std::abs(core::inchesToMillimetres(firstDisplay) * 10 - r1)));
        settings.setSittingPositionDisplay(
            core::centimetresToInches((settings.DeskBaseHeight + settings.SittingPosition) / 100));
        settings.setStandingPositionDisplay(
            core::centimetresToInches((settings.DeskBaseHeight + settings.StandingPosition) / 100));
    }
    // The new offset applies at once, not only at the next start.
    deskController().setHeightOffset(int(settings.DeskBaseHeight));
    if (isWizard(WIZARD_CALIBRATE_DESK))
        analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
    return true;
}

int CalibrateDeskOtherPosition::nextId() const
{
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_SITTING_POSITION : -1;
}

} // namespace gui::wizard::configuration
