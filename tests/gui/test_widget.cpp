// The basic controls, gauges, balloon, slider and option list: signals, a few painted pixels
// and the balloon's placement.
#include "core/Resources.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/widget/BalloonTip.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Label.h"
#include "gui/widget/MessageWindow.h"
#include "gui/widget/Painting.h"
#include "gui/widget/ProgressBar.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/widget/RoundIndicator.h"
#include "gui/widget/Slider.h"
#include "gui/widget/Toggle.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtMath>

using namespace gui::widget;

namespace {

// Converts the widget's rendering to RGB32 so each pixel read is an opaque colour that compares
// equal to a plain QColor.
QImage grabbed(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of the half ring painted in the colour, sampled along its middle circle in
// one-degree steps away from its two flat ends.
double ringShare(const QImage& image, const QPoint& centre, const QColor& colour)
{
    constexpr double radius = 49; // between the ring's inner (41) and outer (56) edges
    int hits = 0, samples = 0;
    // Angles run from 2.5 to 177.5 degrees, which is 176 samples. y is negated because image rows
    // grow downward, so the sweep goes from the ring's right end over the top to its left end. A
    // share of 0.5 means 88 hits.
    for (double degrees = 2.5; degrees < 178; degrees += 1.0, ++samples) {
        const double a = qDegreesToRadians(degrees);
        const QPoint at = centre + QPoint(qRound(radius * qCos(a)), -qRound(radius * qSin(a)));
        hits += QColor(image.pixel(at)) == colour ? 1 : 0;
    }
    return double(hits) / samples;
}

// Sends a move with no button held straight to the widget, so its hover handling runs without a
// real cursor or a shown window.
void moveMouse(QWidget* w, const QPoint& pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A strip of solid frames, each its own colour, so the frame shown can be told by one pixel.
QString writeStrip(const QString& folder, int frames, int edge)
{
    // Frame i is filled with red 10 * (i + 1), so frame 0 has red 10 and frame 3 has red 40. Each
    // temporary QPainter ends with its statement, so every fill is finished before save().
    QImage strip(frames * edge, edge, QImage::Format_RGB32);
    for (int i = 0; i < frames; ++i)
        QPainter(&strip).fillRect(i * edge, 0, edge, edge, QColor(10 * (i + 1), 0, 0));
    // The frame count in the file name keeps strips of different lengths apart when they share one
    // folder.
    const QString path = folder + QStringLiteral("/strip%1.png").arg(frames);
    strip.save(path);
    return path;
}

int frameShown(const IconButton& button)
{
    // Reverses the colouring in writeStrip from the top-left pixel: red 50 gives 50 / 10 - 1,
    // which is frame 4.
    return qRed(button.framePixmap().toImage().pixel(0, 0)) / 10 - 1;
}

} // namespace

class TestWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests, so resources, colours and fonts exist before any widget is
        // built.
        core::Resources_::instance().initialize();
        gui::initializeColors();
        gui::initializeFonts();
        gui::initializeResources();
    }

    // Hides any balloon a test left behind, so the next test starts with no current balloon.
    void cleanup() { BalloonTip::hideBalloon(); }

