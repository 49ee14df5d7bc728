#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Whether the graphical display the program would open can be reached, asked before Qt opens it:
// Qt ends the process when it cannot. The arguments are the command line (for "-platform").
// The check's connection to an X server stays open until the check is released, once Qt has its
// own: an X server whose last client leaves resets and refuses new clients meanwhile.
class DisplayCheck
{
public:
    explicit DisplayCheck(const QStringList& arguments);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool reached() const { return m_reached; }
    // Why the display cannot be reached, for the user; empty when it can.
    QString reason() const { return m_reason; }
    // True when the reason is a Wayland session without Xwayland, which the program runs through.
    bool needsXwayland() const { return m_needsXwayland; }
    void release();

private:
    bool m_reached = false;
    bool m_needsXwayland = false;
    QString m_reason;
    void* m_connection = nullptr;
};

// Whether the user named the platform Qt is to use (QT_QPA_PLATFORM or "-platform").
bool isPlatformNamed(const QStringList& arguments);

// What the desktop offers a window that dims the screen.
class DisplayDesktop
{
public:
    virtual ~DisplayDesktop() = default;
    // True when a compositing manager draws the windows; without one the window system ignores
    // a window's opacity and a translucent window is drawn opaque.
    virtual bool hasCompositingManager() = 0;
    // The panel that holds the notification area, in device pixels of the whole desktop; empty
    // when there is no notification area.
    virtual QRect notificationAreaPanel() = 0;
    // Asks the window manager to leave the window, not shown yet, out of the taskbar, the pager and
    // the window switcher: a tool strip that stays on the desktop. Nothing where the desktop has no
    // such lists to keep it from.
    virtual void keepOutOfWindowLists(quintptr window) { Q_UNUSED(window) }
    // Where the window's frame is on the screen as the window system has it now, in device
    // pixels: Qt hears of a place the window manager gave only later. Empty where the window is
    // not on the screen or the desktop cannot say.
    virtual QRect frameOnScreen(quintptr window)
    {
        Q_UNUSED(window)
        return QRect();
    }
};

// The backend for the platform the application runs on (QGuiApplication::platformName()).
std::unique_ptr<DisplayDesktop> createDisplayDesktop();

} // namespace platform
