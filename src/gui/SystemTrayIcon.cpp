#include "gui/SystemTrayIcon.h"

namespace gui::widget {

SystemTrayIcon::SystemTrayIcon(QObject* parent)
    : QSystemTrayIcon(parent)
{
    connect(this, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), this,
            SLOT(onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason)));
}

bool SystemTrayIcon::connectClicked(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(clicked()), receiver, slot);
}

bool SystemTrayIcon::connectDoubleClicked(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(doubleClicked()), receiver, slot);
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
