#include "platform/input/InputSource.h"
#include "recorder/Listener.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/recorder/FakeInputSource.h"
#include "support/recorder/GermanModifierWords.h"

using platform::InputSource;
using recorder::Listener_;
using support::FakeInputSource;

Q_DECLARE_METATYPE(FakeInputSource::Grab)

namespace {

// Writes down what reaches it, in order, through the string-form connections receivers use.
class Receiver : public QObject
{
    Q_OBJECT

public:
    QStringList seen;
    recorder::EventKeyboardPtr lastKey;

    explicit Receiver(Listener_& listener)
    {
        listener.connectToComputerUse(this, SLOT(onListenerComputerUse()));
        listener.connectToMouseUse(this, SLOT(onListenerMouseUse(recorder::EventMousePtr)));
        listener.connectToKeyboardUse(this, SLOT(onListenerKeyboardUse(recorder::EventKeyboardPtr)));
        listener.connectToHotkey(this, SLOT(onListenerHotkey()));
    }

public slots:
    void onListenerComputerUse() { seen << QStringLiteral("computer"); }
    void onListenerMouseUse(const recorder::EventMousePtr& event)
    {
        seen << QStringLiteral("mouse %1,%2 %3").arg(event->x()).arg(event->y()).arg(event->buttons());
    }
    void onListenerKeyboardUse(const recorder::EventKeyboardPtr& event)
    {
        lastKey = event;
        seen << QStringLiteral("key %1 %2").arg(event->key()).arg(event->down());
    }
    void onListenerHotkey() { seen << QStringLiteral("hotkey"); }
};

// A listener on a fake source, started, with a receiver.
struct Fixture
{
    FakeInputSource* source;
    Listener_ listener;
    Receiver receiver;

    explicit Fixture(bool start = true)
        : Fixture(std::make_unique<FakeInputSource>(), start)
    {
    }

private:
    Fixture(std::unique_ptr<FakeInputSource> fake, bool start)
        : source(fake.get())
        , listener(std::move(fake))
        , receiver(listener)
    {
        if (start)
            listener.start();
    }
};

} // namespace

class TestListener : public QObject
{
    Q_OBJECT

private slots:
    void keyPressAndRelease()
    {
        Fixture f;
        f.source->key(65, true);
        f.source->key(65, false);
        f.source->key(65, true); // auto-repeat arrives as further presses
        f.source->key(0, true);  // a key without a code still counts as activity
        QCOMPARE(f.receiver.seen, QStringList({"computer", "key 65 1", "computer", "key 65 0", "computer", "key 65 1",
                                               "computer", "key 0 1"}));
    }

