/*
 * Draws a horizontal slider whose groove has a shaded recommended band behind it, with a caption
 * centred under that band and a text label at each end. Band holds the slider's range and the
 * band's ends and turns them into pixel positions for a given width. Slider_ paints the band
 * before its groove, and SliderLabel_ paints the caption over the same span. Slider keeps the two
 * in step: after every range or band change, copyBand hands the groove's Band to the caption.
 * setRange should come before setRecommendedRange, because the band is clamped to the range
 * current at that moment.
 */
#include "gui/widget/Slider.h"

#include "gui/Colors.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace gui::widget {

namespace detail {

bool Band::span(int width, double* xLow, double* xHigh) const
{
    // An empty or reversed range would divide by zero or give a negative scale, so nothing is
    // drawn for it.
    if (maximum <= minimum)
        return false;
    // Pixels per slider unit: width 200 with range 0 to 100 and band 25 to 60 gives xLow 50 and
    // xHigh 120.
    const double scale = double(width) / (maximum - minimum);
    *xLow = (low - minimum) * scale;
    *xHigh = (high - minimum) * scale;
    return true;
}

Slider_::Slider_(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setSingleStep(1);
    setPageStep(1);
}

void Slider_::setRecommended(int low, int high)
{
    m_band.low = low;
    m_band.high = high;
    update();
}

Band Slider_::band() const
{
    // The stored band has no range of its own; it takes the slider's range at call time, so the
    // caption gets the current one.
    Band b = m_band;
    b.minimum = minimum();
    b.maximum = maximum();
    return b;
}

void Slider_::paintEvent(QPaintEvent* event)
{
    QRect r = rect().adjusted(0, 0, -1, -1);
    double xLow = 0, xHigh = 0;
    if (band().span(r.width(), &xLow, &xHigh)) {
        QPainter painter(this);
        const QColor c = gui::color(ColorLightGrey);
        painter.setPen(c);
        painter.setBrush(c);
        // Shrinks the rect to the band, from xLow - 1 to xHigh + 2, inset 2 pixels at the top and
        // 3 at the bottom; the example above gives 49 to 122.
        r.adjust(int(xLow - 1), 2, -int(r.width() - xHigh - 3), -3);
        painter.drawRect(r);
    }
    // Called after the band is painted, so the groove and handle are drawn over it.
    QSlider::paintEvent(event);
}

SliderLabel_::SliderLabel_(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(21);
}

void SliderLabel_::setBand(const Band& band)
{
    m_band = band;
    update();
}

void SliderLabel_::setText(const QString& text)
{
    m_text = text;
    update();
}

void SliderLabel_::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(gui::color(ColorGrey));
    const int tw = painter.fontMetrics().horizontalAdvance(m_text);
    QRect r = rect().adjusted(0, 0, -1, -1);
    double xLow = 0, xHigh = 0;
    if (m_band.span(r.width(), &xLow, &xHigh)) {
        r.adjust(int(xLow - 1), 0, -int(r.width() - xHigh - 3), 0);
        // Widens the band's span by half the text width on each side, so centred text wider than
        // the band is not clipped.
        r.adjust(-tw / 2, 0, tw / 2, 0);
        painter.drawText(r, Qt::AlignCenter, m_text);
    }
    painter.end();
    QWidget::paintEvent(event);
}

} // namespace detail

Slider::Slider(QWidget* parent)
    : QWidget(parent)
    , m_slider(new detail::Slider_(this))
    , m_leftLabel(new QLabel(this))
    , m_rightLabel(new QLabel(this))
    , m_captionWidget(new detail::SliderLabel_(this))
{
    m_leftLabel->setFixedWidth(50);
    m_rightLabel->setFixedWidth(50);
    m_rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* grid = new QGridLayout(this);
    grid->setAlignment(Qt::AlignCenter);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_leftLabel, 0, 0);
    grid->addWidget(m_slider, 0, 1);
    grid->addWidget(m_rightLabel, 0, 2);
    grid->addWidget(m_captionWidget, 1, 1);

    connect(m_slider, &QSlider::valueChanged, this, &Slider::onValueChanged);
}

void Slider::onValueChanged(int value)
{
    emit valueChanged(value);
}

void Slider::copyBand()
{
    m_captionWidget->setBand(m_slider->band());
}

void Slider::setRange(int min, int max)
{
    m_slider->setRange(min, max);
    copyBand();
}

void Slider::setRecommendedRange(int low, int high)
{
    // Clamps the band into the slider's range: with range 0 to 100, a call with -10 and 60 stores
    // 0 to 60.
    m_slider->setRecommended(qMax(m_slider->minimum(), low), qMin(high, m_slider->maximum()));
    copyBand();
}

void Slider::setRecommendedText(const QString& text)
{
    m_captionWidget->setText(text);
}

void Slider::setLeftText(const QString& text)
{
    m_leftLabel->setText(text);
}

void Slider::setRightText(const QString& text)
{
    m_rightLabel->setText(text);
}

void Slider::setValue(int value)
{
    m_slider->setValue(value);
}

int Slider::value() const
{
    return m_slider->value();
}

} // namespace gui::widget
