/*
 * Builds the wizards' height page: four wrapped instruction labels over either up/down buttons
 * with the live height or a spin box for a typed height, beside a sitting or standing picture. The
 * owner must call loadData to fill the texts and choose the panel. The choice follows
 * takesTypedHeight, which reads the wizard flag and the stored settings. DeskHoldMover handles
 * holding the buttons, the height label follows the controller's positionChanged, and show and
 * hide events call the controller's showHeight and hideHeight with this widget.
 */
#include "gui/widget/DeskHeightAdjuster.h"

#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/Types.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/widget/DeskHoldMover.h"
#include "gui/widget/DeskText.h"
#include "gui/widget/PushButton.h"
#include "gui/widget/SpinBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gui::widget {

DeskHeightAdjuster::DeskHeightAdjuster(desk::Controller_& desk, bool standing, bool inConfigurationWizard,
                                       QWidget* parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_upButton(new PushButton(this))
    , m_downButton(new PushButton(this))
    , m_heightLabel(new QLabel(this))
    , m_heightSpin(new SpinBox(this))
    , m_unitLabel(new QLabel(this))
    , m_holdMover(new DeskHoldMover(desk, this, m_upButton, m_downButton))
    , m_buttonsPanel(new QWidget(this))
    , m_typedHeightPanel(new QWidget(this))
    , m_standing(standing)
    , m_inConfigurationWizard(inConfigurationWizard)
{
    // The page must take keyboard focus, because the hold mover watches its owner, this widget,
    // for arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    m_upButton->setIcon(gui::icon(ResourceUp));
    m_downButton->setIcon(gui::icon(ResourceDown));
    m_upButton->setFixedSize(32, 21);
    m_downButton->setFixedSize(32, 21);
    gui::setFont(m_heightLabel, FontHuge);
    gui::setColor(m_heightLabel, ColorGrey);
    // As wide as the widest height it shows, so the arrows beside it stay put as the number grows.
    const QFontMetrics metrics(m_heightLabel->font());
    m_heightLabel->setMinimumWidth(
        qMax(metrics.horizontalAdvance(centimetresText(188.8, false)), metrics.horizontalAdvance(inchesText(88.8))));
    // A reference, so each array slot receives its new label.
    for (QLabel*& label : m_instructionLabels) {
        label = new QLabel(this);
        label->setWordWrap(true);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (QLabel* label : m_instructionLabels) {
        column->addWidget(label);
        column->addSpacing(10);
    }

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(m_upButton);
    arrows->addWidget(m_downButton);
    // Each panel has its own layout, so loadData can show or hide it as a whole.
    auto* buttonsRow = new QHBoxLayout(m_buttonsPanel);
    buttonsRow->addSpacing(50);
    buttonsRow->addLayout(arrows);
    buttonsRow->addSpacing(10);
    buttonsRow->addWidget(m_heightLabel);

    auto* typedRow = new QHBoxLayout(m_typedHeightPanel);
    typedRow->addWidget(new QLabel(standing ? tr("Standing height") : tr("Sitting height"), m_typedHeightPanel));
    typedRow->addWidget(m_heightSpin);
    typedRow->addWidget(m_unitLabel);

    auto* controls = new QVBoxLayout;
    controls->addStretch();
    controls->addWidget(m_buttonsPanel);
    controls->addWidget(m_typedHeightPanel);
    controls->addStretch();

    auto* picture = new QLabel(this);
    picture->setPixmap(
        gui::pixmap(standing ? ResourceConfigurationWizardStanding : ResourceConfigurationWizardSitting));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(controls);
    row->addSpacing(30);
    row->addWidget(picture);
    row->addStretch();
    column->addLayout(row);

    connect(&m_desk, &desk::Controller_::positionChanged, this, &DeskHeightAdjuster::onDeskPositionChanged);
}

void DeskHeightAdjuster::onDeskPositionChanged()
{
    const desk::Controller_& controller = m_desk;
    // DisplayUnitDesk 0 means centimetres; any other value means inches.
    m_heightLabel->setText(data::settings().DisplayUnitDesk == 0
                               ? centimetresText(controller.heightInCentimetres(), false)
                               : inchesText(controller.heightInInches()));
}

void DeskHeightAdjuster::loadData()
{
    const data::Settings s = data::settings();
    // The desk's texts wherever the page reads the desk, whatever the stored connection says.
    const bool connectedDesk = !takesTypedHeight();
    // Without a desk display this is empty, and the fourth label stays blank.
    const QString display =
        s.DeskHasDisplay ? tr("When the height is correct enter the value displayed on your desk control.") : QString();
    QStringList texts;
    // There are four text sets: standing or sitting, each for a connected desk or a typed height.
    // The connected sets end with an empty fourth text.
    if (m_standing && connectedDesk) {
        texts = QStringList{
            tr("Follow the steps below to set your standing height."),
            tr("Stand with your feet about shoulder width apart and your knees relaxed."),
            tr("Raise your workstation so that the top is about elbow height. Your forearms should be able to "
               "rest on the desktop when your elbow is bent to a right angle."),
            QString()};
    } else if (m_standing) {
        texts = QStringList{
            tr("Follow the steps below to set your workstation at the correct standing height."),
            tr("First stand with your feet about shoulder width apart and your knees relaxed."),
            tr("Now raise your workstation so your desk surface or keyboard tray is about elbow height. Once "
               "again your forearms should be able to rest on the desk surface when your elbows are bent to a "
               "right angle."),
            display};
    } else if (connectedDesk) {
        texts = QStringList{
            tr("Follow the steps below to set your sitting height."),
            tr("Adjust your seat height so your feet are resting flat on the floor and your knees are at about "
               "right angles."),
            tr("Raise or lower your workstation so the top is about elbow height. Your forearms should be able "
               "to rest on the desktop when your elbows are bent to a right angle."),
            QString()};
    } else {
        texts = QStringList{
            tr("Follow the steps below to set your workstation at the correct sitting height."),
            tr("First adjust your seat height so your feet are resting flat on the floor and your knees are at "
               "about right angles."),
            tr("Now raise or lower your workstation so your desk surface (or keyboard tray) is about elbow "
               "height. Your forearms should be able to rest on the desk surface when your elbows are bent to a "
               "right angle."),
            display};
    }
    // Every set has exactly four entries, one per label.
    for (int i = 0; i < 4; ++i)
        m_instructionLabels[i]->setText(texts.at(i));

    // No desk is 0 high: a 0 is refused with the range, not stored.
    m_heightSpin->setRange(1, 300);
    // The number as the desk's display shows it, in the display's unit.
    m_unitLabel->setText(s.DisplayUnitDesk == 0 ? tr("cm") : tr("inches"));
    // Only the typed case seeds the spin box, using the stored value or a fallback whose unit
    // follows DisplayUnit. For example, standing with nothing stored and DisplayUnit 1 gives 48.
    if (!connectedDesk) {
        const unsigned int stored = m_standing ? s.StandingPositionDisplay : s.SittingPositionDisplay;
        const bool inches = s.DisplayUnit == 1;
        const int fallback = m_standing ? (inches ? 48 : 120) : (inches ? 28 : 70);
        m_heightSpin->setValue(stored != 0 ? int(stored) : fallback);
    }

    // A desk that cannot move still shows its height, but without the arrow buttons.
    const bool canMove = m_desk.hasCapability(desk::driver::CanMove);
    m_buttonsPanel->setVisible(connectedDesk);
    m_upButton->setVisible(canMove);
    m_downButton->setVisible(canMove);
    // A typed height with no desk display shows neither panel.
    m_typedHeightPanel->setVisible(!connectedDesk && s.DeskHasDisplay);
    // Fills the height label now instead of waiting for the next position change.
    onDeskPositionChanged();
}

bool DeskHeightAdjuster::takesTypedHeight() const
{
    // This is true only inside the configuration wizard with ConfigurationConnectedDesk off;
    // outside the wizard it is always false.
    return m_inConfigurationWizard && !data::settings().ConfigurationConnectedDesk;
}

int DeskHeightAdjuster::value() const
{
    return m_heightSpin->value();
}

void DeskHeightAdjuster::showEvent(QShowEvent* event)
{
    m_desk.showHeight(this);
    QWidget::showEvent(event);
}

void DeskHeightAdjuster::hideEvent(QHideEvent* event)
{
    m_desk.hideHeight(this);
    QWidget::hideEvent(event);
}

} // namespace gui::widget
