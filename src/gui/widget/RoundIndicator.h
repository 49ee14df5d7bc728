#pragma once

#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>

namespace gui::widget {

// A half-ring gauge: coloured segments filled clockwise from the left, a value in the middle
// and a caption below.
class RoundIndicator : public QWidget
{
    Q_OBJECT

public:
    struct Segment
    {
        QColor color;
        unsigned int percent;
    };

    // The parent is not used: the layout that receives the gauge adopts it.
    explicit RoundIndicator(QWidget* parent = nullptr);

    int addSegment(const QColor& color, unsigned int percent);
    void clearSegments();
    const QVector<Segment>& segments() const { return m_segments; }
    void setCaption(const QString& caption);
    void setValueText(const QString& text) { m_valueText = text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_trackColor;
    QColor m_innerColor = Qt::white;
    QString m_valueText;
    QString m_caption;
    int m_innerInset = 15;
    int m_diameter = 112;
    QVector<Segment> m_segments;
};

} // namespace gui::widget
