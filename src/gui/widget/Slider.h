#pragma once

#include <QSlider>
#include <QWidget>

class QLabel;

namespace gui::widget {

namespace detail {

// Band geometry shared by the groove and its caption: [left, right] of the recommended band.
struct Band
{
    int minimum = 0;
    int maximum = 0;
    int low = 0;
    int high = 0;

    // False when the range is empty: then only the track is drawn.
    bool span(int width, double* xLow, double* xHigh) const;
};

// The groove with the recommended band painted behind it.
class Slider_ : public QSlider
{
public:
    explicit Slider_(QWidget* parent);

    int recommendedLow() const { return m_band.low; }
    int recommendedHigh() const { return m_band.high; }
    void setRecommended(int low, int high);
    Band band() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Band m_band;
};

// The caption centred under the band.
class SliderLabel_ : public QWidget
{
public:
    explicit SliderLabel_(QWidget* parent);

    void setBand(const Band& band);
    void setText(const QString& text);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Band m_band;
};

} // namespace detail

// A horizontal slider with a label at each end and a shaded recommended band with a caption.
class Slider : public QWidget
{
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setRecommendedRange(int low, int high);
    void setRecommendedText(const QString& text);
    void setLeftText(const QString& text);
    void setRightText(const QString& text);
    void setValue(int value);
    int value() const;

    detail::Slider_* slider() const { return m_slider; }

signals:
    void valueChanged(int value);

private slots:
    void onValueChanged(int value);

private:
    void copyBand();

    detail::Slider_* m_slider;
    QLabel* m_leftLabel;
    QLabel* m_rightLabel;
    detail::SliderLabel_* m_captionWidget;
};

} // namespace gui::widget
