#pragma once

namespace platform {

// While it lives, the display serves this program only: what the program asks of it meanwhile
// is answered as of one moment, and the other programs (the window manager too) go on after it.
// On X11 Qt takes a modal window off the screen and then looks under the pointer for the window
// below; a window manager that drops the window's frame between two steps of that look makes the
// X server refuse the next step (BadWindow, printed by Qt). Elsewhere it does nothing, and so it
// does when QT_XCB_NO_GRAB_SERVER is set, as Qt's own holds do: a display held by a program that
// stops in a debugger cannot be used.
class DisplayHold
{
public:
    DisplayHold();
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    // Lets the others go on now rather than at the end of the object's life.
    void release();

private:
    void* m_connection = nullptr;
};

} // namespace platform
