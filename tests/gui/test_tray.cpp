/*
 * Tests that the tray icon turns a single Trigger activation into clicked() only after its
 * click-check timeout, emits doubleClicked() at once while dropping the pending click, and ignores
 * other activation reasons. Most tests emit activated() by hand and call onTimeoutClickCheck()
 * directly instead of waiting, so the result of each step can be checked in order.
 */
#include "gui/SystemTrayIcon.h"
#include "support/TestMain.h"

using gui::widget::SystemTrayIcon;

class TestTray : public QObject
{
    Q_OBJECT

public:
    // Counters raised by the two slots below; init() resets them because Qt Test calls it before
    // each test function.
    int m_clicks = 0;
    int m_doubleClicks = 0;

public slots:
    void onTrayClicked() { ++m_clicks; }
    void onTrayDoubleClicked() { ++m_doubleClicks; }

private slots:
    void init()
    {
        m_clicks = 0;
        m_doubleClicks = 0;
    }

    void oneClickIsReportedByTheCheck()
    {
        SystemTrayIcon tray(nullptr);
        QSignalSpy clicked(&tray, SIGNAL(clicked()));
        // A Trigger alone only arms the check, so clicked() has not fired yet.
        emit tray.activated(QSystemTrayIcon::Trigger);
        QCOMPARE(clicked.count(), 0);
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 1);
        // The first check uses up the pending click, so a second check emits nothing more.
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 1);
    }

    void clickCheckRunsAfterTheClickTime()
    {
        SystemTrayIcon tray(nullptr);
        QSignalSpy clicked(&tray, SIGNAL(clicked()));
        QElapsedTimer timer;
        timer.start();
        emit tray.activated(QSystemTrayIcon::Trigger);
        // Here the real timer fires: wait() runs the event loop for up to 2 s until clicked()
        // arrives.
        QVERIFY(clicked.wait(2000));
        // The 5 ms of slack lets the timer fire slightly early.
        QVERIFY(timer.elapsed() >= SystemTrayIcon::kClickCheckMs - 5);
        QCOMPARE(clicked.count(), 1);
    }

    void doubleClickCancelsThePendingClick()
    {
        SystemTrayIcon tray(nullptr);
        QSignalSpy clicked(&tray, SIGNAL(clicked()));
        QSignalSpy doubleClicked(&tray, SIGNAL(doubleClicked()));
        emit tray.activated(QSystemTrayIcon::Trigger);
        // doubleClicked() comes at once, and the later check finds no click left pending.
        emit tray.activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(doubleClicked.count(), 1);
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(doubleClicked.count(), 1);
    }

    void otherActivationsReportNothing_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("context menu") << int(QSystemTrayIcon::Context);
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick);
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown);
    }

    void otherActivationsReportNothing()
    {
        QFETCH(int, reason);
        SystemTrayIcon tray(nullptr);
        QSignalSpy clicked(&tray, SIGNAL(clicked()));
        QSignalSpy doubleClicked(&tray, SIGNAL(doubleClicked()));
        // Each reason from the data rows goes down the same path as a click, and none may leave a
        // click pending.
        emit tray.activated(static_cast<QSystemTrayIcon::ActivationReason>(reason));
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(doubleClicked.count(), 0);
    }

    void twoClicksWithoutDoubleClickDoNotBlockLaterClicks()
    {
        SystemTrayIcon tray(nullptr);
        QSignalSpy clicked(&tray, SIGNAL(clicked()));
        emit tray.activated(QSystemTrayIcon::Trigger);
        // Two Triggers with no DoubleClick between them give no click, even after two checks; the
        // third Trigger shows that this leaves nothing blocking later clicks.
        emit tray.activated(QSystemTrayIcon::Trigger);
        tray.onTimeoutClickCheck();
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 0);

        emit tray.activated(QSystemTrayIcon::Trigger);
        tray.onTimeoutClickCheck();
        QCOMPARE(clicked.count(), 1);
    }

    void receiversAreConnectedBySlotName()
    {
        SystemTrayIcon tray(nullptr);
        // Each connect helper returns true when the slot string resolves on the receiver; the
        // counters then show that each slot ran once.
        QVERIFY(tray.connectClicked(this, SLOT(onTrayClicked())));
        QVERIFY(tray.connectDoubleClicked(this, SLOT(onTrayDoubleClicked())));
        emit tray.activated(QSystemTrayIcon::Trigger);
        tray.onTimeoutClickCheck();
        emit tray.activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(m_clicks, 1);
        QCOMPARE(m_doubleClicks, 1);
    }
};

// Because the Q_OBJECT class is declared in this .cpp, its moc output is included at the end of
// the file.
POSTURA_TEST_MAIN(TestTray)
#include "test_tray.moc"
