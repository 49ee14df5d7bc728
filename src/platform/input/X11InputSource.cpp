#include "platform/input/X11InputSource.h"

#include "platform/input/InputSink.h"
#include "platform/input/X11KeySyms.h"

#include <QMetaObject>
#include <QPoint>
#include <QSocketNotifier>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <vector>

// X headers last: they define macros (None, Bool, KeyPress, ...) that clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace platform {

namespace {

// Xlib reports protocol errors to one process-wide handler whose default ends the process, so
// requests that may fail run inside a trap that collects their error for our connection only.
struct TrapState
{
    Display* display = nullptr;
    int errorCode = 0;
    XErrorHandler previous = nullptr;
};
TrapState g_trap;

int onXError(Display* display, XErrorEvent* event)
{
    if (display == g_trap.display) {
        if (g_trap.errorCode == 0)
            g_trap.errorCode = event->error_code;
        return 0;
    }
    return g_trap.previous ? g_trap.previous(display, event) : 0;
}

class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display)
    {
        XSync(display, False);
        g_trap.display = display;
        g_trap.errorCode = 0;
        g_trap.previous = XSetErrorHandler(onXError);
    }
    ~ErrorTrap() { finish(); }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The first error the trapped requests caused, 0 when none.
    int finish()
    {
        if (!g_trap.display)
            return m_errorCode;
        XSync(g_trap.display, False);
        XSetErrorHandler(g_trap.previous);
        m_errorCode = g_trap.errorCode;
        g_trap = TrapState();
        return m_errorCode;
    }

private:
    int m_errorCode = 0;
};

// The default I/O error handler ends the process. Ours returns for our own connections, so
// Xlib goes on to the per-connection exit handler, which only marks the connection as broken;
// every other connection keeps the handler it had.
std::vector<Display*> g_ownDisplays;
XIOErrorHandler g_previousIoHandler = nullptr;
bool g_ioHandlerInstalled = false;

int onXIoError(Display* display)
{
    if (std::find(g_ownDisplays.begin(), g_ownDisplays.end(), display) != g_ownDisplays.end())
        return 0;
    return g_previousIoHandler ? g_previousIoHandler(display) : 0;
}

void adoptDisplay(Display* display)
{
    if (!g_ioHandlerInstalled) {
        g_previousIoHandler = XSetIOErrorHandler(onXIoError);
        g_ioHandlerInstalled = true;
    }
    g_ownDisplays.push_back(display);
}

void releaseDisplay(Display* display)
{
    g_ownDisplays.erase(std::remove(g_ownDisplays.begin(), g_ownDisplays.end(), display), g_ownDisplays.end());
}

unsigned modifierMaskOf(const XModifierKeymap* map, KeyCode keycode)
{
    if (!map || keycode == 0)
        return 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == keycode)
                return 1u << modifier;
        }
    }
    return 0;
}

int buttonFlags(int button, bool down)
{
    switch (button) {
    case 1:
        return down ? InputSource::ButtonLeftDown : InputSource::ButtonLeftUp;
    case 2:
        return down ? InputSource::ButtonMiddleDown : InputSource::ButtonMiddleUp;
    case 3:
        return down ? InputSource::ButtonRightDown : InputSource::ButtonRightUp;
    case 4:
    case 5:
        // A wheel step is a press and a release; the release says nothing new.
        return down ? InputSource::ButtonWheel : 0;
    case 6:
    case 7:
        return down ? InputSource::ButtonHorizontalWheel : 0;
    case 8:
        return down ? InputSource::Button4Down : InputSource::Button4Up;
    case 9:
        return down ? InputSource::Button5Down : InputSource::Button5Up;
    default:
        return 0;
    }
}

} // namespace

struct X11InputSource::Private
{
    struct Grab
    {
        int id = 0;
        int modifiers = 0;
        quint16 key = 0;
        KeyCode keycode = 0;
        unsigned mask = 0;
        bool held = false;
    };

