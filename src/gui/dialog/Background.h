#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <QRegion>
#include <memory>

namespace platform {
class DisplayDesktop;
}

namespace gui::dialog {

// The desktop's notification-area panel in Qt's scaled pixels, as window geometries are.
QRect panelOnScreen(platform::DisplayDesktop& desktop);

// A shown window's frame in Qt's scaled pixels where the window system has it now, which Qt hears
// of only later after a window manager placed it; else where Qt has it.
QRect frameOnScreen(const QWidget& window, platform::DisplayDesktop& desktop);

// A dimmed, always-on-top window over every screen, behind the adjust-workstation dialog while
// input is blocked. A click or Escape hides it, so the user can never be locked out. It leaves out
// the panel of the notification area, so the program's icon stays in reach, and it stays hidden
// without a compositing manager: the window system would draw it opaque, a black screen.
class Background : public QDialog
{
    Q_OBJECT

public:
    // desktop: null for the desktop the application runs on.
    explicit Background(QWidget* parent = nullptr, std::shared_ptr<platform::DisplayDesktop> desktop = nullptr);
    ~Background() override;

    // The bounding rectangle of the screens, gaps between them included.
    static QRect coveredGeometry(const QList<QRect>& screens);
    // What of the covered rectangle is dimmed, in its own coordinates: all but the panel.
    static QRegion dimmedRegion(const QRect& covered, const QRect& panel);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<platform::DisplayDesktop> m_desktop;
    bool m_reportedNoCompositing = false;
};

} // namespace gui::dialog
