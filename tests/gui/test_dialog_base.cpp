/*
 * Tests the shared dialog frame gui::dialog::Base through Probe, a subclass that adds the name of
 * each overridden step to steps as it runs. The checks cover the order of the steps the base runs
 * from initialize, the widgets built for the dialog and panel styles, and the load, position and
 * save steps on each show and hide. They also cover where a dialog opens given stored geometry and
 * the --dialog option, how Escape and Return are handled, and mouse dragging. init switches
 * remembered positions off before every case, so a case that needs them turns them on itself.
 */
#include "data/SettingsDataStore.h"
#include "gui/Resources.h"
#include "gui/dialog/Base.h"
#include "gui/widget/Banner.h"
#include "support/TempInstall.h"
#include "support/gui/AppTestMain.h"
#include "support/gui/ScreenArea.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A dialog that notes which steps of the frame ran, in order.
class Probe : public gui::dialog::Base
{
public:
    // initialize runs from the derived constructor, so Probe's overrides are already in place when
    // the base calls its steps; draggable is only stored here and takes effect in
    // configureAppearance.
    explicit Probe(const QString& name, Style style = StyleDialog, bool draggable = false)
        : m_makeDraggable(draggable)
    {
        initialize(name, style);
    }

    // Step names in the order they ran; tests clear it before each show so that only the show and
    // hide steps are compared.
    QStringList steps;
    // Set by createWidgets and placed by createLayout, which relies on createWidgets having run
    // first.
    QLabel* label = nullptr;

protected:
    void configureAppearance() override
    {
        steps << QStringLiteral("configureAppearance");
        // Sets the base's drag flag from the constructor argument during the first step; the
        // dragging test checks its effect.
        m_draggable = m_makeDraggable;
    }
    void createWidgets() override
    {
        steps << QStringLiteral("createWidgets");
        label = new QLabel(QStringLiteral("Content"));
        // A fixed size keeps the window's size the same on every run, so the stored and centred
        // positions are compared on a known frame.
        label->setFixedSize(300, 120);
    }
    void createLayout() override
    {
        steps << QStringLiteral("createLayout");
        auto* layout = new QVBoxLayout;
        layout->addWidget(label);
        // For the dialog style this puts the label inside content(); for the panel style it ends
        // up on the dialog itself, as the first two tests check.
        setContentLayout(layout);
    }
    void connectSignals() override { steps << QStringLiteral("connectSignals"); }
    void loadWidgetData() override { steps << QStringLiteral("loadWidgetData"); }
    bool saveWidgetData() override
    {
        steps << QStringLiteral("saveWidgetData");
        return true;
    }
    void positionWidget() override
    {
        steps << QStringLiteral("positionWidget");
        // The base's placement still runs after the step is noted, so the centring and
        // stored-position checks see the real behaviour.
        Base::positionWidget();
    }

private:
    const bool m_makeDraggable;
};

// The five steps run at construction, in order; positionWidget and saveWidgetData are not among
// them because they run only on show and hide.
const QStringList kConstruction = {"configureAppearance", "createWidgets", "createLayout", "connectSignals",
                                   "loadWidgetData"};

} // namespace

class TestDialogBase : public QObject
{
    Q_OBJECT

private:
    support::TempInstall m_install;

    // Parses a command line holding just a program name, adding --dialog when remember is set,
    // then checks that rememberDialogPositions follows the option.
    static void rememberPositions(bool remember)
    {
        QStringList arguments{QStringLiteral("postura")};
        if (remember)
            arguments << QStringLiteral("--dialog");
        QVERIFY(gui::Application::current()->parseCommandLine(arguments));
        QCOMPARE(gui::dialog::Base::rememberDialogPositions(), remember);
    }

    // Centre of the primary screen's full geometry, which a dialog's frame centre is compared
    // against.
    static QPoint screenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