    X11InputSource* q = nullptr;
    QByteArray displayName;
    Display* display = nullptr;
    bool broken = false;
    int xiOpcode = -1;
    QSocketNotifier* notifier = nullptr;
    InputSink* sink = nullptr;
    std::array<quint16, 256> keyCodes{};
    unsigned altMask = Mod1Mask;
    unsigned numLockMask = Mod2Mask;
    bool detectableRepeat = false;
    bool motionPending = false;
    std::vector<Grab> grabs;

    Window root() const { return DefaultRootWindow(display); }

    void readKeyboardMapping()
    {
        keyCodes.fill(0);
        int minKeycode = 0;
        int maxKeycode = 0;
        XDisplayKeycodes(display, &minKeycode, &maxKeycode);
        int perKeycode = 0;
        KeySym* keysyms = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
        if (keysyms) {
            for (int keycode = minKeycode; keycode <= maxKeycode && keycode < int(keyCodes.size()); ++keycode) {
                const KeySym* row = keysyms + (keycode - minKeycode) * perKeycode;
                quint16 code = 0;
                // Keypad keys count by what they type with NumLock on, whatever its state.
                if (perKeycode > 1 && isKeypadNumberKeysym(row[1]))
                    code = keyCodeForKeysym(row[1]);
                // The unshifted keysym of the first group that has one we know.
                for (int column = 0; code == 0 && column < perKeycode; column += 2)
                    code = keyCodeForKeysym(row[column]);
                keyCodes[std::size_t(keycode)] = code;
            }
            XFree(keysyms);
        }
        XModifierKeymap* map = XGetModifierMapping(display);
        numLockMask = modifierMaskOf(map, XKeysymToKeycode(display, XK_Num_Lock));
        altMask = modifierMaskOf(map, XKeysymToKeycode(display, XK_Alt_L));
        if (altMask == 0)
            altMask = modifierMaskOf(map, XKeysymToKeycode(display, XK_Meta_L));
        if (altMask == 0)
            altMask = Mod1Mask;
        if (map)
            XFreeModifiermap(map);
    }

    quint16 keyCodeFor(int keycode) const
    {
        return keycode >= 0 && keycode < int(keyCodes.size()) ? keyCodes[std::size_t(keycode)] : 0;
    }

    unsigned maskOf(int modifiers) const
    {
        unsigned mask = 0;
        if (modifiers & ModifierAlt)
            mask |= altMask;
        if (modifiers & ModifierControl)
            mask |= ControlMask;
        if (modifiers & ModifierShift)
            mask |= ShiftMask;
        return mask;
    }

    // Places the grab's key and modifiers on the current keyboard mapping; false when the key is not on it.
    bool bind(Grab& grab) const
    {
        const KeySym keysym = keysymForKeyCode(grab.key);
        grab.keycode = keysym ? XKeysymToKeycode(display, keysym) : 0;
        grab.mask = maskOf(grab.modifiers);
        return grab.keycode != 0;
    }

    // The grab must hold whatever the lock keys' state is, so each of their combinations is grabbed.
    std::vector<unsigned> lockCombinations() const
    {
        std::vector<unsigned> combinations = {0, LockMask};
        if (numLockMask != 0 && numLockMask != LockMask) {
            combinations.push_back(numLockMask);
            combinations.push_back(numLockMask | LockMask);
        }
        return combinations;
    }

    bool grabKey(const Grab& grab)
    {
        ErrorTrap trap(display);
        for (unsigned locks : lockCombinations())
            XGrabKey(display, grab.keycode, grab.mask | locks, root(), False, GrabModeAsync, GrabModeAsync);
        if (trap.finish() == 0)
            return true;
        ungrabKey(grab); // frees the combinations that were granted
        return false;
    }

    void ungrabKey(const Grab& grab)
    {
        ErrorTrap trap(display);
        for (unsigned locks : lockCombinations())
            XUngrabKey(display, grab.keycode, grab.mask | locks, root());
    }

    // A new keyboard mapping can move the shortcut's key to another keycode.
    void regrab()
    {
        std::vector<Grab> previous;
        previous.swap(grabs);
        for (Grab grab : previous) {
            ungrabKey(grab);
            grab.held = false;
            if (bind(grab) && grabKey(grab))
                grabs.push_back(grab);
        }
    }

