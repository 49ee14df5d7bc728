#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform {

class InputSink;

// Why an input source could not be opened or could not deliver raw input.
struct InputError
{
    int code = 0;
    QString text;
};

// Keyboard and mouse activity of the whole desktop, and one global keyboard shortcut.
class InputSource
{
public:
    enum ErrorCode
    {
        ErrorNoDisplay = 1,        // no display to connect to
        ErrorConnectionFailed = 2, // the display refused or did not answer
        ErrorNoXInput = 3,         // the server has no XInput extension
        ErrorXInputVersion = 4,    // the server's XInput is older than 2.1
        ErrorSelectFailed = 5      // the server refused the raw-event selection
    };

    // Shortcut modifiers, numbered like the Windows hotkey flags the shortcut texts came from.
    enum Modifier
    {
        ModifierAlt = 1,
        ModifierControl = 2,
        ModifierShift = 4
    };

    // Mouse button transitions and wheel turns.
    enum Button
    {
        ButtonLeftDown = 0x0001,
        ButtonLeftUp = 0x0002,
        ButtonRightDown = 0x0004,
        ButtonRightUp = 0x0008,
        ButtonMiddleDown = 0x0010,
        ButtonMiddleUp = 0x0020,
        Button4Down = 0x0040,
        Button4Up = 0x0080,
        Button5Down = 0x0100,
        Button5Up = 0x0200,
        ButtonWheel = 0x0400,
        ButtonHorizontalWheel = 0x0800
    };

    enum class GrabResult
    {
        Grabbed,
        NotOpen,    // no connection
        NoKey,      // only modifiers: a grab without a key would take every key
        UnknownKey, // the key is not on this keyboard
        Taken       // another program holds the combination
    };

    virtual ~InputSource() = default;

    // Connects to the desktop's input.
    virtual bool open(InputError* error) = 0;
    // Starts the delivery of raw keyboard and mouse input to the sink.
    virtual bool selectRawInput(InputError* error) = 0;
    // Releases the shortcut and the connection.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Nothing is delivered without a sink; the source does not own it.
    virtual void setSink(InputSink* sink) = 0;

    // Registers the shortcut under the id, replacing one registered under it before.
    virtual GrabResult grabHotkey(int id, int modifiers, quint16 key) = 0;
    virtual void ungrabHotkey(int id) = 0;

    // A note on what this source cannot see in the current session (empty when nothing).
    virtual QString limitation() const { return QString(); }

    // Delivers at once the input the desktop has had up to now and not yet delivered: input that
    // reached the program's own windows first is then known before what comes after it.
    virtual void deliverPending() {}
};

// Whether the desktop session is a Wayland one (the program itself then runs through XWayland).
bool isWaylandSession();

// The backend for this desktop: X11, or on Wayland X11 through XWayland with the desktop's idle monitor.
std::unique_ptr<InputSource> createInputSource();

} // namespace platform
