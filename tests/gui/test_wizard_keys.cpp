// An arrow key held on the calibration page, through the real X server's auto-repeat: the desk
// gets one movement and one stop, however many times the server repeats the key.
#include "gui/wizard/CalibrateDesk.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"
#include "support/TestHome.h"
#include "support/recorder/PrivateDisplayMain.h"
#include "test_wizard_rig.h"

#include <QKeyEvent>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib names clash with Qt's event types.
#undef KeyPress
#undef KeyRelease

using namespace gui::wizard;
using wizardtest::DeskKind;

namespace {
using support::displayName;
using support::noDisplayReason;

// Counts the presses of one key that reach a widget, and notes the release of another key.
class KeyWatch : public QObject
{
public:
    KeyWatch(QObject* target, int key, int marker)
        : m_target(target)
        , m_key(key)
        , m_marker(marker)
    {
        qApp->installEventFilter(this);
    }
    ~KeyWatch() override { qApp->removeEventFilter(this); }

    int presses = 0;
    bool markerReleased = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application sees each event before the widget's own filters do.
        if (watched == m_target && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key)
            ++presses;
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == m_marker)
            markerReleased = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* m_target;
    int m_key;
    int m_marker;
};

} // namespace

class TestWizardKeys : public QObject
{
    Q_OBJECT

private:
    Display* m_injector = nullptr;

private slots:
    void initTestCase()
    {
        if (!noDisplayReason().isEmpty())
            QSKIP(qPrintable(noDisplayReason()));
        m_injector = XOpenDisplay(displayName().constData());
        QVERIFY(m_injector);
        int event = 0, error = 0, major = 0, minor = 0;
        QVERIFY(XTestQueryExtension(m_injector, &event, &error, &major, &minor));
        // A short repeat delay and a fast rate, so a held key repeats many times within the test.
        QVERIFY(XkbSetAutoRepeatRate(m_injector, XkbUseCoreKbd, 100, 20));
        XSync(m_injector, False);
    }

    void cleanupTestCase()
    {
        if (m_injector)
            XCloseDisplay(m_injector);
    }

    void heldArrowKeyMovesTheDeskInOneGo_data()
    {
        QTest::addColumn<int>("keysym");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("move"); // the report the desk gets while the key is held
        QTest::newRow("up") << int(XK_Up) << int(Qt::Key_Up) << "05 00 80";
        QTest::newRow("down") << int(XK_Down) << int(Qt::Key_Down) << "05 FF 7F";
    }
    void heldArrowKeyMovesTheDeskInOneGo()
    {
        QFETCH(int, keysym);
        QFETCH(int, key);
        QFETCH(QString, move);
        wizardtest::Rig rig(DeskKind::Linak, 7000);
        CalibrateDesk wizard;
        wizard.show();
        wizard.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wizard, 30000));
        wizard.next();
        auto* other =
            wizardtest::page<configuration::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        other->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 30000);

        KeyWatch watch(other, key, Qt::Key_Shift);
        rig.cable->clearLog();
        const KeyCode code = XKeysymToKeycode(m_injector, KeySym(keysym));
        XTestFakeKeyEvent(m_injector, code, True, CurrentTime);
        XFlush(m_injector);
        // The server repeats the held key several times.
        QTRY_VERIFY_WITH_TIMEOUT(watch.presses >= 30, 30000);
        XTestFakeKeyEvent(m_injector, code, False, CurrentTime);
        // A tap of another key after the release marks that everything before it has arrived.
        const KeyCode shift = XKeysymToKeycode(m_injector, XK_Shift_L);
        XTestFakeKeyEvent(m_injector, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_injector, shift, False, CurrentTime);
        XFlush(m_injector);
        QTRY_VERIFY_WITH_TIMEOUT(watch.markerReleased, 30000);

        const QStringList sets = rig.cable->sets();
        QVERIFY(!sets.isEmpty());
        // Moves, then the one stop of the release as the last report.
        QCOMPARE(sets.last(), QStringLiteral("05 01 80"));
        QCOMPARE(sets.count(QStringLiteral("05 01 80")), 1);
        QCOMPARE(sets.count(move), sets.size() - 1);
        // Nothing moves the desk after the release.
        const int sent = sets.size();
        QTest::qWait(100);
        QCOMPARE(rig.cable->sets().size(), sent);
    }
};

int main(int argc, char** argv)
{
    return support::runOnPrivateDisplay<TestWizardKeys>(argc, argv);
}

#include "test_wizard_keys.moc"
