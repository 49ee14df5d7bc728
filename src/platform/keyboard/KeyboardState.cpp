#include "platform/keyboard/KeyboardState.h"

#include "platform/keyboard/X11KeyboardState.h"

#include <QGuiApplication>
#include <memory>

namespace platform {

namespace {

class NoKeyboardState : public KeyboardState
{
public:
    bool isKeyDown(quint32) override { return false; }
};

KeyboardState* g_override = nullptr;

KeyboardState& platformKeyboardState()
{
    static const std::unique_ptr<KeyboardState> state = []() -> std::unique_ptr<KeyboardState> {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            auto x11 = std::make_unique<X11KeyboardState>(qgetenv("DISPLAY"));
            if (x11->isOpen())
                return x11;
        }
        return std::make_unique<NoKeyboardState>();
    }();
    return *state;
}

} // namespace

KeyboardState& keyboardState()
{
    return g_override ? *g_override : platformKeyboardState();
}

void setKeyboardState(KeyboardState* state)
{
    g_override = state;
}

} // namespace platform
