#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

class QDBusConnection;
class QDBusMessage;

namespace platform {
class NotificationArea;
}

namespace gui {

namespace widget {
class SystemTrayIcon;
}

// Says the tray's messages where the user sees them: by the icon while a notification area holds
// it, otherwise through the session's notification service, and where that is missing or fails,
// in a window of the program's own. None is dropped.
class TrayMessages : public QObject
{
    Q_OBJECT

public:
    // How long a message waits for an XEmbed area to give the icon its place before it goes the
    // way of a message without an area.
    static constexpr int kPlaceWaitMs = 30000;

    explicit TrayMessages(platform::NotificationArea& area, QObject* parent = nullptr);

    // The icon that exists now (null when none), and whether it is the D-Bus kind.
    void setIcon(widget::SystemTrayIcon* icon, bool statusNotifierItem);
    // True while a notification area holds the icon.
    bool holdsIcon() const;
    // With `dontShowAgain`, a message offers not to show it again: in a window of our own, and as
    // the notification's action where the notification service offers actions.
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                     const std::function<void()>& dontShowAgain = nullptr);

signals:
    // Every message, wherever it went.
    void messageShown(const QString& text);

public slots:
    // The notification area came or went: the messages waiting for the icon's place go elsewhere
    // once no area holds it.
    void onAreaChanged();

private slots:
    void onPlaceWaitTimeout();
    void onBalloonClicked();
    void onNotificationActionInvoked(uint id, const QString& key, const QDBusMessage& signal);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage& signal);

private:
    struct Message
    {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
        qint64 since = 0;
        std::function<void()> dontShowAgain;
    };

    // Whether the notification service offers actions: asked once, when a message first needs it.
    enum class Actions
    {
        Unasked,
        Asked,
        Offered,
        NotOffered
    };

    // A notification whose "don't show again" is listened for, until it is closed.
    struct Watch
    {
        QString service; // the unique name of the service that showed it
        uint id = 0;
        std::function<void()> dontShowAgain;
    };

    void showWithoutArea(const Message& message);
    void askForActions(QDBusConnection& bus);
    void notify(QDBusConnection& bus, const Message& message);
    void showWaiting();

    platform::NotificationArea& m_area;
    QPointer<widget::SystemTrayIcon> m_icon;
    bool m_statusNotifierItem = false;
    QList<Message> m_waiting;
    // Until when the last balloon by the icon is up.
    qint64 m_balloonUntil = 0;
    QTimer m_placeWait;
    Actions m_actions = Actions::Unasked;
    // The messages that wait for the service to say whether it offers actions.
    QList<Message> m_awaitingActions;
    QList<Watch> m_watches;
};

} // namespace gui