    void compiledPicturesLoad_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("size");
        QTest::newRow("tray logo") << 1 << QSize(16, 16);
        // Each strip's frames sit side by side: 8 × 21 gives 168 wide and 4 × 36 gives 144.
        QTest::newRow("8-frame strip") << 101 << QSize(168, 21);
        QTest::newRow("4-frame strip") << 131 << QSize(144, 36);
        QTest::newRow("animation") << 50 << QSize(32, 32);
        QTest::newRow("banner") << 200 << QSize(600, 56);
        QTest::newRow("direction picture") << 500 << QSize(158, 110);
        QTest::newRow("reminder mask") << 412 << QSize(170, 226);
    }
    void compiledPicturesLoad()
    {
        QFETCH(int, id);
        QFETCH(QSize, size);
        QCOMPARE(gui::pixmap(gui::ResourceId(id)).size(), size);
    }

    void everyRegisteredPictureLoads()
    {
        // The entry's name is the failure message, so a failing row tells which picture did not
        // load.
        for (const gui::ResourceEntry& entry : gui::resourceTable())
            QVERIFY2(!gui::pixmap(entry.id).isNull(), entry.name);
        // The icon files hold several sizes.
        QVERIFY(gui::icon(gui::ResourceApplicationIcon).availableSizes().contains(QSize(48, 48)));
    }

    void reminderMaskMatchesItsPicture()
    {
        const QImage picture = gui::pixmap(gui::ResourceWarningUp).toImage();
        const QImage mask = gui::pixmap(gui::ResourceWarningUpMask).toImage();
        QCOMPARE(mask.size(), picture.size());
        // At each sample point the mask is lit exactly where the picture is more than half opaque.
        for (const QPoint p : {QPoint(85, 120), QPoint(85, 40), QPoint(5, 200), QPoint(160, 5)})
            QCOMPARE(qRed(mask.pixel(p)) > 0, qAlpha(picture.pixel(p)) > 128);
    }

    void labelWithoutMask()
    {
        Label label;
        label.resize(50, 50);
        QSignalSpy enter(&label, &Label::enter), clicked(&label, &Label::clicked);
        moveMouse(&label, QPoint(10, 10));
        // A second move inside the label must not raise another enter.
        moveMouse(&label, QPoint(12, 12));
        QCOMPARE(enter.count(), 1);
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        // The right-button click is not counted, which leaves two clicks from the left button.
        QTest::mouseClick(&label, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        QCOMPARE(clicked.count(), 2);
    }

    void labelWithMask()
    {
        QImage mask(50, 50, QImage::Format_RGB32);
        mask.fill(Qt::black);
        // The left half is (0, 0, 1) and the right half black. The moves below show that even this
        // near-black colour counts as inside, while black counts as outside.
        QPainter(&mask).fillRect(0, 0, 25, 50, QColor(0, 0, 1));
        Label label;
        // The label is 10 px wider than the mask, which leaves a strip from x 50 to 59 that the
        // mask does not cover.
        label.resize(60, 50);
        label.setMaskImage(QPixmap::fromImage(mask));
        QSignalSpy enter(&label, &Label::enter), leave(&label, &Label::leave), clicked(&label, &Label::clicked);
        QSignalSpy pressed(&label, &Label::mousePressed);
        moveMouse(&label, QPoint(5, 5));
        // Crossing onto black counts as leaving, so each signal fires once.
        moveMouse(&label, QPoint(30, 5));
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
        // A press on a black pixel still reports mousePressed, but no click follows.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(pressed.count(), 1);
        // Outside the mask picture counts as inside.
        QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(55, 5));
        QCOMPARE(clicked.count(), 1);
    }

    void iconButtonFrames()
    {
        QTemporaryDir dir;
        IconButton four(nullptr, writeStrip(dir.path(), 4, 21), 21);
        IconButton eight(nullptr, writeStrip(dir.path(), 8, 21), 21);
        // Only the 8-frame strip has an alternate set. With alternate on, the 4-frame button keeps
        // frame 0, and the 8-frame one shows frame 4, the first of its second four.
        QVERIFY(!four.hasAlternate());
        QVERIFY(eight.hasAlternate());
        four.setAlternate(true);
        eight.setAlternate(true);
        QCOMPARE(frameShown(four), 0);
        QCOMPARE(frameShown(eight), 4);

        QSignalSpy clicked(&eight, &IconButton::clicked), pressed(&eight, &IconButton::mousePressed);
        QTest::mousePress(&eight, Qt::LeftButton);
        // While pressed the button shows frame 6, two past the alternate start. After release it
        // shows frame 5, and each signal has fired once.
        QCOMPARE(frameShown(eight), 6);
        QTest::mouseRelease(&eight, Qt::LeftButton);
        QCOMPARE(frameShown(eight), 5);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(pressed.count(), 1);

        four.setEnabled(false);
        // Disabling selects FrameDisabled, which is strip frame 3; enabling again returns to frame
        // 0.
        QCOMPARE(four.currentFrame(), int(IconButton::FrameDisabled));
        QCOMPARE(frameShown(four), 3);
        four.setEnabled(true);
        QCOMPARE(frameShown(four), 0);
    }

    void iconButtonWithMissingStrip()
    {
        // The path names no existing resource. Clicking and disabling still go through, and the
        // frame pixmap stays null.
        IconButton button(nullptr, QStringLiteral(":/icons/none.png"), 16);
        QTest::mouseClick(&button, Qt::LeftButton);
        button.setEnabled(false);
        QVERIFY(button.framePixmap().isNull());
    }

    void toggle()
    {
        Toggle toggle;
        toggle.resize(30, 60);
        QSignalSpy toggled(&toggle, &Toggle::toggled);
        // The second setOn() finds the toggle already on and emits nothing.
        toggle.setOn();
        toggle.setOn();
        QCOMPARE(toggled.count(), 1);
        QImage image = grabbed(&toggle);
        // Knob (light) at the top, track (mid grey) at the bottom.
        QCOMPARE(QColor(image.pixel(15, 15)), QColor(220, 220, 220));
        QCOMPARE(QColor(image.pixel(15, 45)), QColor(150, 150, 150));
        // A right-button click flips it as well, to off, and the knob's light colour moves to the
        // bottom half.
        QTest::mouseClick(&toggle, Qt::RightButton);
        QCOMPARE(toggled.count(), 2);
        QVERIFY(!toggle.isOn());
        image = grabbed(&toggle);
        QCOMPARE(QColor(image.pixel(15, 45)), QColor(220, 220, 220));
        // The toggle is already off, so no signal follows.
        toggle.setOff();
        QCOMPARE(toggled.count(), 2);
    }

    void framePenFollowsTheTheme_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<bool>("lighter");
        QTest::newRow("dark theme") << QColor(40, 40, 40) << true;
        QTest::newRow("light theme") << QColor(239, 239, 239) << false;
    }
    void framePenFollowsTheTheme()
    {
        QFETCH(QColor, window);
        QFETCH(bool, lighter);
        // The palette is restored before comparing, because a failing QCOMPARE returns at once and
        // would leave the changed palette for later tests.
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Window, window);
        QApplication::setPalette(palette);
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter painter(&image);
        // A dark window colour gets a pen 120% lighter, a light one a pen 120% darker, 1 px wide
        // in both cases.
        setFramePen(&painter, 120);
        const QPen pen = painter.pen();
        painter.end();
        QApplication::setPalette(saved);
        QCOMPARE(pen.color(), lighter ? window.lighter(120) : window.darker(120));
        QCOMPARE(pen.width(), 1);
    }

    void durationText_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<QString>("text");
        // Below 60 s the text shows seconds, below 3600 minutes and seconds, and from 3600 hours
        // and minutes.
        QTest::newRow("0") << 0u << "0 secs";
        QTest::newRow("59") << 59u << "59 secs";
        QTest::newRow("60") << 60u << "1:00 mins";
        QTest::newRow("90") << 90u << "1:30 mins";
        QTest::newRow("3599") << 3599u << "59:59 mins";
        QTest::newRow("3600") << 3600u << "1:00 hours";
        QTest::newRow("3660") << 3660u << "1:01 hours";
        // 86461 s is 24 h 1 min 1 s. Hours wrap at a day and seconds are dropped, which gives
        // 0:01.
        QTest::newRow("a day wraps") << 86400u + 61u << "0:01 hours";
    }
    void durationText()
    {
        QFETCH(uint, seconds);
        QFETCH(QString, text);
        QCOMPARE(ProgressBar::durationText(seconds), text);
    }

    void progressBarPainting_data()
    {
        QTest::addColumn<uint>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("filledAtRight");
        QTest::addColumn<bool>("filledAtLeft");
        // x 20 is near the left end and x 190 near the right end of the 200 px bar. Half fills
        // only the left sample, a value above the maximum fills both, and a maximum of 0 fills
        // neither.
        QTest::newRow("half") << 100u << 50 << false << true;
        QTest::newRow("above the maximum") << 100u << 500 << true << true;
        QTest::newRow("maximum 0") << 0u << 10 << false << false;
    }
    void progressBarPainting()
    {
        QFETCH(uint, maximum);
        QFETCH(int, value);
        QFETCH(bool, filledAtRight);
        QFETCH(bool, filledAtLeft);
        ProgressBar bar;
        bar.resize(200, 20);
        bar.setPrimary(maximum, value);
        const QImage image = grabbed(&bar);
        // Low in the bar the gradient is near its yellow end; unfilled is white.
        QCOMPARE(QColor(image.pixel(20, 16)) != QColor(Qt::white), filledAtLeft);
        QCOMPARE(QColor(image.pixel(190, 16)) != QColor(Qt::white), filledAtRight);
        // The pixel at the left edge, at mid-height, is grey in every row.
        QCOMPARE(QColor(image.pixel(0, 10)), QColor(Qt::gray));
    }

    void roundIndicator()
    {
        RoundIndicator gauge;
        // addSegment returns the new segment's index. 150 percent is stored as 100, and a 0
        // segment is still added, at index 1.
        QCOMPARE(gauge.addSegment(Qt::red, 150), 0);
        QCOMPARE(gauge.segments().at(0).percent, 100u);
        QCOMPARE(gauge.addSegment(Qt::blue, 0), 1);
        gauge.setValueText(QStringLiteral("40%"));
        gauge.setCaption(QStringLiteral("standing"));
        gauge.resize(gauge.sizeHint());
        const QFontMetrics fm(gauge.font());
        // The ring's centre is taken below the widget centre by one text line plus 5 px; ringShare
        // samples around it at radius 49.
        const QPoint centre = gauge.rect().center() + QPoint(0, fm.height() + 5);
        const QColor grey = gui::color(gui::ColorLightGrey);
        // Shares of the half ring, from its left end over the top.
        QImage image = grabbed(&gauge);
        QCOMPARE(ringShare(image, centre, Qt::red), 1.0);

        gauge.clearSegments();
        gauge.addSegment(Qt::red, 50);
        image = grabbed(&gauge);
        // A 50% segment should cover about 88 of the 176 samples, with the rest grey. The 0.02
        // tolerance allows about 3.5 samples for antialiased boundaries.
        QVERIFY(qAbs(ringShare(image, centre, Qt::red) - 0.5) <= 0.02);
        QVERIFY(qAbs(ringShare(image, centre, grey) - 0.5) <= 0.02);
        // A point just above the left end is red, so segments start from the left end.
        QCOMPARE(QColor(image.pixel(centre + QPoint(-50, -3))), QColor(Qt::red));

        gauge.clearSegments();
        gauge.addSegment(Qt::red, 25);
        image = grabbed(&gauge);
        QVERIFY(qAbs(ringShare(image, centre, Qt::red) - 0.25) <= 0.02);

        gauge.clearSegments();
        image = grabbed(&gauge);
        // With no segments the whole ring is grey, and the inside of the ring at (-20, -25) stays
        // white.
        QCOMPARE(ringShare(image, centre, grey), 1.0);
        QCOMPARE(QColor(image.pixel(centre + QPoint(-20, -25))), QColor(Qt::white));
    }

    void balloonReplacesTheCurrentOne()
    {
        BalloonTip::hideBalloon();
        BalloonTip::showBalloon(nullptr, gui::ResourceAbout21, QStringLiteral("Postura"), QStringLiteral("First"),
                                QPoint(100, 100), 0, 16);
        // The QPointer clears itself when the balloon is deleted, so the checks below show whether
        // showing another balloon removed this one.
        QPointer<BalloonTip> first = BalloonTip::current();
        QVERIFY(first);
        BalloonTip::showBalloon(nullptr, 0, QString(), QStringLiteral("Second"), QPoint(100, 100), 0, 16);
        QVERIFY(!first);
        QVERIFY(BalloonTip::current());
        // An empty title and message show nothing and leave no current balloon.
        BalloonTip::showBalloon(nullptr, 0, QString(), QString(), QPoint(100, 100), 0, 16);
        QVERIFY(!BalloonTip::current());
        BalloonTip::hideBalloon();
    }

    void balloonClosesOnClick()
    {
        BalloonTip::showBalloon(nullptr, 0, QStringLiteral("T"), QStringLiteral("M"), QPoint(100, 100), 0, 16);
        QPointer<BalloonTip> balloon = BalloonTip::current();
        QTest::mouseClick(balloon, Qt::LeftButton);
        // QTRY_VERIFY keeps processing events until the pointer clears, so a removal that happens
        // after the click returns is still seen.
        QTRY_VERIFY(!balloon);
        QVERIFY(!BalloonTip::current());
    }

    void balloonPlacement_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("below");
        QTest::addColumn<bool>("toTheRight");
        // Rows use the primary screen's full geometry. The automatic rows put the point near
        // opposite corners; the others ask for a given placement at a mid-screen point.
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        QTest::newRow("lower right, automatic") << QPoint(s.width() - 200, s.height() - 100) << 16 << false << false;
        QTest::newRow("upper left, automatic") << QPoint(200, 100) << 16 << true << true;
        QTest::newRow("bottom edge, right end") << QPoint(500, 400) << 6 << false << false;
        QTest::newRow("top edge, left end") << QPoint(500, 400) << 9 << true << true;
    }
    void balloonPlacement()
    {
        QFETCH(QPoint, point);
        QFETCH(int, placement);
        QFETCH(bool, below);
        QFETCH(bool, toTheRight);
        BalloonTip::showBalloon(nullptr, 0, QStringLiteral("Title"), QStringLiteral("A short message"), point, 0,
                                ushort(placement));
        BalloonTip* balloon = BalloonTip::current();
        QVERIFY(balloon);
        // Where it was moved to: the window's outer position (some platforms add a frame margin).
        const QRect g(balloon->pos(), balloon->size());
        // The arrow is on top when the balloon lies below the point, and on the left when the
        // balloon extends to the right.
        QCOMPARE(balloon->arrowAtTop(), below);
        QCOMPARE(balloon->arrowAtLeft(), toTheRight);
        // bottom() is the balloon's last row, so a balloon above the point has bottom() strictly
        // less than the point's y.
        QCOMPARE(g.top() >= point.y(), below);
        QCOMPARE(g.bottom() < point.y(), !below);
        // The arrow tip is 18 px in from the end it is near.
        QCOMPARE(toTheRight ? g.left() + 18 : g.left() + g.width() - 18, point.x());
        // The body is painted, the corner outside the rounded outline is masked away.
        QVERIFY(balloon->mask().contains(QPoint(g.width() / 2, g.height() / 2)));
        // With the arrow on top, the point checked is 18 px below the widget's top-left corner.
        QVERIFY(!balloon->mask().contains(QPoint(0, below ? 18 : 0)));
    }

    void balloonStaysOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("below");
        // availableGeometry leaves out the areas the desktop reserves, so the balloon must fit in
        // the usable area.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        // A point near the top with the arrow asked on the bottom edge: the balloon flips below it.
        QTest::newRow("top edge, arrow asked below") << QPoint(a.center().x(), a.top() + 20) << 6 << true;
        QTest::newRow("bottom edge, arrow asked on top") << QPoint(a.center().x(), a.bottom() - 20) << 9 << false;
        QTest::newRow("top left corner, right end") << QPoint(a.left() + 10, a.top() + 5) << 6 << true;
        QTest::newRow("bottom right corner, left end") << QPoint(a.right() - 10, a.bottom() - 5) << 9 << false;
    }
    void balloonStaysOnTheScreen()
    {
        QFETCH(QPoint, point);
        QFETCH(int, placement);
        QFETCH(bool, below);
        BalloonTip::showBalloon(nullptr, 0, QStringLiteral("Title"), QStringLiteral("A message of a few words"), point,
                                0, ushort(placement));
        BalloonTip* balloon = BalloonTip::current();
        QVERIFY(balloon);
        const QRect g(balloon->pos(), balloon->size());
        // On failure the message prints the balloon's position and size.
        QVERIFY2(QGuiApplication::primaryScreen()->availableGeometry().contains(g),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        QCOMPARE(balloon->arrowAtTop(), below);
        // The arrow still points at the point's side of the balloon.
        QCOMPARE(below ? g.top() : g.bottom() + 1, point.y());
    }

    void balloonWrapsLongMessages()
    {
        const int limit = QGuiApplication::primaryScreen()->availableGeometry().width() / 3;
        // The spaces at indexes 5 and 150 give break points in a 300-character message. The
        // balloon may be at most 20 px wider than a third of the available width.
        BalloonTip::showBalloon(nullptr, 0, QStringLiteral("Title"),
                                QString(300, QLatin1Char('w')).replace(5, 1, " ").replace(150, 1, " "),
                                QPoint(300, 300), 0, 16);
        QVERIFY(BalloonTip::current()->width() <= limit + 20);
    }

    void sliderBand()
    {
        Slider slider;
        slider.setRange(1, 99);
        slider.setRecommendedRange(-5, 500);
        // A recommended range reaching outside 1..99 is clipped to the slider's own range.
        QCOMPARE(slider.slider()->recommendedLow(), 1);
        QCOMPARE(slider.slider()->recommendedHigh(), 99);
        slider.setRecommendedRange(20, 50);
        slider.setRecommendedText(QStringLiteral("recommended"));
        slider.resize(400, 50);
        slider.show();
        QSignalSpy changed(&slider, &Slider::valueChanged);
        // Changing the value emits once, carrying the new value.
        slider.setValue(70);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 70);

        const QImage image = grabbed(slider.slider());
        // w is the last pixel column. With a range of 1 to 99, x at 0.35 of w should fall inside
        // the 20..50 band, while 0.1 and 0.7 of w should fall outside it.
        const int w = slider.slider()->width() - 1;
        const QColor band = gui::color(gui::ColorLightGrey);
        // At the top edge of the groove widget only the band paints.
        QCOMPARE(QColor(image.pixel(int(w * 0.35), 3)), band);
        QVERIFY(QColor(image.pixel(int(w * 0.1), 3)) != band);
        QVERIFY(QColor(image.pixel(int(w * 0.7), 3)) != band);
    }

    void sliderWithoutRangeDrawsTrackOnly()
    {
        Slider slider;
        // A range of a single value leaves no span to place the band on, so the middle of the top
        // edge shows no band.
        slider.setRange(5, 5);
        slider.setRecommendedRange(0, 10);
        slider.resize(300, 50);
        const QImage image = grabbed(slider.slider());
        QVERIFY(QColor(image.pixel(150, 3)) != gui::color(gui::ColorLightGrey));
    }

    void radioOptions()
    {
        RadioButtonOptions options;
        options.addOption(2, QStringLiteral("Two"));
        options.addOption(1, QStringLiteral("One"), new QLabel(QStringLiteral("extra")));
        // No option is checked at first, which is reported as id 0.
        QCOMPARE(options.checkedId(), 0u);
        QSignalSpy changed(&options, &RadioButtonOptions::optionChanged);
        // 7 names no option, so nothing changes and nothing is emitted.
        options.setCheckedId(7);
        QCOMPARE(changed.count(), 0);
        options.setCheckedId(2);
        QCOMPARE(changed.count(), 1);
        options.setCheckedId(1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toUInt(), 1u);
        QCOMPARE(options.checkedId(), 1u);
        // Checking the option that is already checked emits nothing.
        options.setCheckedId(1);
        QCOMPARE(changed.count(), 2);
    }

    // The program's own message window, where neither a notification area nor a notification
    // service is there: title and text shown whole at the bottom right of the screen, a later one
    // above an earlier one still open, and OK closes it.
    void messageWindowsStandAtTheBottomRight()
    {
        const QString text = QStringLiteral(
            "This desktop has no notification area, so the Korvane Postura icon is not shown. Korvane Postura runs all "
            "the same: start it again (from the applications menu, for instance) to open its window, whose toolbar and "
            "tabs, like the right-click menu of its status panel, offer all that the icon's menu does, Exit too.");
        gui::widget::MessageWindow::showMessage(QStringLiteral("Korvane Postura"), text);
        gui::widget::MessageWindow::showMessage(QStringLiteral("Korvane Postura"), QStringLiteral("Second."));
        QList<gui::widget::MessageWindow*> windows;
        // topLevelWidgets() gives no set order, so the two windows are told apart by their text
        // below.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<gui::widget::MessageWindow*>(widget); window && window->isVisible())
                windows << window;
        }
        QCOMPARE(windows.size(), 2);
        const auto labelTexts = [](QWidget* window) {
            QStringList texts;
            for (const QLabel* label : window->findChildren<QLabel*>())
                texts << label->text();
            return texts;
        };
        gui::widget::MessageWindow* first = labelTexts(windows.at(0)).contains(text) ? windows.at(0) : windows.at(1);
        gui::widget::MessageWindow* second = first == windows.at(0) ? windows.at(1) : windows.at(0);
        // The title label comes first, then the body.
        QCOMPARE(labelTexts(first), (QStringList{QStringLiteral("Korvane Postura"), text}));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(first->frameGeometry()));
        QVERIFY(area.contains(second->frameGeometry()));
        // The first window extends right of and below the centre of the usable area, and the later
        // one stands wholly above it.
        QVERIFY(first->frameGeometry().right() > area.center().x());
        QVERIFY(first->frameGeometry().bottom() > area.center().y());
        QVERIFY(second->frameGeometry().bottom() < first->frameGeometry().top());
        // The text is wrapped, not cut: the label has the height its text needs.
        const QLabel* body = first->findChildren<QLabel*>().at(1);
        QVERIFY(body->height() >= body->heightForWidth(body->width()));

        QPointer<gui::widget::MessageWindow> closing = first;
        // OK closes the window and deletes it, which clears the QPointer; QTRY_VERIFY waits for
        // that.
        first->findChild<QPushButton*>()->click();
        QTRY_VERIFY(!closing);
        // The second window is closed so the next test does not count it as visible.
        second->close();
    }

    // A message stands above the status panel at the bottom right instead of covering it.
    void messageWindowsKeepClearOfTheStatusPanel()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget panel(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // The panel is a frameless 280 × 24 window, 30 px up from the bottom and 300 px in from
        // the right of the usable area, where a message would otherwise stand.
        panel.setGeometry(area.right() - 300, area.bottom() - 30, 280, 24);
        panel.show();
        gui::widget::MessageWindow::keepClearOf(&panel);
        gui::widget::MessageWindow::showMessage(QStringLiteral("Korvane Postura"), QStringLiteral("A message."));
        gui::widget::MessageWindow* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<gui::widget::MessageWindow*>(widget); shown && shown->isVisible())
                window = shown;
        }
        QVERIFY(window);
        // This is reset before the checks, because a failing check returns at once and the panel
        // is destroyed at the end of the test.
        gui::widget::MessageWindow::keepClearOf(nullptr);
        QVERIFY(area.contains(window->frameGeometry()));
        QVERIFY2(!window->frameGeometry().intersects(panel.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(window->frameGeometry().bottom()).arg(panel.y())));
        window->close();
    }
};

// As in the tray test, the moc output for this .cpp-declared Q_OBJECT class is included at the
// end.
POSTURA_TEST_MAIN(TestWidget)
#include "test_widget.moc"
