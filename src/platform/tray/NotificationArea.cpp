/*
 * Tells whether the desktop can show a tray icon, by two routes. Over the session bus it asks the
 * StatusNotifierWatcher whether a host is registered. It asks again when the watcher's owner
 * changes or when the watcher signals a host coming or going. Under X it watches the screen's tray
 * selection through its own xcb connection, fed by a socket notifier. Both results meet in settle,
 * which emits changed only after the bus has answered and only when one of them differs from what
 * was last told.
 */
#include "platform/tray/NotificationArea.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A question to the watcher waits this long for its answer at most.
constexpr int kAnswerMs = 5000;

// Ties an xcb reply or event, which xcb allocates with malloc, to free.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}

// The XEmbed area of the program's screen, through a connection of its own: the area's manager
// owns the screen's tray selection, says so on the root window when it takes it (MANAGER), and
// its window goes when it ends.
class XEmbedWatch
{
public:
    // Connects to the display named by DISPLAY; any failure leaves m_connection null, which
    // isConnected reports.
    XEmbedWatch()
    {
        m_connection = xcb_connect(nullptr, &m_screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // Walks the list of roots to the default screen; a number past the end of the list makes
        // the watch give up.
        for (int i = 0; screens.rem > 0 && i < m_screenNumber; ++i)
            xcb_screen_next(&screens);
        if (screens.rem <= 0) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            return;
        }
        m_root = screens.data->root;
        // The selection is named per screen, e.g. "_NET_SYSTEM_TRAY_S0" for screen 0.
        m_selection = atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(m_screenNumber));
        m_manager = atom("MANAGER");
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // MANAGER is announced as a client message on the root window with the structure-notify
        // mask. Selecting that mask on the root is what lets takeEvents see new managers.
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    ~XEmbedWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool isConnected() const { return m_connection; }
    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }
    bool hasArea() const { return m_owner != XCB_WINDOW_NONE; }

    // Reads the selection's owner anew and follows its window's end.
    void refresh()
    {
        // Each round subscribes to the current owner's destruction, then checks that the owner has
        // not changed. An owner gone before the subscription would never send DestroyNotify, so a
        // change means another round. After three changed rounds the last owner read is kept as
        // is.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const xcb_window_t owner = currentOwner();
            if (owner != XCB_WINDOW_NONE) {
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(m_connection, owner, XCB_CW_EVENT_MASK, &mask);
            }
            // An owner that went meanwhile is seen by the second look.
            if (currentOwner() == owner) {
                m_owner = owner;
                return;
            }
        }
        m_owner = currentOwner();
    }

    // Reads the events that came; true when one of them may have changed the owner.
    bool takeEvents(bool queuedOnly)
    {
        bool changed = false;
        // Only the first poll may read the socket; later ones take only what is already queued, so
        // one call reads the socket at most once.
        while (xcb_generic_event_t* event =
                   queuedOnly ? xcb_poll_for_queued_event(m_connection) : xcb_poll_for_event(m_connection)) {
            const auto free = owned(event);
            // The high bit marks events sent by another client, as MANAGER messages are, and is
            // masked off.
            switch (event->response_type & 0x7f) {
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // In a MANAGER message the second 32-bit field carries the selection atom.
                changed |= message->type == m_manager && message->data.data32[1] == m_selection;
                break;
            }
            case XCB_DESTROY_NOTIFY:
                changed |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_owner;
                break;
            default:
                break;
            }
            queuedOnly = true;
        }
        return changed;
    }

