#include "gui/widget/HeldKey.h"

#include "platform/keyboard/KeyboardState.h"

#include <QKeyEvent>

namespace gui::widget {

bool HeldKey::press(const QKeyEvent* event)
{
    if (event->isAutoRepeat() || event->key() == m_key)
        return false;
    m_key = event->key();
    return true;
}

bool HeldKey::release(const QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return false;
    // The server has applied a repeat's press before it sends the release: the key reads as held.
    if (platform::keyboardState().isKeyDown(event->nativeScanCode()))
        return false;
    if (event->key() == m_key)
        m_key = 0;
    return true;
}

void HeldKey::forget()
{
    m_key = 0;
}

} // namespace gui::widget
