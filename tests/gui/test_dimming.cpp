#include "gui/dialog/Background.h"
#include "support/TestMain.h"

#include <QScreen>

using gui::dialog::Background;

class TestDimming : public QObject
{
    Q_OBJECT

private slots:
    void coveredGeometry_data()
    {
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
        QCOMPARE(background.geometry(), QGuiApplication::primaryScreen()->geometry());
        const QImage image = background.grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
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
        QTest::keyClick(&background, Qt::Key_Space);
        QTest::keyClick(&background, Qt::Key_Enter);
        QVERIFY(background.isVisible());
    }
};

POSTURA_TEST_MAIN(TestDimming)
#include "test_dimming.moc"