    QPoint pointer() const
    {
        Window rootReturn = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned mask = 0;
        XQueryPointer(display, root(), &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask);
        return QPoint(rootX, rootY);
    }

    // Motion reports queued together collapse into one position read.
    void flushMotion()
    {
        if (!motionPending)
            return;
        motionPending = false;
        if (!sink)
            return;
        const QPoint position = pointer();
        sink->onInputMouse(position.x(), position.y(), 0);
    }

    void handleRaw(int type, const XIRawEvent* raw)
    {
        switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            flushMotion();
            if (sink)
                sink->onInputKeyboard(keyCodeFor(raw->detail), type == XI_RawKeyPress);
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease: {
            flushMotion();
            const int buttons = buttonFlags(raw->detail, type == XI_RawButtonPress);
            if (sink && buttons != 0) {
                const QPoint position = pointer();
                sink->onInputMouse(position.x(), position.y(), buttons);
            }
            break;
        }
        case XI_RawMotion:
            motionPending = true;
            break;
        default:
            break;
        }
    }

    Grab* grabFor(const XKeyEvent& event)
    {
        const unsigned relevant = ShiftMask | ControlMask | altMask;
        for (Grab& grab : grabs) {
            if (grab.keycode == event.keycode && (event.state & relevant) == grab.mask)
                return &grab;
        }
        return nullptr;
    }

    void handleKeyPress(const XKeyEvent& event)
    {
        Grab* grab = grabFor(event);
        if (!grab || grab->held)
            return; // auto-repeat of a held shortcut
        grab->held = true;
        if (sink)
            sink->onInputHotkey(grab->id);
    }

    void handleKeyRelease(const XKeyEvent& event)
    {
        // Without detectable auto-repeat every repeat is a release followed by a press of the same time.
        if (!detectableRepeat && XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent next;
            XPeekEvent(display, &next);
            if (next.type == KeyPress && next.xkey.keycode == event.keycode && next.xkey.time == event.time)
                return;
        }
        for (Grab& grab : grabs) {
            if (grab.keycode == event.keycode)
                grab.held = false;
        }
    }

    void handle(XEvent& event)
    {
        switch (event.type) {
        case GenericEvent:
            if (event.xcookie.extension == xiOpcode && XGetEventData(display, &event.xcookie)) {
                handleRaw(event.xcookie.evtype, static_cast<const XIRawEvent*>(event.xcookie.data));
                XFreeEventData(display, &event.xcookie);
            }
            break;
        case KeyPress:
            flushMotion();
            handleKeyPress(event.xkey);
            break;
        case KeyRelease:
            handleKeyRelease(event.xkey);
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request != MappingPointer) {
                readKeyboardMapping();
                regrab();
            }
            break;
        default:
            break;
        }
    }

    // Replies read by our own requests can leave events in Xlib's queue that the socket no longer
    // announces; they are handled from the event loop.
    void scheduleQueued()
    {
        if (display && !broken && XEventsQueued(display, QueuedAlready) > 0)
            QMetaObject::invokeMethod(
                q, [this] { q->processPendingEvents(); }, Qt::QueuedConnection);
    }

    static void onIoErrorExit(Display*, void* data)
    {
        // Called from inside Xlib: only mark the connection, and tell the sink from the event loop.
        auto* self = static_cast<Private*>(data);
        self->broken = true;
        if (self->notifier)
            self->notifier->setEnabled(false);
        QMetaObject::invokeMethod(
            self->q,
            [self] {
                if (self->sink)
                    self->sink->onInputLost();
            },
            Qt::QueuedConnection);
    }
};

X11InputSource::X11InputSource(const QByteArray& displayName, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->displayName = displayName;
}

X11InputSource::~X11InputSource()
{
    close();
}

