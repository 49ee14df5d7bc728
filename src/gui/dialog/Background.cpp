/*
 * Dims all screens with a translucent black frameless window and turns the desktop's device-pixel
 * rectangles into Qt's scaled ones. On each show Background spans the union of the screens and
 * masks out the notification-area panel when the two overlap. It refuses to show without a
 * compositing manager and hides on Escape or any mouse press.
 */
#include "gui/dialog/Background.h"

#include "core/Log.h"
#include "platform/display/Display.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.Background");
} // namespace

namespace {
// The desktop answers in device pixels, the window's geometry is in Qt's scaled ones.
QRect scaled(const QRect& rect)
{
    const qreal ratio = qApp->devicePixelRatio();
    // At a ratio of 2, a panel at 100,50 of 300 × 40 device pixels becomes 50,25 of 150 × 20.
    // toAlignedRect rounds fractional edges outward, and at a ratio of 1 or below the rectangle is
    // kept as it is.
    return ratio > 1.0 ? QRect(QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio).toAlignedRect())
                       : rect;
}
} // namespace

QRect panelOnScreen(platform::DisplayDesktop& desktop)
{
    return scaled(desktop.notificationAreaPanel());
}

QRect frameOnScreen(const QWidget& window, platform::DisplayDesktop& desktop)
{
    const QRect frame = desktop.frameOnScreen(window.winId());
    // An invalid frame means the window system gave none, so Qt's own frame geometry is used
    // instead.
    return frame.isValid() ? scaled(frame) : window.frameGeometry();
}

Background::Background(QWidget* parent, std::shared_ptr<platform::DisplayDesktop> desktop)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_desktop(desktop ? std::move(desktop)
                        : std::shared_ptr<platform::DisplayDesktop>(platform::createDisplayDesktop()))
{
    setObjectName(QStringLiteral("Background"));
    setWindowOpacity(0.7);
    setStyleSheet(QStringLiteral("background-color: black; "));
}

Background::~Background() = default;

QRect Background::coveredGeometry(const QList<QRect>& screens)
{
    QRect covered;
    // The null starting rectangle drops out of the first union, and an empty list gives a null
    // rectangle.
    for (const QRect& screen : screens)
        covered = covered.united(screen);
    return covered;
}

QRegion Background::dimmedRegion(const QRect& covered, const QRect& panel)
{
    // The panel is moved into the window's own coordinates: with covered at -1920,0 and the panel
    // at 0,1040, the hole is cut at 1920,1040.
    return QRegion(QRect(QPoint(0, 0), covered.size())).subtracted(QRegion(panel.translated(-covered.topLeft())));
}

void Background::setVisible(bool visible)
{
    if (visible && !m_desktop->hasCompositingManager()) {
        // Logged once for each run of refused shows; any call that reaches QDialog resets the
        // flag.
        if (!m_reportedNoCompositing)
            log.debug("No compositing manager runs: the screen is not dimmed.");
        m_reportedNoCompositing = true;
        return;
    }
    m_reportedNoCompositing = false;
    QDialog::setVisible(visible);
}

void Background::showEvent(QShowEvent* event)
{
    // Fitted on every show: screens and panels may have been added or moved since the last one.
    QList<QRect> screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (const QScreen* screen : all)
        screens << screen->geometry();
    const QRect covered = coveredGeometry(screens);
    move(covered.topLeft());
    resize(covered.size());
    const QRect scaledPanel = panelOnScreen(*m_desktop);
    if (scaledPanel.intersects(covered))
        setMask(dimmedRegion(covered, scaledPanel));
    else
        clearMask();
    QDialog::showEvent(event);
}

void Background::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Background::mousePressEvent(QMouseEvent* event)
{
    hide();
    event->accept();
}

} // namespace gui::dialog
