/*
 * Tests the dimming Background window. Its static helpers compute the rectangle spanning all
 * screens and the region left dimmed around a panel. The shown window is checked for opacity,
 * flags, mask and the inputs that dismiss it. A FakeDesktop, passed in as a shared pointer, lets
 * tests switch compositing and set a panel rectangle, and the window takes in changes to it on its
 * next show.
 */
#include "gui/dialog/Background.h"
#include "support/TestMain.h"
#include "support/gui/FakeDesktop.h"

#include <QScreen>

using gui::dialog::Background;

class TestDimming : public QObject
{
    Q_OBJECT

private slots:
    void coveredGeometry_data()
    {
        // covered is the bounding rectangle of all screens, gaps included. Example: a screen at
        // -1280,200 sized 1280x1024 next to one at 0,0 sized 1920x1080 spans x -1280 to 1919 and y
        // 0 to 1223, which is 3200 by 1224. No screens give a null QRect.
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("covered");
        QTest::newRow("one screen") << QList<QRect>{{0, 0, 1920, 1080}} << QRect(0, 0, 1920, 1080);
        QTest::newRow("side by side") << QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}
                                      << QRect(0, 0, 3200, 1080);
        QTest::newRow("gap between") << QList<QRect>{{0, 0, 1000, 800}, {1200, 100, 800, 600}}
                                     << QRect(0, 0, 2000, 800);
        QTest::newRow("left of the primary")
            << QList<QRect>{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}} << QRect(-1280, 0, 3200, 1224);
        QTest::newRow("no screen") << QList<QRect>{} << QRect();
    }

    void coveredGeometry()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, covered);
        QCOMPARE(Background::coveredGeometry(screens), covered);
    }

    void showCoversTheWholeScreen()
    {
        Background background;
        QCOMPARE(background.objectName(), QStringLiteral("Background"));
        QVERIFY(qAbs(background.windowOpacity() - 0.7) < 0.01); // kept in 8 bits
        QVERIFY(background.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(background.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background));
        // Once shown, the window covers the primary screen's geometry and paints its centre black.
        QCOMPARE(background.geometry(), QGuiApplication::primaryScreen()->geometry());
        const QImage image = background.grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
    }

    // Without a compositing manager the opacity would be ignored: a black screen.
    void withoutCompositingTheScreenIsNotDimmed()
    {
        auto desktop = std::make_shared<support::FakeDesktop>();
        desktop->compositing = false;
        // With compositing off, show leaves both the widget and any native window hidden. Once
        // compositing is on, a second show exposes it.
        Background background(nullptr, desktop);
        background.show();
        QVERIFY(!background.isVisible());
        QVERIFY(!background.windowHandle() || !background.windowHandle()->isVisible());

        desktop->compositing = true;
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background));
    }

    void dimmedRegion_data()
    {
        QTest::addColumn<QRect>("covered");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QPoint>("inside"); // global; a point of the panel, which stays undimmed
        QTest::addColumn<QPoint>("dimmed"); // global
        QTest::newRow("bottom panel") << QRect(0, 0, 1920, 1080) << QRect(1700, 1050, 220, 30) << QPoint(1800, 1060)
                                      << QPoint(1800, 1040);
        QTest::newRow("top panel") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 28) << QPoint(10, 10)
                                   << QPoint(10, 40);
        QTest::newRow("second screen left of the primary")
            << QRect(-1280, 0, 3200, 1080) << QRect(-1280, 1000, 1280, 24) << QPoint(-100, 1010) << QPoint(100, 1010);
    }

    void dimmedRegion()
    {
        QFETCH(QRect, covered);
        QFETCH(QRect, panel);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, dimmed);
        // The region is in window-local coordinates, so global points are shifted by covered's
        // top-left. Example: with covered at -1280,0, the panel point -100,1010 becomes 1180,1010,
        // inside the panel's local span of x 0 to 1279 and y 1000 to 1023.
        const QRegion region = Background::dimmedRegion(covered, panel);
        QVERIFY(!region.contains(inside - covered.topLeft()));
        QVERIFY(region.contains(dimmed - covered.topLeft()));
    }

    void theNotificationAreaStaysInReach()
    {
        auto desktop = std::make_shared<support::FakeDesktop>();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A 200 by 30 panel flush with the primary screen's bottom right corner.
        desktop->panel = QRect(screen.right() - 199, screen.bottom() - 29, 200, 30);
        Background background(nullptr, desktop);
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background));
        // The mask, in window coordinates, leaves the panel undimmed and still dims the top left.
        QVERIFY(!background.mask().contains(desktop->panel.center() - background.geometry().topLeft()));
        QVERIFY(background.mask().contains(QPoint(10, 10)));

        // Without a panel nothing is left out.
        desktop->panel = QRect();
        // Hiding and showing again recomputes the mask, and an empty panel gives an empty mask.
        background.hide();
        background.show();
        QVERIFY(background.mask().isEmpty());
    }

    void userCanAlwaysDismissIt_data()
    {
        QTest::addColumn<int>("input"); // 0 click, 1 right click, 2 Escape
        QTest::newRow("click") << 0;
        QTest::newRow("right click") << 1;
        QTest::newRow("Escape") << 2;
    }

    void userCanAlwaysDismissIt()
    {
        QFETCH(int, input);
        Background background;
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background));
        // A left click, a right click or Escape each hide the window.
        if (input == 2)
            QTest::keyClick(&background, Qt::Key_Escape);
        else
            QTest::mouseClick(&background, input == 0 ? Qt::LeftButton : Qt::RightButton);
        QVERIFY(!background.isVisible());
    }

    void otherKeysKeepItShown()
    {
        Background background;
        background.show();
        QVERIFY(QTest::qWaitForWindowExposed(&background));
        // Space and Enter leave the window shown.
        QTest::keyClick(&background, Qt::Key_Space);
        QTest::keyClick(&background, Qt::Key_Enter);
        QVERIFY(background.isVisible());
    }
};

POSTURA_TEST_MAIN(TestDimming)
#include "test_dimming.moc"
