#pragma once

#include <QObject>

#include <memory>

namespace platform {

// Whether the desktop has a notification area to hold the program's icon, of either kind: a
// StatusNotifierItem host behind the session bus's org.kde.StatusNotifierWatcher, or an XEmbed
// area that owns the display's _NET_SYSTEM_TRAY_S<screen> selection. Followed from start() on:
// a panel may come after the program (at a login both start together), go or restart.
class NotificationArea : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts following both kinds; changed() comes once the first answers are in, and at each
    // change after that.
    virtual void start() = 0;
    // False until the first answers are in.
    virtual bool isKnown() const = 0;
    virtual bool hasStatusNotifierHost() const = 0;
    virtual bool hasXEmbedArea() const = 0;
    // Asks the session bus at once, and waits for the answer, the way Qt decides which kind of
    // icon it makes: true when the watcher says a host is registered.
    virtual bool askStatusNotifierHost() = 0;

    // The desktop's own, for the platform the application runs on.
    static std::unique_ptr<NotificationArea> create(QObject* parent = nullptr);

signals:
    void changed();
};

} // namespace platform
