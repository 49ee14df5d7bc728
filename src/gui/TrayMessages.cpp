#include "gui/TrayMessages.h"

#include "core/Log.h"
#include "gui/SystemTrayIcon.h"
#include "gui/widget/MessageWindow.h"
#include "platform/tray/NotificationArea.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

namespace gui {

namespace {
const core::Log log("gui.TrayMessages");
// How often a waiting message looks whether the XEmbed area has placed the icon, or the balloon
// before it has closed.
constexpr int kPlaceCheckMs = 250;
// How long a balloon by the icon stays, unless it is clicked away.
constexpr int kBalloonMs = 10000;
// The notification service answers within this, or the message goes to a window of our own.
constexpr int kNotifyAnswerMs = 10000;
const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kNotificationsInterface = QStringLiteral("org.freedesktop.Notifications");
// The key of a notification's action that turns its message off.
const QString kDontShowAgainAction = QStringLiteral("dont-show-again");

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

TrayMessages::TrayMessages(platform::NotificationArea& area, QObject* parent)
    : QObject(parent)
    , m_area(area)
{
    m_placeWait.setInterval(kPlaceCheckMs);
    connect(&m_placeWait, SIGNAL(timeout()), this, SLOT(onPlaceWaitTimeout()));
}

void TrayMessages::setIcon(widget::SystemTrayIcon* icon, bool statusNotifierItem)
{
    m_icon = icon;
    m_statusNotifierItem = statusNotifierItem;
    m_balloonUntil = 0;
    if (m_icon)
        connect(m_icon, SIGNAL(messageClicked()), this, SLOT(onBalloonClicked()), Qt::UniqueConnection);
    onAreaChanged();
}

bool TrayMessages::holdsIcon() const
{
    if (!m_icon)
        return false;
    return m_statusNotifierItem ? m_area.hasStatusNotifierHost() : m_area.hasXEmbedArea();
}

void TrayMessages::showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                               const std::function<void()>& dontShowAgain)
{
    const Message message{title, text, icon, now(), dontShowAgain};
    if (!holdsIcon() || m_statusNotifierItem) {
        // A StatusNotifierItem panel shows no balloons: its messages go to the notification
        // service as well, where Qt's own call would lose them without a word when none answers.
        showWithoutArea(message);
    } else {
        m_waiting.append(message);
        showWaiting();
    }
    emit messageShown(text);
}

void TrayMessages::onAreaChanged()
{
    if (!holdsIcon()) {
        m_placeWait.stop();
        const QList<Message> waiting = m_waiting;
        m_waiting.clear();
        for (const Message& message : waiting)
            showWithoutArea(message);
        return;
    }
    showWaiting();
}

void TrayMessages::onPlaceWaitTimeout()
{
    showWaiting();
}

void TrayMessages::onBalloonClicked()
{
    m_balloonUntil = 0;
    showWaiting();
}

// An XEmbed area shows a balloon only by an icon it has placed; until then the message waits,
// and one that waited too long goes the way of a message without an area. There is one balloon
// at a time and a new one takes the place of the last, so a message also waits until the
// balloon before it has had its time.
void TrayMessages::showWaiting()
{
    while (!m_waiting.isEmpty()) {
        const Message message = m_waiting.first();
        if (m_icon && !m_icon->geometry().isEmpty()) {
            if (now() < m_balloonUntil)
                break;
            m_waiting.removeFirst();
            m_icon->showMessage(message.title, message.text, message.icon, kBalloonMs);
            m_balloonUntil = now() + kBalloonMs;
        } else if (now() - message.since >= kPlaceWaitMs) {
            m_waiting.removeFirst();
            log.system("The notification area has given the icon no place; the message goes to the notification "
                       "service.");
            showWithoutArea(message);
        } else {
            break;
        }
    }
    if (m_waiting.isEmpty())
        m_placeWait.stop();
    else if (!m_placeWait.isActive())
        m_placeWait.start();
}

void TrayMessages::showWithoutArea(const Message& message)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        widget::MessageWindow::showMessage(message.title, message.text, message.dontShowAgain);
        return;
    }
    if (message.dontShowAgain && (m_actions == Actions::Unasked || m_actions == Actions::Asked)) {
        m_awaitingActions.append(message);
        askForActions(bus);
        return;
    }
    notify(bus, message);
}

