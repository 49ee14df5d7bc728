/*
 * Shows a speech-balloon popup whose arrow points at a screen point, and tracks one current
 * balloon in the static s_current. Each static showBalloon first removes the current balloon, then
 * builds a new one from a title, message and icon or from a caller's layout. place() then picks
 * the edge and end for the arrow, flips and shifts the balloon to fit the free screen area, and
 * traces the outline as a painter path. That path both masks the window and is painted into
 * m_pixmap, which paintEvent draws. A timer or a mouse press closes the balloon, and the
 * destructor clears s_current.
 */
#include "gui/widget/BalloonTip.h"

#include "gui/Resources.h"

#include <QApplication>
#include <QBitmap>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace gui::widget {

namespace {

constexpr int arrowHeight = 18;
constexpr int arrowOffset = 18;
constexpr int arrowWidth = 18;
constexpr int cornerRadius = 7;
// Used whenever a caller passes zero or less, so a balloon from showBalloon always gets a closing
// timer.
constexpr int defaultMsecs = 10000;

QScreen* screenAtOrPrimary(const QPoint& p)
{
    QScreen* screen = QGuiApplication::screenAt(p);
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect availableGeometryAt(const QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // Falls back to a fixed 1024 by 768 rectangle when no screen is found.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

BalloonTip* BalloonTip::s_current = nullptr;

void BalloonTip::showBalloon(QWidget* parent, ushort iconId, const QString& title, const QString& message,
                             const QPoint& position, int msecs, ushort placement)
{
    // The old balloon goes first, so even a refused call below leaves no balloon showing.
    hideBalloon();
    if (title.isEmpty() && message.isEmpty())
        return;
    s_current = new BalloonTip(parent, iconId, title, message);
    s_current->place(position, msecs <= 0 ? defaultMsecs : msecs, placement);
}

void BalloonTip::showBalloon(QWidget* parent, QLayout* layout, const QPoint& position, int msecs, ushort placement)
{
    hideBalloon();
    s_current = new BalloonTip(parent, layout);
    s_current->place(position, msecs <= 0 ? defaultMsecs : msecs, placement);
}

void BalloonTip::hideBalloon()
{
    if (!s_current)
        return;
    BalloonTip* balloon = s_current;
    s_current = nullptr;
    balloon->hide();
    // s_current is cleared before the delete, so the destructor's check finds nothing to reset.
    delete balloon;
}

void BalloonTip::setUpWindow()
{
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    // A close() from the timer or a click deletes the widget, and the destructor then clears
    // s_current so current() never returns a deleted balloon.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

BalloonTip::BalloonTip(QWidget* parent, ushort iconId, const QString& title, const QString& message)
    : QWidget(parent, Qt::ToolTip)
{
    setUpWindow();

    auto* titleLabel = new QLabel(this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setText(title);
    QFont f = titleLabel->font();
    f.setBold(true);
    titleLabel->setFont(f);

    // Kept for the layout's shape; a click anywhere closes the balloon.
    auto* closeButton = new QPushButton(this);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setIconSize(QSize(15, 15));
    closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    closeButton->setFixedSize(15, 15);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    closeButton->hide();

    auto* messageLabel = new QLabel(this);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    messageLabel->setText(message);
    // A message wider than a third of the screen wraps at that width. For example, on a screen
    // 1920 wide the limit is 640, and the height comes from heightForWidth(640).
    const int limit = availableGeometryAt(messageLabel).width() / 3;
    if (messageLabel->sizeHint().width() > limit) {
        messageLabel->setWordWrap(true);
        messageLabel->setFixedSize(limit, messageLabel->heightForWidth(limit));
    }

    const QIcon icon = gui::icon(iconId);
    auto* layout = new QGridLayout;
    // Without an icon, the title spans columns 0 and 1 that the icon would share.
    if (icon.isNull()) {
        layout->addWidget(titleLabel, 0, 0, 1, 2);
    } else {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(icon.pixmap(18, 18));
        iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        iconLabel->setMargin(2);
        layout->addWidget(iconLabel, 0, 0);
        layout->addWidget(titleLabel, 0, 1);
    }
    layout->addWidget(closeButton, 0, 2);
    layout->addWidget(messageLabel, 1, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(3, 3, 3, 3);
    setLayout(layout);
}

BalloonTip::BalloonTip(QWidget* parent, QLayout* layout)
    : QWidget(parent, Qt::ToolTip)
{
    setUpWindow();
    auto* box = new QVBoxLayout;
    // The caller's layout is nested so this box's fixed-size constraint and margins apply to it.
    box->addLayout(layout);
    box->setSizeConstraint(QLayout::SetFixedSize);
    box->setContentsMargins(3, 3, 3, 3);
    setLayout(box);
}

BalloonTip::~BalloonTip()
{
    if (s_current == this)
        s_current = nullptr;
}

void BalloonTip::place(const QPoint& p, int msecs, ushort placement)
{
    const QScreen* screen = screenAtOrPrimary(p);
    const QRect scr = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QSize sh = sizeHint();
    // Placement 0 takes the else branch below with both flags false, so the bottom still reserves
    // arrow room, but no arrow is drawn.
    const bool showArrow = placement != 0;
    if (placement == PlacementAutomatic) {
        // Open towards the middle of the screen.
        m_arrowAtTop = p.y() + sh.height() + arrowHeight < scr.height() / 2;
        m_arrowAtLeft = p.x() + sh.width() - arrowWidth < scr.width() / 2;
    } else {
        m_arrowAtTop = placement & PlacementArrowTop;
        m_arrowAtLeft = placement & PlacementArrowLeft;
    }
    // A balloon that would leave the free screen area on its side of the point opens on the
    // other side when there is room there. Its size (with the margins set below) is the same
    // whichever edge and end the arrow takes.
    const QRect free = screen ? screen->availableGeometry() : scr;
    // Adds the 4+4 side margins and the arrow plus 3+3 margins set below. A 200×80 hint gives 208
    // by 104.
    const int fullWidth = sh.width() + 8;
    const int fullHeight = sh.height() + arrowHeight + 6;
    // Flips upward only if the balloon overflows the bottom and fits above. It flips downward
    // whenever there is no room above, even if below is short too.
    if (m_arrowAtTop && p.y() + fullHeight > free.bottom() + 1 && p.y() - fullHeight >= free.top())
        m_arrowAtTop = false;
    else if (!m_arrowAtTop && p.y() - fullHeight < free.top())
        m_arrowAtTop = true;
    // With the arrow at the left, the balloon spans from p.x−18 to p.x−18+fullWidth. With the
    // arrow at the right, it ends at p.x+18.
    if (m_arrowAtLeft && p.x() - arrowOffset + fullWidth > free.right() + 1 &&
        p.x() + arrowOffset - fullWidth >= free.left())
        m_arrowAtLeft = false;
    else if (!m_arrowAtLeft && p.x() + arrowOffset - fullWidth < free.left())
        m_arrowAtLeft = true;
    // The arrow's edge gets arrowHeight extra margin, so the layout's contents stay in the body
    // and the size hint is recomputed with it.
    setContentsMargins(4, m_arrowAtTop ? arrowHeight + 3 : 3, 4, m_arrowAtTop ? 3 : arrowHeight + 3);
    updateGeometry();
    if (layout())
        layout()->activate();
    sh = sizeHint();

    // These are the body rectangle's edges; the arrow strip lies outside them. For a 208×104 hint
    // with the arrow on top, mt=18 and mb=103. With the arrow at the bottom, mt=0 and mb=85.
    const int ml = 0, mr = sh.width() - 1;
    const int mt = m_arrowAtTop ? arrowHeight : 0;
    const int mb = m_arrowAtTop ? sh.height() - 1 : sh.height() - arrowHeight - 1;
    const int d = 2 * cornerRadius;

    QPainterPath path;
    // The outline runs clockwise from the top-left corner, with the arrow notch spliced into the
    // top or bottom edge. Each corner is a quarter arc in a box 14 across.
    path.moveTo(ml + cornerRadius, mt);
    if (m_arrowAtTop && showArrow) {
        if (m_arrowAtLeft) {
            // The left arrow rises straight up at x 18 to the tip at y 0, then slants back to the
            // edge at x 36.
            path.lineTo(ml + arrowOffset, mt);
            path.lineTo(ml + arrowOffset, mt - arrowHeight);
            path.lineTo(ml + arrowOffset + arrowWidth, mt);
        } else {
            path.lineTo(mr - arrowOffset - arrowWidth, mt);
            path.lineTo(mr - arrowOffset, mt - arrowHeight);
            path.lineTo(mr - arrowOffset, mt);
        }
    }
    path.lineTo(mr - cornerRadius, mt);
    path.arcTo(QRect(mr - d, mt, d, d), 90, -90);
    path.lineTo(mr, mb - cornerRadius);
    path.arcTo(QRect(mr - d, mb - d, d, d), 0, -90);
    if (!m_arrowAtTop && showArrow) {
        if (!m_arrowAtLeft) {
            path.lineTo(mr - arrowOffset, mb);
            path.lineTo(mr - arrowOffset, mb + arrowHeight);
            path.lineTo(mr - arrowOffset - arrowWidth, mb);
        } else {
            path.lineTo(arrowOffset + arrowWidth, mb);
            path.lineTo(arrowOffset, mb + arrowHeight);
            path.lineTo(arrowOffset, mb);
        }
    }
    path.lineTo(ml + cornerRadius, mb);
    path.arcTo(QRect(ml, mb - d, d, d), -90, -90);
    path.lineTo(ml, mt + cornerRadius);
    path.arcTo(QRect(ml, mt, d, d), 180, -90);

    // The top-left is chosen so the arrow tip lands at p: x is p.x−18 for a left arrow or
    // p.x−width+18 for a right one, and y is p.y for a top arrow or p.y−height for a bottom one.
    // It is kept 2 px inside the screen.
    QPoint at;
    if (m_arrowAtTop && m_arrowAtLeft)
        at = QPoint(qMax(p.x() - arrowOffset, scr.left() + 2), p.y());
    else if (m_arrowAtTop)
        at = QPoint(qMin(p.x() - sh.width() + arrowOffset, scr.right() - sh.width() - 2), p.y());
    else if (!m_arrowAtLeft)
        at = QPoint(qMin(p.x() - sh.width() + arrowOffset, scr.right() - sh.width() - 2), p.y() - sh.height());
    else
        at = QPoint(qMax(p.x() - arrowOffset, scr.x() + 2), p.y() - sh.height());
    // Shifted into the free area where the point is too near its edge (the arrow then points
    // beside it rather than the balloon being cut off).
    at.setX(qBound(free.left(), at.x(), qMax(free.left(), free.right() + 1 - sh.width())));
    // The qMax keeps a balloon larger than the free area pinned to that area's top or left edge
    // instead of inverting the bounds.
    at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() + 1 - sh.height())));
    move(at);
    resize(sh);

    // Pixels inside the path (color1) stay visible and the rest are cut away, giving the window
    // its balloon shape.
    QBitmap bitmap(sh);
    bitmap.fill(Qt::color0);
    {
        QPainter painter(&bitmap);
        painter.setPen(QPen(Qt::color1, 1));
        painter.setBrush(Qt::color1);
        painter.drawPath(path);
    }
    setMask(bitmap);

    m_pixmap = QPixmap(sh);
    m_pixmap.fill(Qt::transparent);
    {
        QPainter painter(&m_pixmap);
        // The border uses a darker shade of the window colour, and the fill uses the colour
        // itself.
        painter.setPen(QPen(palette().color(QPalette::Window).darker(160), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawPath(path);
    }

    // Only a positive time starts the timer, and its id is kept to tell it apart in timerEvent.
    if (msecs > 0)
        m_timerId = startTimer(msecs, Qt::CoarseTimer);
    show();
    raise();
}

void BalloonTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The pixmap is as large as the widget, since both took sh in place().
    painter.drawPixmap(rect(), m_pixmap);
}

void BalloonTip::timerEvent(QTimerEvent* event)
{
    // Timers other than the closing one go to the base class.
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    killTimer(m_timerId);
    m_timerId = -1;
    // If the pointer is over the balloon when time runs out, it stays open until clicked, because
    // the timer is not restarted.
    if (!underMouse())
        close();
}

void BalloonTip::mousePressEvent(QMouseEvent*)
{
    // Any press closes the balloon, which also deletes it.
    close();
}

void BalloonTip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace gui::widget
