#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

#include "support/PrivateSessionBus.h"

namespace support {

class StatusNotifierServices;

// A desktop whose notification area speaks StatusNotifierItem over D-Bus, as most desktops do
// (KDE Plasma, GNOME with the AppIndicator extension, Cinnamon, LXQt, Xfce): on a private session
// bus, a host answers as org.kde.StatusNotifierWatcher with a host registered, and a notification
// service (org.freedesktop.Notifications) records every Notify call. The icons that register
// are reached as a panel reaches them: activated, their menus read and clicked over
// com.canonical.dbusmenu. Calls wait in the event loop, so the services answer meanwhile. The
// bus (when it is the desktop's own) and the services end with the object.
class StatusNotifierDesktop
{
public:
    struct Notification
    {
        QString application;
        QString summary;
        QString body;
    };

    struct MenuEntry
    {
        int id = 0;
        QString label; // as shown, without the mnemonic's underscore
        bool enabled = true;
        bool visible = true;
        bool separator = false;
    };

    StatusNotifierDesktop();
    ~StatusNotifierDesktop();
    StatusNotifierDesktop(const StatusNotifierDesktop&) = delete;
    StatusNotifierDesktop& operator=(const StatusNotifierDesktop&) = delete;

    // On a session bus of its own (started here), or on the one at busAddress. False with the
    // reason when the bus or a service cannot be had. Without the host, the bus has no notification
    // area (as GNOME without its AppIndicator extension) until startHost(); without notifications,
    // no notification service either, so a Notify call fails.
    bool start(QString* reason = nullptr, const QString& busAddress = QString(), bool withHost = true,
               bool withNotifications = true);
    // The notification area's host comes (a panel that starts after the program).
    bool startHost(QString* reason = nullptr);
    // The host goes (a panel that ends or restarts).
    void stopHost();

    QString busAddress() const { return m_address; }
    // The environment's session bus becomes this desktop's.
    void enter(QProcessEnvironment& environment) const;

    // Every Notify call so far, in order.
    QList<Notification> notifications() const;
    // The registered icons, "service/path", in the order they registered.
    QStringList items() const;
    // The latest registered icon once there is one, waiting up to timeoutMs; empty when none came.
    QString waitForItem(int timeoutMs);

    // What a panel does with an icon: a click (Activate), its menu's entries (top level), and a
    // click on one of them. False or empty when the icon did not answer.
    bool activate(const QString& item);
    QList<MenuEntry> menu(const QString& item);
    bool clickMenuEntry(const QString& item, int id);

private:
    QDBusConnection connection() const;
    // The object path of the icon's menu; empty when it has none or did not answer.
    QString menuOf(const QString& item);

    PrivateSessionBus m_bus;
    QString m_address;
    QString m_connectionName;
    std::unique_ptr<StatusNotifierServices> m_services;
};

} // namespace support
