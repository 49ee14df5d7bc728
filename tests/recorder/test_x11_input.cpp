#include "platform/input/X11InputSource.h"
#include "platform/input/X11KeySyms.h"
#include "recorder/KeyNames.h"
#include "recorder/Listener.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"

#include <QSignalSpy>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using recorder::Listener_;

namespace {

// Waits long enough for real input to travel through the X server.
constexpr int kDeliveryTimeout = 5000;

} // namespace

// Keys and pointer moved with XTest on a private Xvfb reach the listener through its own
// X connection; the shortcut is a real passive grab.
class TestX11Input : public QObject
{
    Q_OBJECT

private:
    support::PrivateDisplay m_server;
    Display* m_injector = nullptr;
    platform::X11InputSource* m_source = nullptr;
    std::unique_ptr<Listener_> m_listener;

    KeyCode keycode(KeySym keysym) const { return XKeysymToKeycode(m_injector, keysym); }

    void press(KeySym keysym) { XTestFakeKeyEvent(m_injector, keycode(keysym), True, CurrentTime); }
    void release(KeySym keysym) { XTestFakeKeyEvent(m_injector, keycode(keysym), False, CurrentTime); }
    void tap(KeySym keysym)
    {
        press(keysym);
        release(keysym);
    }

    // A pointer move to a fresh place is the marker that everything injected before it has arrived.
    void waitForDelivery()
    {
        static int step = 0;
        step = (step + 1) % 100;
        const int x = 600 + step * 3;
        QSignalSpy mouse(m_listener.get(), &Listener_::mouseUse);
        XTestFakeMotionEvent(m_injector, 0, x, 700, CurrentTime);
        XSync(m_injector, False);
        QTRY_VERIFY_WITH_TIMEOUT(!mouse.isEmpty() && mouse.last().at(0).value<recorder::EventMousePtr>()->x() == x,
                                 kDeliveryTimeout);
    }

    bool numLockOn() const
    {
        unsigned state = 0;
        XkbGetIndicatorState(m_injector, XkbUseCoreKbd, &state);
        return state & 2u; // the second indicator is NumLock on the standard keyboard
    }

    void setNumLock(bool on)
    {
        if (numLockOn() != on)
            tap(XK_Num_Lock);
        XSync(m_injector, False);
        QTRY_COMPARE_WITH_TIMEOUT(numLockOn(), on, kDeliveryTimeout);
    }

private slots:
    void initTestCase()
    {
        QString reason;
        if (!m_server.start(&reason))
            QSKIP(qPrintable(reason));
        m_injector = XOpenDisplay(m_server.name().constData());
        QVERIFY(m_injector);
        int event = 0, error = 0, major = 0, minor = 0;
        QVERIFY(XTestQueryExtension(m_injector, &event, &error, &major, &minor));
        // A short repeat delay, so a held key repeats within the test.
        QVERIFY(XkbSetAutoRepeatRate(m_injector, XkbUseCoreKbd, 50, 20));
        XSync(m_injector, False);
    }

    void init()
    {
        auto source = std::make_unique<platform::X11InputSource>(m_server.name());
        m_source = source.get();
        m_listener = std::make_unique<Listener_>(std::move(source));
        m_listener->start();
        QVERIFY(m_listener->isStarted());
    }

    void cleanup()
    {
        m_listener.reset();
        m_source = nullptr;
    }

    void cleanupTestCase()
    {
        if (m_injector)
            XCloseDisplay(m_injector);
        m_server.stop();
    }

    // Every row of the key-name table is on the standard keyboard and reads back as its code.
    void keyTable()
    {
        for (const recorder::KeyName& row : recorder::keyNames) {
            const KeyCode code = keycode(platform::keysymForKeyCode(row.key));
            QVERIFY2(code != 0, row.name);
            QVERIFY2(m_source->keyCodeForKeycode(code) == row.key, row.name);
        }
        // Keypad keys count by their NumLock meaning, and the letters by their unshifted one.
        QCOMPARE(m_source->keyCodeForKeycode(keycode(XK_KP_Insert)), quint16(96));
        QCOMPARE(m_source->keyCodeForKeycode(keycode(XK_KP_Delete)), quint16(110));
        QCOMPARE(m_source->keyCodeForKeycode(keycode(XK_A)), quint16(65));
    }

