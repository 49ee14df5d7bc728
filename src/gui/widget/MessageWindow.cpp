#include "gui/widget/MessageWindow.h"

#include "gui/AboveModal.h"
#include "gui/FrameWatch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace gui::widget {

namespace {
constexpr int kWidth = 360;
constexpr int kMargin = 12;

QList<QPointer<MessageWindow>>& open()
{
    static QList<QPointer<MessageWindow>> windows;
    return windows;
}

QPointer<QWidget>& keptClear()
{
    static QPointer<QWidget> window;
    return window;
}

// The frame a message gets: its own once the window manager has said, else that of another
// message that has one, so that a new message is placed by its frame from the start.
QRect expectedFrame(const MessageWindow* window)
{
    QMargins margins = frameMargins(window);
    if (margins.isNull()) {
        for (const QPointer<MessageWindow>& other : open()) {
            if (other && other != window && !frameMargins(other).isNull()) {
                margins = frameMargins(other);
                break;
            }
        }
    }
    return QRect(QPoint(0, 0), window->size()).marginsAdded(margins).translated(margins.left(), margins.top());
}
} // namespace

void MessageWindow::showMessage(const QString& title, const QString& text, const std::function<void()>& dontShowAgain)
{
    auto* window = new MessageWindow(title, text, dontShowAgain);
    // Tied before it shows, so that the window manager learns whose it is with the window.
    standAboveModal(window);
    window->show();
    placeAll();
    window->raise();
}

QString MessageWindow::dontShowAgainText()
{
    return tr("Don't show this message again");
}

void MessageWindow::keepClearOf(QWidget* window)
{
    keptClear() = window;
}

MessageWindow::MessageWindow(const QString& title, const QString& text, const std::function<void()>& dontShowAgain)
    // A dialog of the program's: the window manager keeps it above the program's other windows.
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_frameWatch(new FrameWatch(this, [] { placeAll(); }))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // It comes while the user works elsewhere: the keys typed there stay there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("messageWindow"));
    setWindowTitle(title);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(text, this);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    auto* close = new QPushButton(tr("OK"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    if (dontShowAgain) {
        m_dontShowAgain = new QCheckBox(dontShowAgainText(), this);
        connect(m_dontShowAgain, &QCheckBox::toggled, this, [dontShowAgain](bool checked) {
            if (checked)
                dontShowAgain();
        });
        buttons->addWidget(m_dontShowAgain);
    }
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addLayout(buttons);
    // Wide enough for the button row in every language; a wrapped text needs the height that fits
    // its lines at the window's width.
    const QMargins margins = layout->contentsMargins();
    const int width = qMax(kWidth, buttons->sizeHint().width() + margins.left() + margins.right());
    setFixedSize(width, layout->totalHeightForWidth(width));
    open().append(this);
}

MessageWindow::~MessageWindow()
{
    open().removeAll(QPointer<MessageWindow>(this));
    open().removeAll(QPointer<MessageWindow>());
}

bool MessageWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
        // A modal window came after the message: the message goes above it, once Qt has done
        // telling the windows it blocks.
        QTimer::singleShot(0, this, [this] {
            standAboveModal(this);
            raise();
        });
        break;
    case QEvent::Show:
        m_frameWatch->shown();
        break;
    case QEvent::Hide:
        QTimer::singleShot(0, [] { placeAll(); });
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MessageWindow::placeAll()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QWidget* clear = keptClear();
    const QRect panel = clear && clear->isVisible() ? frameRect(clear) : QRect();
    int right = area.right() - kMargin;
    int bottom = area.bottom() - kMargin;
    int columnLeft = right;
    for (const QPointer<MessageWindow>& window : open()) {
        if (!window || !window->isVisible())
            continue;
        const QRect frame = expectedFrame(window);
        QRect place(QPoint(right - frame.width() + 1, bottom - frame.height() + 1), frame.size());
        if (place.intersects(panel))
            place.moveBottom(panel.top() - kMargin);
        if (place.top() < area.top() + kMargin && bottom != area.bottom() - kMargin) {
            // The column is full: the next one starts at the bottom, left of it.
            right = columnLeft - kMargin;
            place.moveTopLeft(QPoint(right - frame.width() + 1, area.bottom() - kMargin - frame.height() + 1));
            if (place.intersects(panel))
                place.moveBottom(panel.top() - kMargin);
        }
        // On a screen too small for a column the message still shows whole, where it can.
        place.moveLeft(qMax(place.left(), area.left()));
        place.moveTop(qMax(place.top(), area.top()));
        moveFrame(window, place.topLeft());
        columnLeft = qMin(columnLeft, place.left());
        bottom = place.top() - kMargin;
    }
}

} // namespace gui::widget
