/*
 * Paints two overlaid fills on white, each scaled from a value to its own maximum, with a grey
 * frame and a centred, shadowed text. The setters store the new values but repaint only when the
 * filled width in pixels changes. The minimum width follows the widest of a list of texts and is
 * measured again when the font changes.
 */
#include "gui/widget/ProgressBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTime>

namespace gui::widget {

namespace {

// Width of the filled part; a zero maximum draws nothing, a value above it a full bar.
int barWidth(quint32 maximum, int value, int width)
{
    // A zero maximum would divide by zero. Example: with maximum 600 and width 200, value 150
    // gives 50 pixels, and value 900 is capped at 600 and gives 200.
    if (maximum == 0)
        return 0;
    const double v = qMin<double>(maximum, value);
    return int(v * width / maximum);
}

} // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : QWidget(parent)
    , m_primaryGradient(0, -2, 0, 20)
    , m_secondaryGradient(0, -2, 0, 20)
{
    m_primaryGradient.setColorAt(0, Qt::white);
    m_primaryGradient.setColorAt(1, QColor(215, 215, 0).lighter(110));
    m_secondaryGradient.setColorAt(0, Qt::white);
    m_secondaryGradient.setColorAt(1, QColor(129, 190, 230));
    setMinimumHeight(20);
    // Until setTexts is called, the minimum width is that of this sample text.
    m_texts << QStringLiteral("23:59 hours");
    fitTexts();
}

QString ProgressBar::durationText(unsigned int seconds)
{
    // Only the time within a day is formatted, while the format is chosen from the full count. So
    // 90000 seconds becomes 3600 and shows as "1:00 hours".
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    const char* format = seconds < 60     ? QT_TRANSLATE_NOOP("QObject", "s 'secs'")
                         : seconds < 3600 ? QT_TRANSLATE_NOOP("QObject", "m:ss 'mins'")
                                          : QT_TRANSLATE_NOOP("QObject", "H:mm 'hours'");
    // The formats are only marked for translation above and are translated here, so a language can
    // reorder the fields.
    return time.toString(QCoreApplication::translate("QObject", format));
}

// Repainted only where a pixel changes: a long period moves its bar by a pixel every few seconds.
void ProgressBar::setPrimary(quint32 maximum, int value)
{
    const bool moved = fillWidth(maximum, value) != fillWidth(m_primaryMaximum, m_primaryValue);
    m_primaryMaximum = maximum;
    m_primaryValue = value;
    if (moved)
        update();
}

void ProgressBar::setSecondary(quint32 maximum, int value)
{
    const bool moved = fillWidth(maximum, value) != fillWidth(m_secondaryMaximum, m_secondaryValue);
    m_secondaryMaximum = maximum;
    m_secondaryValue = value;
    if (moved)
        update();
}

void ProgressBar::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

int ProgressBar::fillWidth(quint32 maximum, int value) const
{
    // The width leaves out the last pixel column, matching the rectangle that paintEvent frames.
    return value == 0 ? 0 : barWidth(maximum, value, rect().adjusted(0, 0, -1, -1).width());
}

void ProgressBar::setTexts(const QStringList& texts)
{
    m_texts = texts;
    fitTexts();
}

void ProgressBar::fitTexts()
{
    const QFontMetrics fm(font());
    // The margin at each end, as wide as two underscores.
    const int margin = fm.horizontalAdvance(QStringLiteral("__"));
    int widest = 0;
    for (const QString& text : qAsConst(m_texts))
        widest = qMax(widest, fm.boundingRect(text).width());
    setMinimumWidth(widest + 2 * margin);
}

void ProgressBar::changeEvent(QEvent* event)
{
    // A new font changes the texts' widths, so the minimum width is measured again.
    if (event->type() == QEvent::FontChange)
        fitTexts();
    QWidget::changeEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const int w = r.width(), h = r.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(r);
    if (m_primaryValue != 0) {
        painter.setBrush(m_primaryGradient);
        painter.drawRect(0, 0, fillWidth(m_primaryMaximum, m_primaryValue), h);
    }
    // The secondary fill is painted after the primary, so where both reach, the secondary colour
    // shows.
    if (m_secondaryValue != 0) {
        painter.setBrush(m_secondaryGradient);
        painter.drawRect(0, 0, fillWidth(m_secondaryMaximum, m_secondaryValue), h);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::gray);
    painter.drawRect(r);
    // The text is drawn first in white one pixel down and right, then in black or grey on top,
    // which gives it a light shadow on both gradients.
    painter.setPen(Qt::white);
    painter.drawText(QRect(1, 1, w, h), Qt::AlignCenter, m_text);
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, m_text);
}

} // namespace gui::widget
