/*
 * Paints a half-ring gauge: a grey track, then each segment as a pie from the left end clockwise,
 * then an inner disc that turns the pies into a ring. Every segment starts at the left end, so a
 * later segment covers the earlier ones up to its own length. The caption goes under the ring and
 * a large value text inside it.
 */
#include "gui/widget/RoundIndicator.h"

#include "gui/Colors.h"

#include <QPainter>

namespace gui::widget {

namespace {

constexpr int halfTurn = 2880; // sixteenths of a degree

} // namespace

RoundIndicator::RoundIndicator(QWidget*)
    : QWidget(nullptr)
    , m_trackColor(gui::color(ColorLightGrey))
{
}

int RoundIndicator::addSegment(const QColor& color, unsigned int percent)
{
    // Percent is capped at 100, and the returned index is the segment's position in segments().
    m_segments.append({color, qMin(percent, 100u)});
    return m_segments.size() - 1;
}

void RoundIndicator::clearSegments()
{
    m_segments.clear();
}

void RoundIndicator::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

QSize RoundIndicator::sizeHint() const
{
    return minimumSizeHint();
}

QSize RoundIndicator::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // Example: with diameter 112 and a 16-pixel text line, the height is 56 + 32 + 20 = 108, and
    // the width is at least 142.
    return QSize(qMax(fm.horizontalAdvance(m_caption) + 10, m_diameter + 30), m_diameter / 2 + 2 * fm.height() + 20);
}

void RoundIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const QFontMetrics fm = painter.fontMetrics();
    QRect s(0, 0, m_diameter, m_diameter);
    // The square sits a text line and 5 pixels below the centre, so the upper half, where the ring
    // is drawn, lands near the middle.
    s.moveCenter(rect().center() + QPoint(0, fm.height() + 5));

    painter.setPen(QPen(m_trackColor, 0));
    painter.setBrush(m_trackColor);
    // Starting at 180 degrees and running a negative span goes clockwise over the top; a 50
    // percent segment ends at the top.
    painter.drawPie(s, halfTurn, -halfTurn);
    for (const Segment& segment : m_segments) {
        if (segment.percent == 0)
            continue;
        painter.setPen(QPen(segment.color, 0));
        painter.setBrush(segment.color);
        painter.drawPie(s, halfTurn, -int(segment.percent / 100.0 * halfTurn));
    }
    painter.setPen(QPen(m_innerColor, 0));
    painter.setBrush(m_innerColor);
    // A full circle inset on each side hides the pies' centres, leaving a band m_innerInset pixels
    // wide.
    painter.drawPie(s.adjusted(m_innerInset, m_innerInset, -m_innerInset, -m_innerInset), 0, 2 * halfTurn);

    const int widen = (width() - s.width()) / 2 + 10;
    painter.setPen(gui::color(ColorGrey));
    // The caption box is the square widened to the widget's width plus 10 on each side, and moved
    // down one line.
    painter.drawText(s.adjusted(-widen, 0, widen, 0).translated(0, fm.height()), Qt::AlignCenter, m_caption);
    painter.setPen(gui::color(ColorBlack));
    QFont big = painter.font();
    big.setPointSize(int(big.pointSize() * 1.7));
    painter.setFont(big);
    painter.drawText(s.translated(0, -10), Qt::AlignCenter, m_valueText);
}

} // namespace gui::widget