    void eventCarriesTheLocalTime()
    {
        support::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30)));
        Fixture f;
        f.source->key(13, true);
        QVERIFY(f.receiver.lastKey);
        QCOMPARE(f.receiver.lastKey->type(), recorder::EventType::Keyboard);
        QCOMPARE(f.receiver.lastKey->time(), QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30)));
    }

    // Each row: the events in order, written "x,y" or "x,y,buttons", and which of them got through.
    void mouseFilter_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("first movement is compared with -10,-10")
            << QStringList{"0,0"} << QStringList{"computer", "mouse 0,0 0"};
        QTest::newRow("jitter within 1 of the kept position is dropped")
            << QStringList{"0,0", "1,0", "3,0", "2,1", "0,0"}
            << QStringList{"computer", "mouse 0,0 0", "computer", "mouse 3,0 0", "computer", "mouse 0,0 0"};
        QTest::newRow("a dropped movement is no reference")
            << QStringList{"10,10", "11,11", "12,12"}
            << QStringList{"computer", "mouse 10,10 0", "computer", "mouse 12,12 0"};
        QTest::newRow("buttons and wheel are always kept")
            << QStringList{"5,5", "5,5,1", "5,5,2", "6,5,1024"}
            << QStringList{"computer", "mouse 5,5 0", "computer", "mouse 5,5 1",
                           "computer", "mouse 5,5 2", "computer", "mouse 6,5 1024"};
        QTest::newRow("a click becomes the reference")
            << QStringList{"0,0", "40,40,1", "41,40", "43,40"}
            << QStringList{"computer", "mouse 0,0 0", "computer", "mouse 40,40 1", "computer", "mouse 43,40 0"};
    }
    void mouseFilter()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, seen);
        Fixture f;
        for (const QString& event : events) {
            const QStringList values = event.split(QLatin1Char(','));
            f.source->mouse(values.at(0).toInt(), values.at(1).toInt(), values.value(2).toInt());
        }
        QCOMPARE(f.receiver.seen, seen);
    }

    // A listener of its own starts with a fresh reference position.
    void filterStateIsPerListener()
    {
        {
            Fixture f;
            f.source->mouse(0, 0);
        }
        Fixture f;
        f.source->mouse(0, 0);
        QCOMPARE(f.receiver.seen, QStringList({"computer", "mouse 0,0 0"}));
    }

    void filterChain()
    {
        Fixture f;
        int keyboardCalls = 0;
        f.listener.addFilter(
            {quint16(recorder::EventType::Keyboard), [&keyboardCalls](const recorder::EventPtr& event) {
                 ++keyboardCalls;
                 return static_cast<const recorder::EventKeyboard&>(*event).key() != 27;
             }});
        f.source->key(27, true);
        f.source->key(32, true);
        f.source->mouse(100, 100);
        QCOMPARE(f.receiver.seen, QStringList({"computer", "key 32 1", "computer", "mouse 100,100 0"}));
        QCOMPARE(keyboardCalls, 2); // a keyboard filter does not see mouse events

        // The hid mask (3) covers neither mouse (1) nor keyboard (2) events.
        f.listener.addFilter({quint16(recorder::EventType::Hid), [](const recorder::EventPtr&) { return false; }});
        f.receiver.seen.clear();
        f.source->key(32, false);
        QCOMPARE(f.receiver.seen, QStringList({"computer", "key 32 0"}));
    }

    void hotkeyIds()
    {
        Fixture f;
        f.source->hotkey(2);
        QVERIFY(f.receiver.seen.isEmpty());
        f.source->hotkey(1);
        QCOMPARE(f.receiver.seen, QStringList({"hotkey"}));
    }

    void startAndStop()
    {
        Fixture f;
        QVERIFY(f.listener.isStarted());
        QVERIFY(f.source->rawInputSelected());
        QCOMPARE(f.source->sink(), static_cast<platform::InputSink*>(&f.listener));
        f.listener.setHotkey(QStringLiteral("F8"));
        QCOMPARE(f.source->heldGrabs().size(), 1);
        f.listener.stop();
        QVERIFY(!f.listener.isStarted());
        QVERIFY(!f.source->isOpen());
        QCOMPARE(f.source->sink(), nullptr);
        // The shortcut is given back with the rest.
        QVERIFY(f.source->heldGrabs().isEmpty());
        f.source->key(65, true);
        f.source->hotkey(1);
        QVERIFY(f.receiver.seen.isEmpty());

        // Started again, input arrives again.
        f.listener.start();
        QVERIFY(f.listener.isStarted() && f.source->isOpen());
        f.source->key(65, true);
        QVERIFY(!f.receiver.seen.isEmpty());
    }

    void noDisplay()
    {
        support::LogCapture log;
        Fixture f(false);
        f.source->failOpen(InputSource::ErrorNoDisplay, QStringLiteral("No X display: DISPLAY is not set."));
        f.listener.start();
        QVERIFY(!f.listener.isStarted());
        QVERIFY(log.contains("recorder.Listener: Error registering message window. Error code 1."));
        QVERIFY(log.contains("recorder.Listener: No X display: DISPLAY is not set."));
        QVERIFY(!f.source->rawInputSelected());
        // Everything else still works, without a shortcut.
        f.listener.setHotkey(QStringLiteral("F8"));
        QVERIFY(f.source->grabRequests().isEmpty());
        f.listener.stop();
        QVERIFY(!log.contains("recorder.Listener: Removing message window."));
    }

    void noRawInput()
    {
        support::LogCapture log;
        Fixture f(false);
        f.source->failRawInput(InputSource::ErrorNoXInput, QStringLiteral("The X server has no XInput extension."));
        f.listener.start();
        QVERIFY(log.contains("recorder.Listener: Error registering RawInput devices. Error code 3."));
        QVERIFY(log.contains("recorder.Listener: The X server has no XInput extension."));
        QVERIFY(log.contains("recorder.Listener: Leaving start."));
        // The shortcut does not need raw input.
        QVERIFY(f.listener.isStarted());
        f.listener.setHotkey(QStringLiteral("F8"));
        QCOMPARE(f.source->heldGrabs().size(), 1);
        f.source->hotkey(1);
        QCOMPARE(f.receiver.seen, QStringList({"hotkey"}));
    }

    void limitationIsLogged()
    {
        support::LogCapture log;
        Fixture f(false);
        f.source->setLimitation(QStringLiteral("Only X11 programs are seen."));
        f.listener.start();
        QVERIFY(log.contains("recorder.Listener: Only X11 programs are seen."));
    }

    // The desktop's own activity report counts as computer use, with no typed event for dialogs;
    // what the source notes about the desktop is logged as it stands.
    void desktopActivity_data()
    {
        QTest::addColumn<int>("reports");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("one report") << 1 << QStringList{"computer"};
        QTest::newRow("three reports") << 3 << QStringList{"computer", "computer", "computer"};
    }

    void desktopActivity()
    {
        QFETCH(int, reports);
        QFETCH(QStringList, seen);
        support::LogCapture log;
        Fixture f;
        for (int i = 0; i < reports; ++i)
            f.source->activity();
        QCOMPARE(f.receiver.seen, seen);
        f.source->note(QStringLiteral("The desktop's idle monitor went away."));
        QVERIFY(log.contains("recorder.Listener: The desktop's idle monitor went away."));
    }

    void connectionLost()
    {
        support::LogCapture log;
        Fixture f;
        f.source->lose();
        QVERIFY(!f.listener.isStarted());
        QVERIFY(
            log.contains("recorder.Listener: Lost the connection to the display: no further activity is recorded."));
        f.listener.start(); // a new attempt is possible
        QVERIFY(f.listener.isStarted());
    }

    void setHotkey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::newRow("F8") << "F8" << 0 << 119;
        QTest::newRow("Ctrl+F8") << "Ctrl+F8" << int(InputSource::ModifierControl) << 119;
        QTest::newRow("ctrl+alt+p") << "ctrl+alt+p" << int(InputSource::ModifierControl | InputSource::ModifierAlt)
                                    << 80;
        QTest::newRow("Shift+F1") << "Shift+F1" << int(InputSource::ModifierShift) << 112;
        QTest::newRow("Ctrl+Win") << "Ctrl+Win" << int(InputSource::ModifierControl) << 91;
        QTest::newRow("grave accent key") << "` key" << 0 << 192;
        QTest::newRow("Ctrl+Alt has no key")
            << "Ctrl+Alt" << int(InputSource::ModifierControl | InputSource::ModifierAlt) << 0;
    }
    void setHotkey()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        Fixture f;
        f.listener.setHotkey(text);
        const QVector<FakeInputSource::Grab> expected = {{Listener_::HotkeyId, modifiers, quint16(key)}};
        QCOMPARE(f.source->grabRequests(), expected);
    }

    void hotkeyResultsAreLogged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("line");
        QTest::newRow("registered") << "F8" << int(InputSource::GrabResult::Grabbed)
                                    << "recorder.Listener: Keyboard shortcut registered.";
        QTest::newRow("modifiers only") << "Ctrl+Alt" << int(InputSource::GrabResult::Grabbed)
                                        << "recorder.Listener: Keyboard shortcut not registered: it has no key "
                                           "besides its modifiers.";
        QTest::newRow("held by another program")
            << "Ctrl+F9" << int(InputSource::GrabResult::Taken)
            << "recorder.Listener: Keyboard shortcut not registered: another program holds it.";
        QTest::newRow("missing key") << "Ctrl+F9" << int(InputSource::GrabResult::UnknownKey)
                                     << "recorder.Listener: Keyboard shortcut not registered: its key is not on this "
                                        "keyboard.";
    }
    void hotkeyResultsAreLogged()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, line);
        Fixture f;
        support::LogCapture log;
        f.source->setGrabResult(InputSource::GrabResult(result));
        f.listener.setHotkey(text);
        QVERIFY2(log.contains(line), qPrintable(log.messages().join(QLatin1Char('\n'))));
    }

    void hotkeyIsReplacedAndSwitchedOff()
    {
        Fixture f;
        f.listener.setHotkey(QStringLiteral("F8"));
        f.listener.setHotkey(QStringLiteral("F9"));
        QCOMPARE(f.source->heldGrabs(), QVector<FakeInputSource::Grab>({{1, 0, 120}}));
        f.listener.setHotkey(QString());
        QVERIFY(f.source->heldGrabs().isEmpty());
        f.listener.setHotkey(QStringLiteral("F8"));
        f.listener.setHotkey(QStringLiteral("A")); // invalid: off as well
        QVERIFY(f.source->heldGrabs().isEmpty());
        QCOMPARE(f.source->grabRequests().size(), 3);
        f.listener.setHotkey(QStringLiteral("F8"));
        f.listener.stop();
        QVERIFY(f.source->heldGrabs().isEmpty());
    }

    void translatedInterfaceKeepsModifierShortcuts()
    {
        support::GermanModifierWords translator;
        QCoreApplication::installTranslator(&translator);
        Fixture f;
        f.listener.setHotkey(QStringLiteral("Ctrl+F8"));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(f.source->heldGrabs(), QVector<FakeInputSource::Grab>({{1, InputSource::ModifierControl, 119}}));
    }

    // Typed keys and the shortcut's keys stay out of the log at every level.
    void keysAreNeverLogged()
    {
        support::LogCapture log;
        Fixture f;
        f.listener.setHotkey(QStringLiteral("Ctrl+F8"));
        f.source->key(81, true);
        f.source->key(81, false);
        f.source->hotkey(1);
        f.listener.stop();
        const QString all = log.messages().join(QLatin1Char('\n'));
        QVERIFY(!all.isEmpty());
        for (const char* secret : {"81", "119", "F8", "f8", "ctrl", "Ctrl"})
            QVERIFY2(!all.contains(QLatin1String(secret)), secret);
    }
};

POSTURA_TEST_CORE_MAIN(TestListener)
#include "test_listener.moc"
