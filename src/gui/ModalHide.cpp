/*
 * Hides a shown modal window while holding a platform::DisplayHold. setVisibleHeld passes every
 * other change straight to setVisible; otherwise it puts a HeldUntilHidden on the window's handle
 * for the one setVisible(false) call, and that filter releases the hold at the handle's Hide
 * event.
 */
#include "gui/ModalHide.h"

#include "platform/display/DisplayHold.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace gui {

namespace {
// Lets the display go once the window has been taken off the screen.
class HeldUntilHidden : public QObject
{
public:
    explicit HeldUntilHidden(QWindow* window)
        : m_window(window)
    {
        m_window->installEventFilter(this);
    }
    ~HeldUntilHidden() override { m_window->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide)
            m_hold.release();
        // False lets the Hide event go on to the window as usual.
        return false;
    }

private:
    QWindow* m_window;
    platform::DisplayHold m_hold;
};
} // namespace

void setVisibleHeld(QWidget* window, bool visible, const std::function<void(bool)>& setVisible)
{
    QWindow* handle = window->windowHandle();
    if (visible || !window->isVisible() || !handle || !handle->isModal()) {
        setVisible(visible);
        return;
    }
    const HeldUntilHidden held(handle);
    setVisible(false);
}

} // namespace gui
