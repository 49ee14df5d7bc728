#pragma once

#include "platform/input/InputSource.h"

#include <QByteArray>
#include <QObject>
#include <memory>

namespace platform {

// X11 backend: a connection of its own to the display (Qt's connection, if any, stays untouched),
// XInput 2.1 raw events from every master device selected on the root window, and passive key
// grabs on the root window for the shortcut. Under XWayland only X11 clients' input is seen.
class X11InputSource : public QObject, public InputSource
{
    Q_OBJECT

public:
    // An empty display name means the DISPLAY variable.
    explicit X11InputSource(const QByteArray& displayName = QByteArray(), QObject* parent = nullptr);
    ~X11InputSource() override;

    bool open(InputError* error) override;
    bool selectRawInput(InputError* error) override;
    void close() override;
    bool isOpen() const override;
    void setSink(InputSink* sink) override;
    GrabResult grabHotkey(int id, int modifiers, quint16 key) override;
    void ungrabHotkey(int id) override;

    // The key code an X keycode stands for on the current keyboard mapping; 0 when none.
    quint16 keyCodeForKeycode(int keycode) const;

    void deliverPending() override;

    // Reads and delivers everything the connection holds now; the event loop does this on its own.
    void processPendingEvents();

private slots:
    void onSocketActivated();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
