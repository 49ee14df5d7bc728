#pragma once

#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "support/PrivateSessionBus.h"

namespace support {

class StatusNotifierServices;

// A desktop whose notification area speaks StatusNotifierItem over D-Bus, as most desktops do
// (KDE Plasma, GNOME with the AppIndicator extension, Cinnamon, LXQt, Xfce): on a private session
// bus, a host answers as org.kde.StatusNotifierWatcher with a host registered, and a notification
// service (org.freedesktop.Notifications) records every Notify call and answers it as a working
// service does, or as a refusing or hung one; its user clicks a notification's action or
// dismisses it. The icons that register
// are reached as a panel reaches them: activated, their menus read and clicked over
// com.canonical.dbusmenu. Calls wait in the event loop, so the services answer meanwhile. The
// bus (when it is the desktop's own) and the services end with the object.
class StatusNotifierDesktop
{
public:
    // The notification service the desktop has, working or broken as real ones are.
    enum class Notifications
    {
        Offering,       // takes every call and offers actions, as GNOME's and KDE's do
        WithoutActions, // takes every call, says it offers no actions
        None,           // no one owns org.freedesktop.Notifications
        Refusing,       // answers every Notify with an error
        Unanswering,    // takes every call and answers none (a hung service)
    };

    struct Notification
    {
        uint id = 0;
        QString application;
        QString summary;
        QString body;
        QStringList actions; // key, label, key, label...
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
    // area (as GNOME without its AppIndicator extension) until startHost().
    bool start(QString* reason = nullptr, const QString& busAddress = QString(), bool withHost = true,
               Notifications notifications = Notifications::Offering);
    // The notification area's host comes (a panel that starts after the program).
    bool startHost(QString* reason = nullptr);
    // The host goes (a panel that ends or restarts).
    void stopHost();

    QString busAddress() const { return m_address; }
    // The environment's session bus becomes this desktop's.
    void enter(QProcessEnvironment& environment) const;

    // Every Notify call so far, in order, the refused and unanswered ones too.
    QList<Notification> notifications() const;
    // What the service emits when the user clicks the notification's action: the action, then
    // the close. False when the signals cannot be sent.
    bool invokeAction(uint id, const QString& key);
    // What it emits when the user dismisses the notification.
    bool dismiss(uint id);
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
    bool emitNotificationSignal(const QString& name, const QVariantList& arguments);
    // The object path of the icon's menu; empty when it has none or did not answer.
    QString menuOf(const QString& item);

    PrivateSessionBus m_bus;
    QString m_address;
    QString m_connectionName;
    std::unique_ptr<StatusNotifierServices> m_services;
};

} // namespace support
