/*
 * Plays the desktop side of a tray and notification session over D-Bus. A private connection,
 * named uniquely for each object, carries a watcher adaptor and a notification adaptor, both under
 * one StatusNotifierServices object that keeps the registered icons and the recorded Notify calls.
 * start() gets a bus, starting one when no address is given, then registers the notification
 * service unless it is None, then the host. startHost() and stopHost() can later add and remove
 * the host. The panel-side calls reach registered icons through answer(), which runs the event
 * loop until a reply comes, so the adaptors here keep serving meanwhile.
 */
#include "support/StatusNotifierDesktop.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <QVariantMap>

namespace support {

namespace {
// Bounds a call to the program or the bus's start: met only when it never answers.
constexpr int kAnswerMs = 60000;
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
} // namespace

// What the services keep between calls.
class StatusNotifierServices : public QObject
{
public:
    // Every registered icon as "service/path", each only once, in registration order; stopHost()
    // clears the list.
    QStringList items;
    // Each Notify call in order of arrival; a call's id is its position plus one.
    QList<StatusNotifierDesktop::Notification> notifications;
};

namespace {

// The host's side of the notification area: icons register here, and a host is there to show them.
class WatcherAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit WatcherAdaptor(QObject* parent, StatusNotifierServices* services)
        : QDBusAbstractAdaptor(parent)
        , m_services(services)
    {
    }

    QStringList registeredItems() const { return m_services->items; }
    // Always true and protocol 0: the watcher reports a host as present for as long as it exists.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // An icon names its service, or only its path on the caller's connection.
    void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message)
    {
        // A leading slash means only an object path was sent, so the item is the caller's unique
        // bus name plus that path: ":1.7" and "/tray/item" give ":1.7/tray/item". A service name
        // gets the default path instead: "org.a.b" gives "org.a.b/StatusNotifierItem".
        const bool path = serviceOrPath.startsWith(QLatin1Char('/'));
        const QString item =
            path ? message.service() + serviceOrPath : serviceOrPath + QStringLiteral("/StatusNotifierItem");
        // An icon that registers again still gets the signal, but no duplicate is added.
        if (!m_services->items.contains(item))
            m_services->items << item;
        emit StatusNotifierItemRegistered(item);
    }

    // Any host name is accepted and only announced; isHostRegistered already answers true.
    void RegisterStatusNotifierHost(const QString&) { emit StatusNotifierHostRegistered(); }

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    StatusNotifierServices* m_services;
};

// The notification daemon: it shows nothing, it keeps what it was asked to show, and answers as
// the desktop's kind of service does.
class NotificationsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationsAdaptor(QObject* parent, StatusNotifierServices* services,
                                  StatusNotifierDesktop::Notifications kind, const QString& connectionName)
        : QDBusAbstractAdaptor(parent)
        , m_services(services)
        , m_kind(kind)
        , m_connectionName(connectionName)
    {
    }

public slots:
    // The call is recorded before the kind is looked at, so refused and unanswered calls also
    // appear in notifications().
    uint Notify(const QString& application, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout,
                const QDBusMessage& message)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(icon)
        Q_UNUSED(hints)
        Q_UNUSED(expireTimeout)
        const uint id = uint(m_services->notifications.size() + 1);
        m_services->notifications.append({id, application, summary, body, actions});
        if (m_kind == StatusNotifierDesktop::Notifications::Refusing) {
            // Marking the reply as delayed stops Qt D-Bus from sending the normal return. The
            // error sent next is then the only answer, and the returned 0 goes nowhere.
            message.setDelayedReply(true);
            QDBusConnection(m_connectionName)
                .send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                               QStringLiteral("The notification cannot be shown.")));
            return 0;
        }
        holdUnanswered(message);
        return id;
    }

    QStringList GetCapabilities(const QDBusMessage& message) const
    {
        // With the Unanswering kind the capability list is still built but never sent.
        holdUnanswered(message);
        if (m_kind == StatusNotifierDesktop::Notifications::WithoutActions)
            return {QStringLiteral("body")};
        return {QStringLiteral("actions"), QStringLiteral("body")};
    }

    // Qt D-Bus sends the return value followed by the three reference arguments, as the method's
    // four output values.
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion) const
    {
        vendor = QStringLiteral("Postura tests");
        version = QStringLiteral("1");
        protocolVersion = QStringLiteral("1.2");
        return QStringLiteral("recorder");
    }

    // Reason 3 in the notification spec means closed by a CloseNotification call. The notification
    // stays in the record.
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& action);

private:
    // A hung service takes the call and never answers it.
    void holdUnanswered(const QDBusMessage& message) const
    {
        // A delayed reply that is never sent leaves the caller waiting until its own timeout.
        if (m_kind == StatusNotifierDesktop::Notifications::Unanswering)
            message.setDelayedReply(true);
    }

    StatusNotifierServices* m_services;
    StatusNotifierDesktop::Notifications m_kind;
    QString m_connectionName;
};