private:
    xcb_atom_t atom(const QByteArray& name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        // NONE when the server gave no reply.
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t currentOwner() const
    {
        if (m_selection == XCB_ATOM_NONE)
            return XCB_WINDOW_NONE;
        const auto reply = owned(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
        return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    }

    xcb_connection_t* m_connection = nullptr;
    int m_screenNumber = 0;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
};

class DesktopNotificationArea : public NotificationArea
{
    Q_OBJECT

public:
    // A connection with an empty name stays unconnected until start replaces it with the session
    // bus.
    explicit DesktopNotificationArea(QObject* parent)
        : NotificationArea(parent)
        , m_bus(QString())
    {
    }

    // Runs once; later calls return at once.
    void start() override
    {
        if (m_started)
            return;
        m_started = true;
        m_bus = QDBusConnection::sessionBus();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            m_xembed = std::make_unique<XEmbedWatch>();
            if (m_xembed->isConnected()) {
                m_xembed->refresh();
                m_x = new QSocketNotifier(m_xembed->fileDescriptor(), QSocketNotifier::Read, this);
                connect(m_x, &QSocketNotifier::activated, this, [this] { takeXEvents(false); });
                // The notifier fires only on new socket data, so events already queued by
                // refresh's round trips are read here.
                takeXEvents(true);
            } else {
                m_xembed.reset();
            }
        }
        if (m_bus.isConnected()) {
            auto* services =
                new QDBusServiceWatcher(kWatcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
            connect(services, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { askHost(); });
            for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
                m_bus.connect(kWatcherService, kWatcherPath, kWatcherService, QLatin1String(signal), this,
                              SLOT(onHostSignal()));
            askHost();
        } else {
            // Without a bus no answer will come, so the state counts as known with no host and is
            // told at once.
            m_dbusKnown = true;
            settle();
        }
    }

    bool isKnown() const override { return m_dbusKnown; }
    bool hasStatusNotifierHost() const override { return m_host; }
    bool hasXEmbedArea() const override { return m_xembed && m_xembed->hasArea(); }

    bool askStatusNotifierHost() override
    {
        if (!m_bus.isConnected())
            return false;
        // Blocks the calling thread for up to kAnswerMs and leaves the stored state untouched, so
        // changed is not emitted.
        const QDBusMessage reply = m_bus.call(hostQuestion(), QDBus::Block, kAnswerMs);
        return isHostAnswer(reply);
    }

private slots:
    void onHostSignal() { askHost(); }

private:
    static QDBusMessage hostQuestion()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
        return get;
    }

    static bool isHostAnswer(const QDBusMessage& reply)
    {
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
               reply.arguments().first().value<QDBusVariant>().variant().toBool();
    }

    // Only the latest question's answer counts.
    void askHost()
    {
        // The number captured by the lambda is compared with m_question when the answer arrives,
        // so a slow reply to an older question cannot overwrite a newer one.
        const int question = ++m_question;
        auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(hostQuestion(), kAnswerMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, question] {
            call->deleteLater();
            if (question != m_question)
                return;
            // An error reply or a timeout counts as no host.
            m_host = isHostAnswer(call->reply());
            m_dbusKnown = true;
            settle();
        });
    }

    void takeXEvents(bool queuedOnly)
    {
        // Nothing is reread unless an event touched the owner.
        if (m_xembed->takeEvents(queuedOnly)) {
            m_xembed->refresh();
            // The looks of refresh() may have queued further events.
            m_xembed->takeEvents(true);
            settle();
        }
    }

    // Tells a change once the bus has answered.
    void settle()
    {
        const bool host = m_host;
        const bool xembed = hasXEmbedArea();
        // The first call after the bus answers always emits, and later calls emit only on a
        // difference. Example: after telling host true and xembed false, an area appears; xembed
        // now differs, so changed is emitted once.
        if (!m_dbusKnown || (m_told && host == m_toldHost && xembed == m_toldXEmbed))
            return;
        m_told = true;
        m_toldHost = host;
        m_toldXEmbed = xembed;
        emit changed();
    }

    QDBusConnection m_bus;
    std::unique_ptr<XEmbedWatch> m_xembed;
    QSocketNotifier* m_x = nullptr;
    bool m_started = false;
    // True once the bus has answered at least once, or when there is no bus.
    bool m_dbusKnown = false;
    bool m_host = false;
    int m_question = 0;
    // The last values emitted, which settle compares against.
    bool m_told = false;
    bool m_toldHost = false;
    bool m_toldXEmbed = false;
};

} // namespace

std::unique_ptr<NotificationArea> NotificationArea::create(QObject* parent)
{
    return std::make_unique<DesktopNotificationArea>(parent);
}

} // namespace platform

#include "NotificationArea.moc"
