#pragma once

#include <QObject>

namespace platform {

// The end of the X display under the running program: the server ends or crashes, or XWayland
// ends with its compositor. Qt's X11 platform ends the process at its first look at the broken
// connection, without the program's quit. The watch looks first, inside Qt's own X11 event
// source, and from then on that source only ends every event loop that runs, so that the program
// ends in order.
class DisplayEndWatch : public QObject
{
    Q_OBJECT

public:
    explicit DisplayEndWatch(QObject* parent = nullptr);
    ~DisplayEndWatch() override;

    // False where nothing is watched: a platform other than X11, an event loop other than GLib's
    // (QT_NO_GLIB), or no X11 event source of Qt's found there; Qt's own end is left to them.
    bool isWatching() const { return m_source != nullptr; }

    // Qt's X11 event source and what the watch keeps of it.
    struct Source;

signals:
    // Once, at the first turn of the event loop after the display ended.
    void ended();

private:
    Source* m_source = nullptr;
};

} // namespace platform