// A reply to the call once it has come, or an error message when it did not in time.
QDBusMessage answer(const QDBusConnection& connection, const QDBusMessage& call)
{
    // The call gets kAnswerMs as its own D-Bus timeout and the wait gets 5 seconds more, so a hung
    // peer normally yields Qt's timeout error reply. The local error is made only when even that
    // never comes. qWaitFor runs the event loop meanwhile.
    QDBusPendingCall pending = connection.asyncCall(call, kAnswerMs);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, kAnswerMs + 5000))
        return call.createErrorReply(QDBusError::Timeout, QStringLiteral("no answer"));
    return pending.reply();
}

// The text before the item's first slash is the destination, and the rest is the object path
// unless path overrides it. For example, ":1.7/tray/item" calls ":1.7" at "/tray/item".
QDBusMessage itemCall(const QString& item, const QString& interface, const QString& method, const QString& path = {})
{
    const int slash = item.indexOf(QLatin1Char('/'));
    return QDBusMessage::createMethodCall(item.left(slash), path.isEmpty() ? item.mid(slash) : path, interface, method);
}

// One entry of a dbusmenu layout, (ia{sv}av), with its children.
struct LayoutNode
{
    int id = 0;
    QVariantMap properties;
    QList<LayoutNode> children;
};

// Reads the node's id and property map, then each child; a child arrives wrapped in a variant and
// is read by calling this function again.
LayoutNode readLayout(const QDBusArgument& argument)
{
    LayoutNode node;
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        node.children << readLayout(child.variant().value<QDBusArgument>());
    }
    argument.endArray();
    argument.endStructure();
    return node;
}

} // namespace

// A UUID makes the connection name unique, so several desktops in one process get separate
// connections, apart from Qt's default session connection.
StatusNotifierDesktop::StatusNotifierDesktop()
    : m_connectionName(QStringLiteral("status-notifier-desktop-") + QUuid::createUuid().toString(QUuid::Id128))
    , m_services(std::make_unique<StatusNotifierServices>())
{
}

StatusNotifierDesktop::~StatusNotifierDesktop()
{
    // Closes this object's named connection. The adaptors are deleted with m_services, which owns
    // their parent objects.
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StatusNotifierDesktop::start(QString* reason, const QString& busAddress, bool withHost,
                                  Notifications notifications)
{
    // Stores the reason only when the caller asked for one, and always yields false.
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    m_address = busAddress;
    // An empty address means a private bus is started here, and reason is passed on to that start.
    if (m_address.isEmpty()) {
        if (!m_bus.start(kAnswerMs, reason))
            return false;
        m_address = m_bus.address();
    }
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!bus.isConnected())
        return fail(QStringLiteral("The session bus cannot be reached: %1").arg(bus.lastError().message()));
    // With None, no one takes the org.freedesktop.Notifications name on this bus.
    if (notifications != Notifications::None) {
        // A bare QObject owned by m_services carries the adaptor, and ExportAdaptors publishes
        // only the adaptor's interface at that path.
        auto* service = new QObject(m_services.get());
        new NotificationsAdaptor(service, m_services.get(), notifications, m_connectionName);
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service,
                                QDBusConnection::ExportAdaptors) ||
            !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
            return fail(
                QStringLiteral("The notification service cannot be registered: %1").arg(bus.lastError().message()));
    }
    return !withHost || startHost(reason);
}

bool StatusNotifierDesktop::startHost(QString* reason)
{
    QDBusConnection bus = connection();
    auto* watcher = new QObject(m_services.get());
    new WatcherAdaptor(watcher, m_services.get());
    // The host name carries this process's id: pid 4321 gives org.kde.StatusNotifierHost-4321.
    // stopHost() builds the same name to release it.
    const QString host = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher, QDBusConnection::ExportAdaptors) ||
        !bus.registerService(host) || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        if (reason)
            *reason = QStringLiteral("The notification area's services cannot be registered: %1")
                          .arg(bus.lastError().message());
        return false;
    }
    return true;
}

void StatusNotifierDesktop::stopHost()
{
    QDBusConnection bus = connection();
    // Releasing the watcher name shows icons that the host has gone. The items are forgotten, so
    // each icon has to register again with the next host.
    bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    bus.unregisterService(QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid()));
    bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    m_services->items.clear();
}

void StatusNotifierDesktop::enter(QProcessEnvironment& environment) const
{
    // Only the bus address is set, so a program started with this environment reaches this
    // desktop's bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
}

QList<StatusNotifierDesktop::Notification> StatusNotifierDesktop::notifications() const
{
    return m_services->notifications;
}

