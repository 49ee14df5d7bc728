#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Receives what an input source reads. Key codes use the Windows virtual-key numbering, which
// the key-name table and stored shortcuts are written in; mouse buttons use the raw-input
// button flags (InputSource::Button*).
class InputSink
{
public:
    virtual ~InputSink() = default;

    // The pointer position on the screen and the button transitions or wheel turns (0 for a move).
    virtual void onInputMouse(int x, int y, int buttons) = 0;
    // key is 0 for a key without a code in the table.
    virtual void onInputKeyboard(quint16 key, bool down) = 0;
    virtual void onInputHotkey(int id) = 0;
    // The user is using the computer, as the desktop tells it without a key or pointer report.
    virtual void onInputActivity() = 0;
    // A change in what the source can see, for the log (the desktop's idle monitor came or went).
    virtual void onInputNote(const QString& text) = 0;
    // The connection broke (the display went away); nothing more arrives until the source is opened again.
    virtual void onInputLost() = 0;
};

} // namespace platform
