#include "gui/SystemTrayIcon.h"

#include <QtWidgets/private/qsystemtrayicon_p.h>

namespace gui::widget {

namespace {
// How often a waiting message looks whether a notification area has taken the icon, and how
// long: a notification area that has not come by then is taken as none.
constexpr int kMessageWaitMs = 250;
constexpr int kMessageWaitLimitMs = 120000;
} // namespace

SystemTrayIcon::SystemTrayIcon(QObject* parent)
    : QSystemTrayIcon(parent)
{
    connect(this, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason)));
    m_messageWait.setInterval(kMessageWaitMs);
    connect(&m_messageWait, SIGNAL(timeout()), this, SLOT(showWaitingMessage()));
}

bool SystemTrayIcon::connectClicked(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(clicked()), receiver, slot);
}

bool SystemTrayIcon::connectDoubleClicked(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(doubleClicked()), receiver, slot);
}

void SystemTrayIcon::showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon)
{
    m_messageTitle = title;
    m_messageText = text;
    m_messageIcon = icon;
    m_messageDeadline.setRemainingTime(kMessageWaitLimitMs);
    showWaitingMessage();
    emit messageShown(text);
}

bool SystemTrayIcon::isInNotificationArea() const
{
    // Qt's own icon for the platform is the one a StatusNotifierItem host shows, chosen because a
    // host was there; the host shows it where it likes, so it has no place on the screen, and its
    // messages go to the desktop's notification service.
    if (static_cast<const QSystemTrayIconPrivate*>(QObjectPrivate::get(this))->qpa_sys)
        return true;
    // Otherwise Qt makes the window an XEmbed area embeds only once it has found the area: the
    // window's place on the screen says that it has.
    return !geometry().isEmpty();
}

void SystemTrayIcon::showWaitingMessage()
{
    if (!isInNotificationArea()) {
        if (m_messageDeadline.hasExpired())
            m_messageWait.stop();
        else if (!m_messageWait.isActive())
            m_messageWait.start();
        return;
    }
    m_messageWait.stop();
    QSystemTrayIcon::showMessage(m_messageTitle, m_messageText, m_messageIcon);
}

void SystemTrayIcon::onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        m_clickCount = 0;
        emit doubleClicked();
        break;
    case QSystemTrayIcon::Trigger:
        ++m_clickCount;
        QTimer::singleShot(kClickCheckMs, this, SLOT(onTimeoutClickCheck()));
        break;
    default:
        break;
    }
}

void SystemTrayIcon::onTimeoutClickCheck()
{
    const bool single = m_clickCount == 1;
    // Cleared at every check: two quick clicks without a double-click report would otherwise
    // leave the count above 1 and swallow every later click.
    m_clickCount = 0;
    if (single)
        emit clicked();
}

} // namespace gui::widget