    void typedKeys_data()
    {
        QTest::addColumn<int>("keysym");
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(XK_a) << 65;
        QTest::newRow("digit") << int(XK_5) << 53;
        QTest::newRow("F8") << int(XK_F8) << 119;
        QTest::newRow("keypad 7") << int(XK_KP_Home) << 103;
        QTest::newRow("grave accent") << int(XK_grave) << 192;
        QTest::newRow("left Win") << int(XK_Super_L) << 91;
    }
    void typedKeys()
    {
        QFETCH(int, keysym);
        QFETCH(int, key);
        QSignalSpy computer(m_listener.get(), &Listener_::computerUse);
        QSignalSpy keyboard(m_listener.get(), &Listener_::keyboardUse);
        waitForDelivery();
        computer.clear();
        tap(KeySym(keysym));
        waitForDelivery();
        QCOMPARE(keyboard.size(), 2);
        const auto down = keyboard.at(0).at(0).value<recorder::EventKeyboardPtr>();
        const auto up = keyboard.at(1).at(0).value<recorder::EventKeyboardPtr>();
        QCOMPARE(int(down->key()), key);
        QCOMPARE(int(down->down()), 1);
        QCOMPARE(int(up->key()), key);
        QCOMPARE(int(up->down()), 0);
        QCOMPARE(computer.size(), 3); // both keys and the marker move
    }

    void pointer()
    {
        QSignalSpy mouse(m_listener.get(), &Listener_::mouseUse);
        QSignalSpy computer(m_listener.get(), &Listener_::computerUse);
        XTestFakeMotionEvent(m_injector, 0, 100, 200, CurrentTime);
        XTestFakeButtonEvent(m_injector, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_injector, 1, False, CurrentTime);
        XTestFakeButtonEvent(m_injector, 4, True, CurrentTime);
        XTestFakeButtonEvent(m_injector, 4, False, CurrentTime);
        XSync(m_injector, False);
        QTRY_COMPARE_WITH_TIMEOUT(mouse.size(), 4, kDeliveryTimeout);
        QStringList seen;
        for (const QList<QVariant>& arguments : mouse) {
            const auto event = arguments.at(0).value<recorder::EventMousePtr>();
            seen << QStringLiteral("%1,%2 %3").arg(event->x()).arg(event->y()).arg(event->buttons());
        }
        QCOMPARE(seen, QStringList({"100,200 0", "100,200 1", "100,200 2", "100,200 1024"}));
        QCOMPARE(computer.size(), 4);
    }

    void hotkey_data()
    {
        QTest::addColumn<bool>("numLock");
        QTest::newRow("NumLock off") << false;
        QTest::newRow("NumLock on") << true;
    }
    void hotkey()
    {
        QFETCH(bool, numLock);
        setNumLock(numLock);
        QSignalSpy hotkey(m_listener.get(), &Listener_::hotkey);
        m_listener->setHotkey(QStringLiteral("Ctrl+F8"));

        tap(XK_F8); // without Ctrl it is an ordinary key
        waitForDelivery();
        QCOMPARE(hotkey.size(), 0);

        // Held long enough for several of the server's auto-repeats, which run on its own clock
        // (raw events carry no repeats, so there is nothing to wait for instead).
        press(XK_Control_L);
        press(XK_F8);
        XSync(m_injector, False);
        QTest::qWait(300);
        release(XK_F8);
        release(XK_Control_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 1);

        press(XK_Control_L);
        tap(XK_F8);
        release(XK_Control_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 2);

        m_listener->setHotkey(QString());
        press(XK_Control_L);
        tap(XK_F8);
        release(XK_Control_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 2);
        setNumLock(false);
    }

