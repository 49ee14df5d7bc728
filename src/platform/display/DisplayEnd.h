#pragma once

#include <QObject>

namespace platform {

// The end of the X display under the running program: the server ends or crashes, or XWayland
// ends with its compositor. Qt's X11 platform ends the process at its next look at the broken
// connection, without the program's quit. This looks first, at every turn of the event loop, and
// from then on ends every event loop that runs, before Qt's look can come, so that the program
// ends in order.
class DisplayEndWatch : public QObject
{
    Q_OBJECT

public:
    explicit DisplayEndWatch(QObject* parent = nullptr);
    ~DisplayEndWatch() override;

    // False where nothing is watched: a platform other than X11, or an event loop other than GLib's
    // (QT_NO_GLIB), which Qt's own end is left to.
    bool isWatching() const { return m_source != nullptr; }

    // GLib's record of the watch, kept by GLib.
    struct Source;

signals:
    // Once, at the first turn of the event loop after the display ended.
    void ended();

private:
    Source* m_source = nullptr;
};

} // namespace platform
