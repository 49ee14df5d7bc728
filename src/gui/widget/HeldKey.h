#pragma once

class QKeyEvent;

namespace gui::widget {

// The key that moves the desk while it is held, told apart from the window system's repeats of
// it. A held key repeats as release and press; Qt flags a repeat only when the press is already
// queued behind the release, so on a busy machine repeats come unflagged. A press of the key
// already held is a repeat, and so is a release while the window system still holds the key.
class HeldKey
{
public:
    // True for a first press; false for a repeat of the held key, flagged or not.
    bool press(const QKeyEvent* event);
    // True when the user let go of the key; false for a repeat's release.
    bool release(const QKeyEvent* event);
    // The hold ends without a release (the focus went elsewhere, the window hid): the next press
    // is a first one again.
    void forget();

    int key() const { return m_key; }

private:
    int m_key = 0;
};

} // namespace gui::widget