    void hotkeyHeldByAnotherProgram()
    {
        support::LogCapture log;
        const Window root = DefaultRootWindow(m_injector);
        XGrabKey(m_injector, keycode(XK_F9), ControlMask, root, False, GrabModeAsync, GrabModeAsync);
        XSync(m_injector, False);

        m_listener->setHotkey(QStringLiteral("Ctrl+F9"));
        QVERIFY(log.contains("recorder.Listener: Keyboard shortcut not registered: another program holds it."));

        // The listener runs on, and another shortcut works.
        QSignalSpy hotkey(m_listener.get(), &Listener_::hotkey);
        m_listener->setHotkey(QStringLiteral("Shift+F10"));
        QVERIFY(log.contains("recorder.Listener: Keyboard shortcut registered."));
        press(XK_Shift_L);
        tap(XK_F10);
        release(XK_Shift_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 1);

        // Our partial grab was given back: the other program's grab is untouched and ours is gone.
        XUngrabKey(m_injector, keycode(XK_F9), ControlMask, root);
        XSync(m_injector, False);
        press(XK_Control_L);
        tap(XK_F9);
        release(XK_Control_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 1);
    }

    void modifiersOnlyAreNotGrabbed()
    {
        support::LogCapture log;
        QSignalSpy hotkey(m_listener.get(), &Listener_::hotkey);
        m_listener->setHotkey(QStringLiteral("Ctrl+Alt"));
        QVERIFY(
            log.contains("recorder.Listener: Keyboard shortcut not registered: it has no key besides its modifiers."));
        press(XK_Control_L);
        press(XK_Alt_L);
        tap(XK_q);
        release(XK_Alt_L);
        release(XK_Control_L);
        waitForDelivery();
        QCOMPARE(hotkey.size(), 0);
    }

    void afterStopNothingArrives()
    {
        QSignalSpy computer(m_listener.get(), &Listener_::computerUse);
        m_listener->stop();
        tap(XK_a);
        XTestFakeMotionEvent(m_injector, 0, 10, 10, CurrentTime);
        XSync(m_injector, False);
        QCoreApplication::processEvents();
        QCOMPARE(computer.size(), 0);
    }

    void noServer()
    {
        support::LogCapture log;
        Listener_ listener(std::make_unique<platform::X11InputSource>(QByteArrayLiteral(":4095")));
        listener.start();
        QVERIFY(!listener.isStarted());
        QVERIFY(log.contains("recorder.Listener: Error registering message window. Error code 2."));
        QVERIFY(log.contains("recorder.Listener: Cannot connect to the X display :4095."));
    }

    void noDisplayVariable()
    {
        const QByteArray display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        support::LogCapture log;
        {
            Listener_ listener(std::make_unique<platform::X11InputSource>());
            listener.start();
            QVERIFY(!listener.isStarted());
        }
        if (!display.isEmpty())
            qputenv("DISPLAY", display);
        QVERIFY(log.contains("recorder.Listener: Error registering message window. Error code 1."));
        QVERIFY(log.contains("recorder.Listener: No X display: DISPLAY is not set."));
    }

    // The X server going away must not end the program.
    void serverGoesAway()
    {
        support::PrivateDisplay server;
        QVERIFY(server.start());
        support::LogCapture log;
        Listener_ listener(std::make_unique<platform::X11InputSource>(server.name()));
        listener.start();
        QVERIFY(listener.isStarted());
        listener.setHotkey(QStringLiteral("F8"));
        server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!listener.isStarted(), kDeliveryTimeout);
        QVERIFY(
            log.contains("recorder.Listener: Lost the connection to the display: no further activity is recorded."));
        listener.setHotkey(QStringLiteral("F9"));
    }
};

POSTURA_TEST_CORE_MAIN(TestX11Input)
#include "test_x11_input.moc"
