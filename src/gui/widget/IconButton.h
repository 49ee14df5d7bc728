#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace gui::widget {

// A picture button cut from a strip of square frames: normal, hover, pressed, disabled, and
// optionally a second set of the four after them.
class IconButton : public QWidget
{
    Q_OBJECT

public:
    enum Frame
    {
        FrameNormal = 0,
        FrameHover = 1,
        FramePressed = 2,
        FrameDisabled = 3
    };

    IconButton(QWidget* parent, const QString& stripPath, ushort frameSize);

    void setIcon(const QString& stripPath, ushort frameSize);
    void setAlternate(bool alternate);
    int currentFrame() const { return m_currentFrame; }
    bool hasAlternate() const { return m_hasAlternate; }
    // The picture on show.
    QPixmap framePixmap() const;

signals:
    void clicked();
    void doubleClicked();
    void mousePressed();
    void mouseReleased();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool loadStrip(const QString& path, ushort frameSize);
    void showFrame(int frame);
    bool canAnimate() const { return isEnabled() && !m_strip.isNull(); }

    ushort m_frameSize;
    QLabel* m_label;
    QPixmap m_strip;
    QString m_stripPath;
    bool m_alternate = false;
    int m_currentFrame = FrameNormal;
    bool m_hasAlternate = false;
};

} // namespace gui::widget
