#pragma once

#include <QLinearGradient>
#include <QString>
#include <QWidget>

namespace gui::widget {

// Two overlaid horizontal bars (period and idle timer) with a centred text.
class ProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // "s secs", "m:ss mins" or "H:mm hours"; a day or more wraps around.
    static QString durationText(unsigned int seconds);

    void setPrimary(quint32 maximum, int value);
    void setSecondary(quint32 maximum, int value);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    quint32 primaryMaximum() const { return m_primaryMaximum; }
    int primaryValue() const { return m_primaryValue; }
    quint32 secondaryMaximum() const { return m_secondaryMaximum; }
    int secondaryValue() const { return m_secondaryValue; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLinearGradient m_primaryGradient;
    QLinearGradient m_secondaryGradient;
    quint32 m_primaryMaximum = 0;
    quint32 m_secondaryMaximum = 0;
    int m_primaryValue = 0;
    int m_secondaryValue = 0;
    QString m_text;
};

} // namespace gui::widget
