#pragma once

#include <QLinearGradient>
#include <QString>
#include <QStringList>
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
    // The bar keeps room for the widest of these texts, with a margin at both ends, so that its
    // width does not change with the text it shows.
    void setTexts(const QStringList& texts);
    const QString& text() const { return m_text; }
    quint32 primaryMaximum() const { return m_primaryMaximum; }
    int primaryValue() const { return m_primaryValue; }
    quint32 secondaryMaximum() const { return m_secondaryMaximum; }
    int secondaryValue() const { return m_secondaryValue; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitTexts();

    int fillWidth(quint32 maximum, int value) const;

    QLinearGradient m_primaryGradient;
    QLinearGradient m_secondaryGradient;
    quint32 m_primaryMaximum = 0;
    quint32 m_secondaryMaximum = 0;
    int m_primaryValue = 0;
    int m_secondaryValue = 0;
    QString m_text;
    QStringList m_texts;
};

} // namespace gui::widget