    // Sends one mouse event and tells whether it came back accepted.
    static bool send(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        // An event that no handler ignores keeps the accepted flag it was built with, so a false
        // result means the event reached a handler that ignored it.
        return event.isAccepted();
    }

private slots:
    // Registers the GUI resources once, before any dialog is built, so the window icon check can
    // pass.
    void initTestCase() { gui::initializeResources(); }
    void init() { rememberPositions(false); }

    // The dialog style builds a banner, a content area and a button box, all present but with the
    // banner and box hidden; the label is placed in content and the outer layout is fixed-size.
    void dialogStyleBuildsTheFrameThenRunsTheSteps()
    {
        Probe dialog(QStringLiteral("DialogProbe"));
        QCOMPARE(dialog.steps, kConstruction);
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogProbe"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Korvane Postura"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.banner() && dialog.content() && dialog.buttonBox());
        QVERIFY(dialog.banner()->isHidden());
        QVERIFY(dialog.buttonBox()->isHidden());
        QCOMPARE(dialog.label->parentWidget(), dialog.content());
        QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    }

    void panelStyleIsBare()
    {
        // The panel style builds none of banner, content or button box, so the label's parent is
        // the panel itself.
        Probe panel(QStringLiteral("DialogStatusPanel"), gui::dialog::Base::StylePanel);
        QCOMPARE(panel.steps, kConstruction);
        QVERIFY(!panel.banner() && !panel.content() && !panel.buttonBox());
        QCOMPARE(panel.label->parentWidget(), &panel);
        QVERIFY(panel.windowFlags().testFlag(Qt::CustomizeWindowHint));
        // Masking the window type leaves plain Qt::Window, so the panel is not a Qt::Dialog
        // window.
        QCOMPARE(panel.windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QCOMPARE(panel.focusPolicy(), Qt::StrongFocus);
        QVERIFY(panel.testAttribute(Qt::WA_AlwaysShowToolTips));
        // The button is parented to the panel so it goes with it; these last three calls only have
        // to return without failing when the parts they touch are null.
        panel.addButton(new QPushButton(QStringLiteral("Ignored"), &panel));
        panel.showBanner();
        panel.showButtonBox();
    }

    void buttonsBannerAndStayingOnTop()
    {
        Probe dialog(QStringLiteral("DialogProbe"));
        // Created without a parent; after addButton the button box holds it with NoRole.
        auto* button = new QPushButton(QStringLiteral("Close"));
        dialog.addButton(button);
        QCOMPARE(dialog.buttonBox()->buttons(), QList<QAbstractButton*>{button});
        QCOMPARE(dialog.buttonBox()->buttonRole(button), QDialogButtonBox::NoRole);
        dialog.showBanner();
        dialog.showButtonBox();
        QVERIFY(!dialog.banner()->isHidden());
        QVERIFY(!dialog.buttonBox()->isHidden());
        // Both flags are tested because setStaysOnTop must add the hint without dropping the
        // Dialog window type.
        dialog.setStaysOnTop();
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::Dialog));
    }

    void everyShowLoadsAndEveryHideSavesDataAndGeometry()
    {
        // Two rounds show that the steps repeat on every show and hide, not only the first;
        // geometry is stored under the object name only once the dialog has been hidden.
        Probe dialog(QStringLiteral("DialogShowHide"));
        // Empty before the first show, so construction alone stores no geometry.
        QVERIFY(data::SettingsDataStore_::instance().geometry(QStringLiteral("DialogShowHide")).isEmpty());
        for (int round = 0; round < 2; ++round) {
            dialog.steps.clear();
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // loadWidgetData runs again although it already ran at construction, then
            // positionWidget; saveWidgetData comes only on hide.
            QCOMPARE(dialog.steps, (QStringList{"loadWidgetData", "positionWidget"}));
            dialog.hide();
            QCOMPARE(dialog.steps, (QStringList{"loadWidgetData", "positionWidget", "saveWidgetData"}));
        }
        QVERIFY(!data::SettingsDataStore_::instance().geometry(QStringLiteral("DialogShowHide")).isEmpty());
    }

    void opensCentredUnlessPositionsAreRemembered_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("positions not remembered") << false;
        QTest::newRow("positions remembered") << true;
    }

    // After a move to (40, 30), a hide and a show, a dialog keeps (40, 30) when positions are
    // remembered; otherwise positionWidget centres it on the primary screen again. The one-pixel
    // tolerance allows for rounding when the frame's size is odd.
    void opensCentredUnlessPositionsAreRemembered()
    {
        QFETCH(bool, remember);
        rememberPositions(remember);
        Probe dialog(QStringLiteral("DialogCentred"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.move(40, 30);
        dialog.hide();
        dialog.show();
        if (remember)
            QCOMPARE(dialog.pos(), QPoint(40, 30));
        else
            QVERIFY(qAbs(dialog.frameGeometry().center().x() - screenCentre().x()) <= 1 &&
                    qAbs(dialog.frameGeometry().center().y() - screenCentre().y()) <= 1);
    }

    void storedPositionAtCreation_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("restored");
        QTest::newRow("generic dialog") << false << "DialogGeneric" << false;
        QTest::newRow("generic dialog, positions remembered") << true << "DialogGeneric" << true;
        QTest::newRow("reminder") << false << "DialogWarning" << true;
        QTest::newRow("status panel") << false << "DialogStatusPanel" << true;
    }

    // The first dialog, gone at the end of the block, stores its geometry at (123, 77) on hide; a
    // second dialog of the same name either starts there or not. Per the rows, a generic name is
    // restored only when positions are remembered, while DialogWarning and DialogStatusPanel are
    // restored even without.
    void storedPositionAtCreation()
    {
        QFETCH(bool, remember);
        QFETCH(QString, name);
        QFETCH(bool, restored);
        {
            Probe first(name);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.move(123, 77);
            first.hide();
        }
        // Set only after the first dialog, so just the second one's construction depends on it;
        // the first always runs with init's false.
        rememberPositions(remember);
        Probe second(name);
        QCOMPARE(second.pos() == QPoint(123, 77), restored);
    }

    // A place at the top of the free area, below a panel along the top of the screen, is where the
    // window comes back at the next start, not further down.
    void storedPlaceByAPanelAtTheTopIsKept_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        // In this row a 190x24 strip at (608, 20) spans x 608 to 798 and y 20 to 44, all inside
        // the available area that starts at y 20 below the 20-pixel strip.
        QTest::newRow("800x600, strip of 20") << QRect(0, 0, 800, 600) << QRect(0, 20, 800, 580) << QPoint(608, 20);
        QTest::newRow("1280x800, panel of 27") << QRect(0, 0, 1280, 800) << QRect(0, 27, 1280, 773) << QPoint(1088, 27);
        QTest::newRow("1920x1080, panel of 27, lower")
            << QRect(0, 0, 1920, 1080) << QRect(0, 27, 1920, 1053) << QPoint(1700, 40);
    }
    void storedPlaceByAPanelAtTheTopIsKept()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        // Kept alive until the end of the test, so it covers the first dialog and all the later
        // starts.
        const support::ScreenArea area(screen, available);
        {
            Probe first(QStringLiteral("DialogStatusPanel"), gui::dialog::Base::StylePanel);
            // Resized before showing so that the stored geometry carries the strip's size.
            first.resize(190, 24);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.move(place);
            first.hide();
        }
        // Start after start, each keeping the place the one before stored.
        for (int start = 1; start <= 3; ++start) {
            Probe next(QStringLiteral("DialogStatusPanel"), gui::dialog::Base::StylePanel);
            QCOMPARE(next.pos(), place);
            // A strip's size, so that all of it is on the screen.
            next.resize(190, 24);
            // Stores this start's geometry as a hide would, without showing it, so the next pass
            // begins from what this one saved; any downward shift would add up over the three
            // starts and fail the comparison.
            data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), next.saveGeometry());
        }
    }

    // Positions are remembered but nothing is stored under this name, so the position from
    // construction must hold.
    void firstRunWithoutStoredGeometryKeepsQtsPosition()
    {
        rememberPositions(true);
        Probe dialog(QStringLiteral("DialogNeverShown"));
        const QPoint before = dialog.pos();
        QVERIFY(data::SettingsDataStore_::instance().geometry(QStringLiteral("DialogNeverShown")).isEmpty());
        QCOMPARE(dialog.pos(), before);
    }

    void escapeNeverClosesButEnterStillPressesTheDefault()
    {
        // Escape would normally reject a QDialog; here it leaves the dialog visible with no
        // rejected signal, while Return still clicks the default button added to the box.
        Probe dialog(QStringLiteral("DialogKeys"));
        auto* ok = new QPushButton(QStringLiteral("OK"));
        ok->setDefault(true);
        dialog.addButton(ok);
        dialog.showButtonBox();
        QSignalSpy clicked(ok, SIGNAL(clicked()));
        QSignalSpy rejected(&dialog, SIGNAL(rejected()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(rejected.count(), 0);
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void dragging_data()
    {
        QTest::addColumn<bool>("draggable");
        QTest::addColumn<bool>("bannerShown");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("belowBanner");
        QTest::addColumn<bool>("drags");
        QTest::addColumn<bool>("reachesQtHandler");
        QTest::newRow("not draggable") << false << false << int(Qt::LeftButton) << false << false << false;
        QTest::newRow("whole window is the handle") << true << false << int(Qt::LeftButton) << true << true << true;
        QTest::newRow("on the banner") << true << true << int(Qt::LeftButton) << false << true << true;
        QTest::newRow("below the banner") << true << true << int(Qt::LeftButton) << true << false << false;
        QTest::newRow("right button") << true << false << int(Qt::RightButton) << false << false << true;
    }

    // Per the rows, without the drag flag nothing moves. With the flag and no banner, a left press
    // anywhere drags. With the banner shown, only a press on the banner drags, and one below it is
    // taken without dragging. A right press never drags and comes back ignored.
    void dragging()
    {
        QFETCH(bool, draggable);
        QFETCH(bool, bannerShown);
        QFETCH(int, button);
        QFETCH(bool, belowBanner);
        QFETCH(bool, drags);
        QFETCH(bool, reachesQtHandler);
        rememberPositions(true); // so that showing does not move it
        Probe dialog(QStringLiteral("DialogDrag"), gui::dialog::Base::StyleDialog, draggable);
        if (bannerShown)
            dialog.showBanner();
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int bannerHeight = bannerShown ? dialog.banner()->height() : 0;
        // Either 20 pixels below the banner or halfway down it; for a 40-pixel banner that is (20,
        // 60) or (20, 20). qMax keeps y at least 1 when there is no banner.
        const QPoint press(20, belowBanner ? bannerHeight + 20 : qMax(1, bannerHeight / 2));
        const auto pressed = static_cast<Qt::MouseButton>(button);

        // The Qt handler ignores a press; a dropped event stays accepted.
        QCOMPARE(send(&dialog, QEvent::MouseButtonPress, press, pressed, pressed), !reachesQtHandler);
        QCOMPARE(dialog.isDragging(), drags);
        const QPoint start = dialog.pos();
        // Qt reports a move with NoButton as the trigger and the held button in buttons; a drag
        // shifts the window by the same (40, 30) as the cursor.
        send(&dialog, QEvent::MouseMove, press + QPoint(40, 30), Qt::NoButton, pressed);
        QCOMPARE(dialog.pos(), drags ? start + QPoint(40, 30) : start);
        send(&dialog, QEvent::MouseButtonRelease, press, pressed, Qt::NoButton);
        // The release ends any drag in every row.
        QVERIFY(!dialog.isDragging());
    }
};

POSTURA_TEST_APP_MAIN(TestDialogBase)
#include "test_dialog_base.moc"
