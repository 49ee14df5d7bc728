// Space held in the adjust-workstation dialog through a private X server's own auto-repeat: the
// simulated desk gets moves and one stop at the release, however the repeats reach the dialog.
#include "desk/driver/Linak.h"
#include "gui/dialog/Taking.h"
#include "support/BusyLoad.h"
#include "support/TestHome.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/recorder/PrivateDisplayMain.h"
#include "test_dialog_rig.h"

#include <QKeyEvent>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib names clash with Qt's event types.
#undef KeyPress
#undef KeyRelease

using gui::dialog::Taking;
using namespace state::postura;

namespace {
using support::displayName;
using support::noDisplayReason;

constexpr int kSitting = 7000;
constexpr int kStanding = 11000;
const QString kCablePath = QStringLiteral("/dev/hidraw3");
const QString kStop = QStringLiteral("05 01 80");

// Counts the Space presses and releases that reach the dialog, flagged as repeats or not, and
// notes the release of a marker key.
class KeyWatch : public QObject
{
public:
    explicit KeyWatch(QObject* target)
        : m_target(target)
    {
        qApp->installEventFilter(this);
    }
    ~KeyWatch() override { qApp->removeEventFilter(this); }

    int presses = 0;
    int unflaggedReleases = 0;
    bool markerReleased = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application sees each event before the dialog does.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (watched == m_target && key->key() == Qt::Key_Space) {
                if (event->type() == QEvent::KeyPress)
                    ++presses;
                else if (!key->isAutoRepeat())
                    ++unflaggedReleases;
            }
            if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Shift)
                markerReleased = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_target;
};

} // namespace

class TestDialogTakingKeys : public QObject
{
    Q_OBJECT

private:
    Display* m_injector = nullptr;

    // A key event the X server delivers to the window as it is, without touching its key state:
    // the server still holds Space while the dialog sees it released.
    void sendSynthetic(Window window, int type, KeyCode code)
    {
        XKeyEvent key{};
        key.type = type;
        key.display = m_injector;
        key.window = window;
        key.root = DefaultRootWindow(m_injector);
        key.time = CurrentTime;
        key.same_screen = True;
        key.keycode = code;
        XSendEvent(m_injector, window, True, type == 2 ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&key));
        XFlush(m_injector);
    }

private slots:
    void initTestCase()
    {
        if (!noDisplayReason().isEmpty())
            QSKIP(qPrintable(noDisplayReason()));
        dialogtest::installation();
        m_injector = XOpenDisplay(displayName().constData());
        QVERIFY(m_injector);
        int event = 0, error = 0, major = 0, minor = 0;
        QVERIFY(XTestQueryExtension(m_injector, &event, &error, &major, &minor));
        // Auto-repeat on, with a short delay and a fast rate: a held key repeats many times.
        XAutoRepeatOn(m_injector);
        QVERIFY(XkbSetAutoRepeatRate(m_injector, XkbUseCoreKbd, 100, 20));
        XSync(m_injector, False);
    }

    void cleanupTestCase()
    {
        if (m_injector)
            XCloseDisplay(m_injector);
    }

    void heldSpaceMovesTheDeskInOneGo_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("unflagged");
        QTest::newRow("server's repeats") << false << false;
        QTest::newRow("server's repeats, loaded machine") << true << false;
        QTest::newRow("repeats that come unflagged") << false << true;
        QTest::newRow("repeats that come unflagged, loaded machine") << true << true;
    }
    void heldSpaceMovesTheDeskInOneGo()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, unflagged);

        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(0);
        settings.setTakingHelpDisplay(false);
        dialogtest::storeSettings(settings);

        dialogtest::Host host;
        desk::Controller_& desk = host.desk();
        desk.setConnectionSignalDelay(0);
        auto bus = std::make_shared<support::desk::SimulatedHidBus>();
        auto cable = std::make_shared<support::desk::SimulatedCable>();
        cable->setHeight(kSitting);
        // Slow enough that the desk is still on its way when the key is let go.
        cable->setSpeed(100);
        bus->addCable(kCablePath, cable);
        auto linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
        linak->setRetryPause(0);
        desk.setSittingPosition(kSitting);
        desk.setStandingPosition(kStanding);
        desk.addDriver(linak->type(), linak);
        desk.setDriver(linak, kCablePath);
        linak->onTimerQueryTimeout();
        host.machineRig.switchTo({STATE_SITTING});
        host.machine().takeNow();
        QCOMPARE(host.machine().currentState(), ushort(STATE_TAKING));

        Taking dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.hasFocus(), 30000);
        QVERIFY(dialog.isDirectionUp());

        // A few busy processes only: the machine is shared.
        const support::BusyLoad load(loaded ? 2 : 0);
        KeyWatch watch(&dialog);
        cable->clearLog();
        const KeyCode space = XKeysymToKeycode(m_injector, XK_space);
        XTestFakeKeyEvent(m_injector, space, True, CurrentTime);
        XFlush(m_injector);
        QTRY_VERIFY_WITH_TIMEOUT(watch.presses >= 10, 30000);
        if (unflagged) {
            // Each release alone, and its press only once the dialog has had it: Qt cannot pair them.
            const Window window = Window(dialog.winId());
            for (int repeat = 0; repeat < 5; ++repeat) {
                const int released = watch.unflaggedReleases;
                sendSynthetic(window, 3, space);
                QTRY_VERIFY_WITH_TIMEOUT(watch.unflaggedReleases > released, 30000);
                const int pressed = watch.presses;
                sendSynthetic(window, 2, space);
                QTRY_VERIFY_WITH_TIMEOUT(watch.presses > pressed, 30000);
            }
        }
        QVERIFY(dialog.isKeyHeld());
        XTestFakeKeyEvent(m_injector, space, False, CurrentTime);
        // A tap of another key after the release marks that everything before it has arrived.
        const KeyCode shift = XKeysymToKeycode(m_injector, XK_Shift_L);
        XTestFakeKeyEvent(m_injector, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_injector, shift, False, CurrentTime);
        XFlush(m_injector);
        QTRY_VERIFY_WITH_TIMEOUT(watch.markerReleased, 30000);
        QVERIFY(!dialog.isKeyHeld());

        // From the first move on: a desk that stays quiet gets a stop of the driver's own before.
        QStringList sets = cable->sets();
        const int seen = sets.size();
        while (!sets.isEmpty() && sets.first() == kStop)
            sets.removeFirst();
        QVERIFY2(sets.size() >= 2, qPrintable(sets.join(QLatin1String(", "))));
        // Moves towards the standing height, then the one stop of the release as the last report.
        QVERIFY2(sets.count(kStop) == 1, qPrintable(sets.join(QLatin1String(", "))));
        QCOMPARE(sets.last(), kStop);
        const QStringList moves = sets.mid(0, sets.size() - 1);
        QCOMPARE(moves.count(moves.first()), moves.size());
        // Nothing moves the desk after the release (the driver's own stop for a desk gone quiet
        // may follow).
        QTest::qWait(500);
        const QStringList after = cable->sets().mid(seen);
        QCOMPARE(after.count(kStop), after.size());
        desk.setDriver(nullptr, QString());
    }
};

int main(int argc, char** argv)
{
    return support::runOnPrivateDisplay<TestDialogTakingKeys>(argc, argv);
}

#include "test_dialog_taking_keys.moc"
