#pragma once

#include "platform/keyboard/KeyboardState.h"

#include <QByteArray>

struct xcb_connection_t;

namespace platform {

// The X server's own key state, on a connection of ours: the server has applied a repeat's
// release and its press before it sends either, so a key it repeats reads as held.
class X11KeyboardState : public KeyboardState
{
public:
    explicit X11KeyboardState(const QByteArray& display);
    ~X11KeyboardState() override;
    X11KeyboardState(const X11KeyboardState&) = delete;
    X11KeyboardState& operator=(const X11KeyboardState&) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    // False when the server cannot be asked.
    bool isKeyDown(quint32 nativeScanCode) override;

private:
    xcb_connection_t* m_connection = nullptr;
};

} // namespace platform
