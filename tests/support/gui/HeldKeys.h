#pragma once

#include "platform/keyboard/KeyboardState.h"

#include <QSet>

namespace support {

// The window system's key state as a test sets it: the keys in `held` read as down. In place for
// its lifetime.
class HeldKeys : public platform::KeyboardState
{
public:
    HeldKeys() { platform::setKeyboardState(this); }
    ~HeldKeys() override { platform::setKeyboardState(nullptr); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    bool isKeyDown(quint32 nativeScanCode) override { return held.contains(nativeScanCode); }

    QSet<quint32> held;
};

} // namespace support