bool StatusNotifierDesktop::invokeAction(uint id, const QString& key)
{
    // The close signal is sent only after the action signal has gone out, because && skips
    // dismiss() on failure.
    return emitNotificationSignal(QStringLiteral("ActionInvoked"), {id, key}) && dismiss(id);
}

bool StatusNotifierDesktop::dismiss(uint id)
{
    // Reason 2: dismissed by the user.
    return emitNotificationSignal(QStringLiteral("NotificationClosed"), {id, 2U});
}

bool StatusNotifierDesktop::emitNotificationSignal(const QString& name, const QVariantList& arguments)
{
    // The signal is sent on this connection, which owns org.freedesktop.Notifications once the
    // service is registered, so its sender is the notification service.
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"), name);
    signal.setArguments(arguments);
    return connection().send(signal);
}

QStringList StatusNotifierDesktop::items() const
{
    return m_services->items;
}

QString StatusNotifierDesktop::waitForItem(int timeoutMs)
{
    // qWaitFor runs the event loop, so RegisterStatusNotifierItem calls are handled while waiting.
    // With several icons the latest one is returned.
    if (!QTest::qWaitFor([this] { return !m_services->items.isEmpty(); }, timeoutMs))
        return QString();
    return m_services->items.last();
}

bool StatusNotifierDesktop::activate(const QString& item)
{
    QDBusMessage call = itemCall(item, kItemInterface, QStringLiteral("Activate"));
    // Activate's two arguments are the click's coordinates, sent here as 0 and 0.
    call << 0 << 0;
    return answer(connection(), call).type() == QDBusMessage::ReplyMessage;
}

QList<StatusNotifierDesktop::MenuEntry> StatusNotifierDesktop::menu(const QString& item)
{
    const QString menuPath = menuOf(item);
    if (menuPath.isEmpty())
        return {};
    // A panel tells the menu it opens before it reads it.
    QDBusMessage aboutToShow = itemCall(item, kMenuInterface, QStringLiteral("AboutToShow"), menuPath);
    aboutToShow << 0;
    // AboutToShow's reply, or the lack of one, does not change what follows.
    answer(connection(), aboutToShow);
    QDBusMessage layout = itemCall(item, kMenuInterface, QStringLiteral("GetLayout"), menuPath);
    // GetLayout starts from the root (id 0), goes one level deep, and sends an empty name list to
    // ask for every property. The reply holds the layout revision and the root node, hence the
    // check for two arguments.
    layout << 0 << 1 << QStringList();
    const QDBusMessage reply = answer(connection(), layout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    QList<MenuEntry> entries;
    // Only the root's children become entries; at depth 1 these are the top-level entries.
    for (const LayoutNode& node : readLayout(reply.arguments().at(1).value<QDBusArgument>()).children) {
        MenuEntry entry;
        entry.id = node.id;
        entry.label = node.properties.value(QStringLiteral("label")).toString();
        // Single mnemonic underscores are removed while doubled ones stay as one literal
        // underscore, by way of a placeholder character. "Save__as _File" becomes
        // "Save<placeholder>as _File", then "Save<placeholder>as File", then "Save_as File".
        entry.label.replace(QStringLiteral("__"), QStringLiteral("\x01"))
            .remove(QLatin1Char('_'))
            .replace(QLatin1Char('\x01'), QLatin1Char('_'));
        // A missing enabled or visible property counts as true. An entry counts as a separator
        // only when its type property is "separator".
        entry.enabled = node.properties.value(QStringLiteral("enabled"), true).toBool();
        entry.visible = node.properties.value(QStringLiteral("visible"), true).toBool();
        entry.separator = node.properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
        entries << entry;
    }
    return entries;
}

bool StatusNotifierDesktop::clickMenuEntry(const QString& item, int id)
{
    const QString menuPath = menuOf(item);
    if (menuPath.isEmpty())
        return false;
    QDBusMessage event = itemCall(item, kMenuInterface, QStringLiteral("Event"), menuPath);
    // The arguments are the entry id, the event id "clicked", an empty string as data, and
    // timestamp 0.
    event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QString())) << 0U;
    return answer(connection(), event).type() == QDBusMessage::ReplyMessage;
}

QString StatusNotifierDesktop::menuOf(const QString& item)
{
    // The menu's object path is read as the item's Menu property, through the standard Properties
    // interface.
    QDBusMessage get = itemCall(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kItemInterface << QStringLiteral("Menu");
    const QDBusMessage reply = answer(connection(), get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    // The reply's value is a variant holding an object path; any other shape yields an empty path.
    return reply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
}

QDBusConnection StatusNotifierDesktop::connection() const
{
    // Looks up the connection by name on every call, so it is connected only between start() and
    // the destructor's disconnect.
    return QDBusConnection(m_connectionName);
}

} // namespace support

#include "StatusNotifierDesktop.moc"
