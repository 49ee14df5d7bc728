#include "gui/widget/MessageWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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
} // namespace

void MessageWindow::showMessage(const QString& title, const QString& text)
{
    auto* window = new MessageWindow(title, text);
    window->show();
    window->raise();
}

void MessageWindow::keepClearOf(QWidget* window)
{
    keptClear() = window;
}

MessageWindow::MessageWindow(const QString& title, const QString& text)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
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
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addLayout(buttons);
    // A wrapped text needs the height that fits its lines at the window's width.
    setFixedSize(kWidth, layout->totalHeightForWidth(kWidth));
    place();
    open().append(this);
}

MessageWindow::~MessageWindow()
{
    open().removeAll(QPointer<MessageWindow>(this));
    open().removeAll(QPointer<MessageWindow>());
}

void MessageWindow::place()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    int bottom = area.bottom() - kMargin;
    for (const QPointer<MessageWindow>& earlier : open()) {
        if (earlier && earlier->isVisible())
            bottom = qMin(bottom, earlier->frameGeometry().top() - kMargin);
    }
    const int left = area.right() - kMargin - width();
    const QWidget* clear = keptClear();
    if (clear && clear->isVisible()) {
        const QRect panel = clear->frameGeometry();
        if (panel.intersects(QRect(left, bottom - height(), width(), height())))
            bottom = panel.top() - kMargin;
    }
    // A full column starts again at the bottom.
    if (bottom - height() < area.top())
        bottom = area.bottom() - kMargin;
    move(left, bottom - height());
}

} // namespace gui::widget
