#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QLayout;

namespace gui::widget {

// A speech-balloon hint whose arrow points at a screen position. At most one is on screen.
class BalloonTip : public QWidget
{
    Q_OBJECT

public:
    // Placement: 16 places the arrow on its own; otherwise bit 1 puts the arrow on the top edge
    // (balloon below the point) and bit 8 near the left end; 0 draws no arrow.
    static constexpr ushort PlacementAutomatic = 16;
    static constexpr ushort PlacementArrowTop = 1;
    static constexpr ushort PlacementArrowLeft = 8;

    static void showBalloon(QWidget* parent, ushort iconId, const QString& title, const QString& message,
                            const QPoint& position, int msecs, ushort placement);
    static void showBalloon(QWidget* parent, QLayout* layout, const QPoint& position, int msecs, ushort placement);
    static void hideBalloon();
    static BalloonTip* current() { return s_current; }

    BalloonTip(QWidget* parent, ushort iconId, const QString& title, const QString& message);
    BalloonTip(QWidget* parent, QLayout* layout);
    ~BalloonTip() override;

    bool arrowAtTop() const { return m_arrowAtTop; }
    bool arrowAtLeft() const { return m_arrowAtLeft; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpWindow();
    void place(const QPoint& position, int msecs, ushort placement);

    static BalloonTip* s_current;

    QPixmap m_pixmap;
    int m_timerId = -1;
    bool m_arrowAtTop = false;
    bool m_arrowAtLeft = false;
};

} // namespace gui::widget