// Only a service that offers actions shows the notification's "don't show again"; it is listened
// for before the first notification that offers it goes out, so that no click comes unheard.
void TrayMessages::askForActions(QDBusConnection& bus)
{
    if (m_actions != Actions::Unasked)
        return;
    m_actions = Actions::Asked;
    const QDBusMessage ask = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                                            kNotificationsInterface, QStringLiteral("GetCapabilities"));
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask, kNotifyAnswerMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
        call->deleteLater();
        const QList<Message> awaiting = m_awaitingActions;
        m_awaitingActions.clear();
        m_actions = Actions::NotOffered;
        if (call->isError()) {
            log.system("The notification service did not answer (%1); its messages are shown in a window.",
                       call->error().message());
            for (const Message& message : awaiting)
                widget::MessageWindow::showMessage(message.title, message.text, message.dontShowAgain);
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (call->reply().arguments().value(0).toStringList().contains(QStringLiteral("actions"))) {
            // The signals of any sender: a well-known name here would have the bus asked for its
            // owner while the GUI thread waits. The sender is checked with each signal.
            const bool invoked =
                bus.connect(QString(), kNotificationsPath, kNotificationsInterface, QStringLiteral("ActionInvoked"),
                            this, SLOT(onNotificationActionInvoked(uint, QString, QDBusMessage)));
            const bool closed = bus.connect(QString(), kNotificationsPath, kNotificationsInterface,
                                            QStringLiteral("NotificationClosed"), this,
                                            SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
            if (invoked && closed)
                m_actions = Actions::Offered;
            else
                log.system("The notification service's actions cannot be listened for (%1).",
                           bus.lastError().message());
        }
        for (const Message& message : awaiting)
            notify(bus, message);
    });
}

void TrayMessages::notify(QDBusConnection& bus, const Message& message)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                                         kNotificationsInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // Warnings and errors stay until the user has seen them.
    if (message.icon == QSystemTrayIcon::Warning || message.icon == QSystemTrayIcon::Critical)
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    const bool offered = message.dontShowAgain && m_actions == Actions::Offered;
    QStringList actions;
    if (offered)
        actions << kDontShowAgainAction << widget::MessageWindow::dontShowAgainText();
    notify << message.title << 0U << QString() << message.title << message.text << actions << hints << -1;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(notify, kNotifyAnswerMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, message, offered] {
        call->deleteLater();
        if (call->isError()) {
            log.system("The notification service did not take a message (%1); it is shown in a window.",
                       call->error().message());
            widget::MessageWindow::showMessage(message.title, message.text, message.dontShowAgain);
            return;
        }
        bool known = false;
        const QDBusMessage answer = call->reply();
        const uint id = answer.arguments().value(0).toUInt(&known);
        if (offered && known)
            m_watches.append({answer.service(), id, message.dontShowAgain});
    });
}

void TrayMessages::onNotificationActionInvoked(uint id, const QString& key, const QDBusMessage& signal)
{
    if (key != kDontShowAgainAction)
        return;
    for (int i = 0; i < m_watches.size(); ++i) {
        if (m_watches.at(i).id == id && m_watches.at(i).service == signal.service()) {
            const std::function<void()> dontShowAgain = m_watches.takeAt(i).dontShowAgain;
            dontShowAgain();
            return;
        }
    }
}

void TrayMessages::onNotificationClosed(uint id, uint reason, const QDBusMessage& signal)
{
    Q_UNUSED(reason)
    for (int i = 0; i < m_watches.size(); ++i) {
        if (m_watches.at(i).id == id && m_watches.at(i).service == signal.service()) {
            m_watches.removeAt(i);
            return;
        }
    }
}

} // namespace gui
