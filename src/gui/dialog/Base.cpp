#include "gui/dialog/Base.h"

#include "core/Log.h"
#include "data/SettingsDataStore.h"
#include "gui/Application.h"
#include "gui/FrameWatch.h"
#include "gui/Resources.h"
#include "gui/widget/Banner.h"

#include <QCursor>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.Base");

// The frame and client rectangles that saveGeometry() writes first; false when the bytes are not
// such a geometry.
bool readStoredPlace(const QByteArray& geometry, QRect* frame, QRect* normal)
{
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> magic >> major >> minor >> *frame >> *normal;
    return stream.status() == QDataStream::Ok && magic == 0x1D9D0CB && major >= 1;
}

// Whether at least half of the window would show on the screens there are now: a place kept from
// a screen that is gone, or from a window put half over the edge, would leave it out of reach.
bool mostlyOnScreens(const QRect& frame)
{
    const qint64 area = qint64(frame.width()) * frame.height();
    qint64 shown = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect part = screen->geometry().intersected(frame);
        shown += qint64(part.width()) * part.height();
    }
    return area > 0 && 2 * shown >= area;
}
} // namespace

Base::Base(QWidget* parent)
    : QDialog(parent)
    , m_frameWatch(new FrameWatch(this, [this] { frameKnown(); }))
{
}

bool Base::rememberDialogPositions()
{
    const Application* application = Application::current();
    return application && application->rememberDialogPositions();
}

void Base::initialize(const QString& objectName, Style style)
{
    setObjectName(objectName);
    setWindowIcon(icon(ResourceApplicationIcon));

    if (style == StyleDialog) {
        setWindowTitle(Application::applicationTitle());
        setWindowFlags(Qt::Dialog);
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

        auto* layout = new QVBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        m_banner = new widget::Banner(this);
        m_banner->hide();
        m_content = new QWidget(this);
        m_buttonBox = new QDialogButtonBox(this);
        m_buttonBox->setContentsMargins(10, 10, 10, 10);
        m_buttonBox->hide();
        layout->addWidget(m_banner, 0);
        layout->addWidget(m_content, 1);
        layout->addWidget(m_buttonBox, 0);
        // The dialog always takes the size its contents ask for.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        setLayout(layout);
    } else {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_AlwaysShowToolTips);
        setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    }

    configureAppearance();
    createWidgets();
    createLayout();
    connectSignals();
    if (m_loadOnShow)
        loadWidgetData();

    // The reminder and the status panel always come back where the user left them.
    if (rememberDialogPositions() || objectName == QLatin1String("DialogStatusPanel") ||
        objectName == QLatin1String("DialogWarning"))
        restorePosition();
}

void Base::restorePosition()
{
    const QByteArray geometry = data::SettingsDataStore_::instance().geometry(objectName());
    if (geometry.isEmpty())
        return;
    QRect frame;
    QRect normal;
    const bool readable = readStoredPlace(geometry, &frame, &normal);
    if (readable && !mostlyOnScreens(frame)) {
        log.debug("The stored place of %1 at %2,%3 lies mostly off the screens; it is not taken.", objectName(),
                  frame.x(), frame.y());
        return;
    }
    // Only the position is taken over: the size is the contents'. Qt's own restore moves a window
    // that lies near the top of the free area further down, for a title bar it takes for granted,
    // which a panel at the top of the screen would see happen at every start.
    if (readable) {
        move(frame.topLeft());
        m_positionRestored = true;
        return;
    }
    // A restore on a hidden widget gives the client position; moving the window there would shift
    // it by its frame at every start.
    QWidget probe;
    if (probe.restoreGeometry(geometry)) {
        move(probe.pos() - (readable ? normal.topLeft() - frame.topLeft() : QPoint()));
        m_positionRestored = true;
    }
}

void Base::setContentLayout(QLayout* layout)
{
    if (m_banner)
        m_content->setLayout(layout);
    else
        setLayout(layout);
}

void Base::addButton(QAbstractButton* button)
{
    if (m_buttonBox)
        m_buttonBox->addButton(button, QDialogButtonBox::NoRole);
}

void Base::showBanner()
{
    if (m_banner)
        m_banner->show();
}

void Base::showButtonBox()
{
    if (m_buttonBox)
        m_buttonBox->show();
}

void Base::setStaysOnTop()
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

void Base::activateWhenExposed()
{
    QWindow* window = windowHandle();
    if (!isVisible() || !window)
        return;
    if (window->isExposed()) {
        activateWindow();
        return;
    }
    watchWindow();
    m_activateOnExpose = true;
}

void Base::watchWindow()
{
    QWindow* window = windowHandle();
    if (!window || m_watchingWindow)
        return;
    window->installEventFilter(this);
    m_watchingWindow = true;
}

bool Base::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && isVisible() && m_activateOnExpose && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        m_activateOnExpose = false;
        activateWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void Base::positionWidget()
{
    if (rememberDialogPositions())
        return;
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    centreFrame(this, screen->geometry());
}

void Base::showEvent(QShowEvent* event)
{
    if (m_loadOnShow)
        loadWidgetData();
    QDialog::showEvent(event);
    positionWidget();
    m_frameWatch->shown();
}

void Base::hideEvent(QHideEvent* event)
{
    // A dialog hidden before it reached the screen is not activated afterwards.
    m_activateOnExpose = false;
    if (m_saveOnHide)
        saveWidgetData();
    data::SettingsDataStore_::instance().setGeometry(objectName(), saveGeometry());
    QWidget::hideEvent(event);
}

void Base::keyPressEvent(QKeyEvent* event)
{
    // No dialog closes on Escape.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void Base::mousePressEvent(QMouseEvent* event)
{
    if (!m_draggable)
        return;
    // A dialog with a visible banner is dragged by its banner only.
    if (m_banner && m_banner->isVisible() && event->y() > m_banner->height())
        return;
    if (event->button() == Qt::LeftButton) {
        const QRect frame = frameGeometry();
        m_dragOffset = QPoint(event->x() + (frame.width() - width()) / 2, event->y() + (frame.height() - height()) / 2);
        m_dragging = true;
        event->accept();
    }
    QWidget::mousePressEvent(event);
}

void Base::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
    }
    QWidget::mouseMoveEvent(event);
}

void Base::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace gui::dialog