bool X11InputSource::open(InputError* error)
{
    if (d->display)
        return true;
    const QByteArray name = d->displayName.isEmpty() ? qgetenv("DISPLAY") : d->displayName;
    if (name.isEmpty()) {
        if (error)
            *error = {ErrorNoDisplay, QStringLiteral("No X display: DISPLAY is not set.")};
        return false;
    }
    Display* display = XOpenDisplay(name.constData());
    if (!display) {
        if (error)
            *error = {ErrorConnectionFailed,
                      QStringLiteral("Cannot connect to the X display %1.").arg(QString::fromLocal8Bit(name))};
        return false;
    }
    d->display = display;
    d->broken = false;
    adoptDisplay(display);
    XSetIOErrorExitHandler(display, &Private::onIoErrorExit, d.get());
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    d->detectableRepeat = detectable;
    d->readKeyboardMapping();

    d->notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(d->notifier, &QSocketNotifier::activated, this, &X11InputSource::onSocketActivated);
    d->scheduleQueued();
    return true;
}

bool X11InputSource::selectRawInput(InputError* error)
{
    const auto fail = [error](int code, const QString& text) {
        if (error)
            *error = {code, text};
        return false;
    };
    if (!d->display || d->broken)
        return fail(ErrorNoDisplay, QStringLiteral("No connection to an X display."));
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(d->display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return fail(ErrorNoXInput, QStringLiteral("The X server has no XInput extension."));
    // 2.1 is the first version whose raw events arrive while another client holds a grab.
    int major = 2;
    int minor = 1;
    if (XIQueryVersion(d->display, &major, &minor) != Success || major * 100 + minor < 201) {
        return fail(ErrorXInputVersion,
                    QStringLiteral("The X server offers XInput %1.%2; 2.1 or later is needed.").arg(major).arg(minor));
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    ErrorTrap trap(d->display);
    XISelectEvents(d->display, d->root(), &mask, 1);
    const int code = trap.finish();
    d->scheduleQueued();
    if (code != 0)
        return fail(ErrorSelectFailed,
                    QStringLiteral("The X server refused the raw input selection (X error %1).").arg(code));
    d->xiOpcode = opcode;
    return true;
}

void X11InputSource::close()
{
    delete d->notifier;
    d->notifier = nullptr;
    if (d->display) {
        if (!d->broken) {
            for (const Private::Grab& grab : d->grabs)
                d->ungrabKey(grab);
        }
        XCloseDisplay(d->display);
        releaseDisplay(d->display);
    }
    d->display = nullptr;
    d->grabs.clear();
    d->broken = false;
    d->xiOpcode = -1;
    d->motionPending = false;
}

bool X11InputSource::isOpen() const
{
    return d->display && !d->broken;
}

void X11InputSource::setSink(InputSink* sink)
{
    d->sink = sink;
}

InputSource::GrabResult X11InputSource::grabHotkey(int id, int modifiers, quint16 key)
{
    ungrabHotkey(id);
    if (!isOpen())
        return GrabResult::NotOpen;
    if (key == 0)
        return GrabResult::NoKey;
    Private::Grab grab;
    grab.id = id;
    grab.modifiers = modifiers;
    grab.key = key;
    if (!d->bind(grab))
        return GrabResult::UnknownKey;
    const bool granted = d->grabKey(grab);
    d->scheduleQueued();
    if (!granted)
        return GrabResult::Taken;
    d->grabs.push_back(grab);
    return GrabResult::Grabbed;
}

void X11InputSource::ungrabHotkey(int id)
{
    for (auto it = d->grabs.begin(); it != d->grabs.end();) {
        if (it->id == id) {
            if (isOpen())
                d->ungrabKey(*it);
            it = d->grabs.erase(it);
        } else {
            ++it;
        }
    }
    d->scheduleQueued();
}

quint16 X11InputSource::keyCodeForKeycode(int keycode) const
{
    return d->keyCodeFor(keycode);
}

void X11InputSource::processPendingEvents()
{
    if (!isOpen())
        return;
    do {
        while (!d->broken && XPending(d->display) > 0) {
            XEvent event;
            XNextEvent(d->display, &event);
            d->handle(event);
        }
        if (!d->broken)
            d->flushMotion();
    } while (!d->broken && XEventsQueued(d->display, QueuedAlready) > 0);
}

void X11InputSource::deliverPending()
{
    if (!isOpen() || d->broken)
        return;
    // The server answers the round trip after every event it had made before it, ours included.
    XSync(d->display, False);
    processPendingEvents();
}

void X11InputSource::onSocketActivated()
{
    processPendingEvents();
}

} // namespace platform
