/*
 * Draws the desk's height as a vertical gauge between the sitting and standing presets, beside
 * labels for the presets and the current height. On each positionChanged the gauge repaints,
 * reading position and presets anew, and the outer widget rewrites the current height and marks
 * labels red outside the presets. refresh applies the unit and visibility settings, and show and
 * hide register the widget with the controller.
 */
#include "gui/widget/DeskIndicator.h"

#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Fonts.h"
#include "gui/widget/DeskText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace gui::widget {

namespace detail {

namespace {

// The Out variants replace the plain ones whenever the desk is below the sitting or above the
// standing preset.
const QColor trackColor(230, 230, 230);
const QColor fillColor(164, 209, 250), fillColorOut(250, 166, 164);
const QColor outerColor(10, 84, 160), outerColorOut(255, 0, 0);
const QColor innerColor(8, 111, 206), innerColorOut(255, 0, 0);

} // namespace

DeskIndicator_::DeskIndicator_(desk::Controller_& desk, QWidget* parent)
    : QWidget(parent)
    , m_desk(desk)
{
}

int DeskIndicator_::fillHeight(int position, int sitting, int standing, int height)
{
    if (standing <= sitting)
        return -1;
    // The position is clamped into the preset range and scaled to the track between y = 5 and
    // height - 5: sitting 700, standing 1200, height 210 and position 950 give 200 * 250 / 500 =
    // 100 pixels, while 650 clamps to 0 and 1300 to the full 200.
    const int range = standing - sitting;
    const int offset = qBound(0, position - sitting, range);
    return offset == 0 ? 0 : int(double(height - 10) * offset / range);
}

void DeskIndicator_::onDeskPositionChanged()
{
    update();
}

void DeskIndicator_::paintEvent(QPaintEvent* event)
{
    const desk::Controller_& controller = m_desk;
    const int h = height(), cx = width() / 2;
    const int fill = fillHeight(controller.position(), controller.sittingPosition(), controller.standingPosition(), h);
    const bool out = controller.isBelowSittingPosition() || controller.isAboveStandingPosition();

    QPainter painter(this);
    QPen pen = painter.pen();
    // Square caps stretch each line half the pen width past its ends, so the 6-wide track still
    // stays inside the widget.
    pen.setCapStyle(Qt::SquareCap);
    pen.setWidth(6);
    pen.setColor(trackColor);
    painter.setPen(pen);
    painter.drawLine(cx, 5, cx, h - 5);
    // Presets that leave no range give nothing to measure against: the track alone.
    if (fill >= 0) {
        pen.setColor(out ? fillColorOut : fillColor);
        painter.setPen(pen);
        painter.drawLine(cx, h - 5, cx, h - 5 - fill);
        painter.setOpacity(1.0);
        const int y = h - 5 - fill;
        // The marker across the fill's top is a wider outer stroke with a narrower inner one drawn
        // over it, leaving a rim of the outer colour.
        pen.setWidth(8);
        pen.setColor(out ? outerColorOut : outerColor);
        painter.setPen(pen);
        painter.drawLine(cx - 8, y, cx + 8, y);
        pen.setWidth(6);
        pen.setColor(out ? innerColorOut : innerColor);
        painter.setPen(pen);
        painter.drawLine(cx - 8, y, cx + 8, y);
    }
    painter.end();
    QWidget::paintEvent(event);
}

} // namespace detail

DeskIndicator::DeskIndicator(desk::Controller_& desk, QWidget* parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_bar(new detail::DeskIndicator_(desk, this))
    , m_sittingLabel(new QLabel(this))
    , m_standingLabel(new QLabel(this))
    , m_currentLabel(new QLabel(this))
{
    m_bar->setMinimumWidth(30);
    for (QLabel* label : {m_sittingLabel, m_standingLabel, m_currentLabel})
        gui::setFont(label, FontLarge);
    m_sittingLabel->setAlignment(Qt::AlignCenter);
    m_standingLabel->setAlignment(Qt::AlignCenter);
    m_currentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_currentLabel->setMinimumWidth(80);

    auto* column = new QVBoxLayout;
    column->addWidget(m_standingLabel);
    column->addWidget(m_bar, 1);
    column->addWidget(m_sittingLabel);
    auto* row = new QHBoxLayout(this);
    row->addLayout(column);
    row->addWidget(m_currentLabel);

    // Each position change reaches both: the gauge to repaint, this widget to rewrite its labels.
    connect(&m_desk, &desk::Controller_::positionChanged, m_bar, &detail::DeskIndicator_::onDeskPositionChanged);
    connect(&m_desk, &desk::Controller_::positionChanged, this, &DeskIndicator::onDeskPositionChanged);
}

void DeskIndicator::refresh()
{
    const desk::Controller_& controller = m_desk;
    if (controller.isManual())
        return;
    const data::Settings s = data::settings();
    m_sittingLabel->hide();
    m_standingLabel->hide();
    m_currentLabel->setVisible(s.DisplayDeskHeight);
    // Unit 0 writes centimetres and any other value inches; preset texts take no blank before cm,
    // the current height does.
    if (s.DisplayUnitDesk == 0) {
        m_sittingLabel->setText(centimetresText(controller.sittingHeightInCentimetres(), false));
        m_standingLabel->setText(centimetresText(controller.standingHeightInCentimetres(), false));
    } else {
        m_sittingLabel->setText(inchesText(controller.sittingHeightInInches()));
        m_standingLabel->setText(inchesText(controller.standingHeightInInches()));
    }
    // Rewrites the current height at once, so it follows a unit change before the desk next moves.
    onDeskPositionChanged();
}

void DeskIndicator::onDeskPositionChanged()
{
    const desk::Controller_& controller = m_desk;
    m_currentLabel->setText(data::settings().DisplayUnitDesk == 0
                                ? centimetresText(controller.heightInCentimetres(), true)
                                : inchesText(controller.heightInInches()));
    // Styles are cleared first so a label marked red earlier turns normal once the desk is back
    // within the presets; below sitting is tested first.
    for (QLabel* label : {m_sittingLabel, m_standingLabel, m_currentLabel})
        label->setStyleSheet(QString());
    const QString red = QStringLiteral("color: red;");
    if (controller.isBelowSittingPosition()) {
        m_sittingLabel->setStyleSheet(red);
        m_currentLabel->setStyleSheet(red);
    } else if (controller.isAboveStandingPosition()) {
        m_standingLabel->setStyleSheet(red);
        m_currentLabel->setStyleSheet(red);
    }
}

void DeskIndicator::showEvent(QShowEvent* event)
{
    m_desk.showHeight(this);
    QWidget::showEvent(event);
}

void DeskIndicator::hideEvent(QHideEvent* event)
{
    m_desk.hideHeight(this);
    QWidget::hideEvent(event);
}

} // namespace gui::widget
