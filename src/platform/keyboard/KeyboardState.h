#pragma once

#include <QtGlobal>

namespace platform {

// Whether a key is held at the window system now, by the native scan code its key events carry.
// A key the window system repeats sends releases while it is still held; this tells them apart
// from the real release.
class KeyboardState
{
public:
    virtual ~KeyboardState() = default;
    virtual bool isKeyDown(quint32 nativeScanCode) = 0;
};

// The backend of the platform the application runs on: X11 asks the server; on a platform
// without one no key reads as held, so every release counts.
KeyboardState& keyboardState();
// Puts another in place (tests); nullptr brings back the platform's.
void setKeyboardState(KeyboardState* state);

} // namespace platform
