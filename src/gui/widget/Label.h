#pragma once

#include <QImage>
#include <QLabel>

namespace gui::widget {

// A picture label whose clickable area is the non-black part of a mask picture.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);

    void setMaskImage(const QPixmap& mask);
    // Without a mask, or outside it, every point counts as inside.
    bool isInside(const QPoint& pos) const;

signals:
    void enter();
    void leave();
    void clicked();
    void mousePressed();
    void mouseReleased();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_hovering = false;
    QImage m_mask;
};

} // namespace gui::widget
