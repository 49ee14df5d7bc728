/*
 * Tests each wizard page and small wizard on its own: size, the options pages offer, calibration
 * arithmetic and input checks, hold-to-move desk control, height comparisons, shortcut capture,
 * the weight list and automatic adjustment. Before every slot, init() stores the default
 * installation and fresh settings. Each slot builds a wizardtest::Rig for a fake desk kind,
 * adjusts the settings through storeFresh, opens a wizard and drives its page widgets directly.
 * Results are read from data::settings(), from the rig's message box recorder, and from the fake
 * desk driver's counters or the cable's report log.
 */
#include "core/Conversions.h"
#include "core/Environment.h"
#include "desk/Controller.h"
#include "gui/Application.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/DeskHoldMover.h"
#include "gui/widget/PushButton.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/CalibrateDesk.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/DeskAutoAdjust.h"
#include "gui/wizard/DeskError.h"
#include "gui/wizard/Hotkey.h"
#include "gui/wizard/SittingPosition.h"
#include "gui/wizard/StandingPosition.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDesk.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"
#include "gui/wizard/configuration/Complete.h"
#include "gui/wizard/configuration/ConnectCable.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"
#include "gui/wizard/configuration/DeskAutoAdjustPiezo.h"
#include "gui/wizard/configuration/DeskAutoAdjustWarning.h"
#include "gui/wizard/configuration/Hotkey.h"
#include "gui/wizard/configuration/HotkeyOptions.h"
#include "gui/wizard/configuration/NoCable.h"
#include "gui/wizard/configuration/SittingPosition.h"
#include "gui/wizard/configuration/StandingPosition.h"
#include "gui/wizard/configuration/TestConnection.h"
#include "gui/wizard/configuration/UserWeight.h"
#include "support/TestMain.h"
#include "support/gui/HeldKeys.h"
#include "support/gui/Language.h"
#include "test_wizard_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using namespace gui::wizard;
using wizardtest::DeskKind;
namespace page = gui::wizard::configuration;

// Registers DeskKind so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(DeskKind)

namespace {

// Starts from the test's fresh settings, lets the caller adjust them, and stores the result; with
// no change given the fresh settings are stored as they are, as init() does.
void storeFresh(const std::function<void(data::Settings&)>& change = nullptr)
{
    data::Settings settings = wizardtest::freshSettings();
    if (change)
        change(settings);
    dialogtest::storeSettings(settings);
}

// Builds a key event with no modifiers and no text and delivers it with sendEvent, which runs the
// page's handler before returning, so the desk can be checked right after. autoRepeat marks the
// event as a window system repeat.
void sendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

// Lists the radio buttons as "id:text" for ids 0 to 4, skipping ids the options widget has no
// button for; an installation offering ids 1, 3 and 4 gives three entries in id order.
QStringList optionTexts(gui::widget::RadioButtonOptions* options)
{
    QStringList texts;
    for (uint id = 0; id <= 4; ++id) {
        if (QRadioButton* radio = options->radio(id))
            texts << QStringLiteral("%1:%2").arg(id).arg(radio->text());
    }
    return texts;
}

} // namespace

class TestWizardPages : public QObject
{
    Q_OBJECT

private slots:
    // Runs once to set up the test installation; init() then resets the configuration and settings
    // before each test.
    void initTestCase() { dialogtest::installation(); }
    // Before each test: a connected desk with calibration and automatic adjustment allowed, and
    // fresh settings. Tests that need another installation call configure again themselves.
    void init()
    {
        dialogtest::configure({QStringLiteral("ConnectedDesk=true"), QStringLiteral("AllowDeskCalibration=true"),
                               QStringLiteral("AllowDeskAutoAdjust=true")});
        storeFresh();
    }

    // Base

    void sizeFollowsTheFontUpToItsCap_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("small") << 12;
        QTest::newRow("large, capped at 20") << 25;
    }
    // The wizard is 30 text lines tall and one and a half times as wide, with the line height
    // capped at 20 pixels and the size at 900 by 600. A line height of 16 gives 720 by 480; at the
    // cap, 30 * 20 = 600 and 600 * 1.5 = 900, so any larger font gives exactly 900 by 600.
    void sizeFollowsTheFontUpToItsCap()
    {
        QFETCH(int, pixelSize);
        wizardtest::Rig rig(DeskKind::None);
        // The application font is changed for this test and set back at its end, so later tests
        // lay out with the original font.
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
        // The expected size uses the font's actual line height, which differs from the pixel size
        // asked for.
        const int h = QFontMetrics(font).height();
        {
            // The wizard lives only in this scope, so it is destroyed before the font is restored.
            Hotkey wizard;
            const int used = qMin(h, 20);
            QCOMPARE(wizard.size(), QSize(qMin(int(30 * used * 1.5), 900), qMin(30 * used, 600)));
            if (h > 20)
                QCOMPARE(wizard.size(), QSize(900, 600));
        }
        QApplication::setFont(before);
    }

    // Constructing a wizard, without showing it, copies the stored ConnectedDesk into
    // ConfigurationConnectedDesk.
    void startingAWizardCopiesTheConnectedDesk()
    {
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([](data::Settings& s) {
            s.setConnectedDesk(true);
            s.setConfigurationConnectedDesk(false);
        });
        {
            // Constructed and destroyed at once, so the copy must happen during construction.
            SittingPosition wizard;
        }
        QCOMPARE(data::settings().ConfigurationConnectedDesk, true);
    }

    // Switching the controller to the manual driver closes a single-purpose wizard as rejected but
    // leaves the setup wizard open, and neither wizard asks a question.
    void manualDriverClosesSinglePurposeWizardsOnly()
    {
        wizardtest::Rig rig(DeskKind::Electric);
        SittingPosition sitting;
        Configuration configuration;
        sitting.show();
        configuration.show();
        rig.host.deskController.setDriver(rig.manual, QString());
        QVERIFY(!sitting.isVisible());
        QCOMPARE(sitting.result(), int(QDialog::Rejected));
        QVERIFY(configuration.isVisible());
        QVERIFY(rig.boxes.shown().isEmpty());
    }

    // A remote desktop session closes the desk error wizard without asking, while the setup wizard
    // asks once; the Cancel answer queued here keeps it open.
    void remoteDesktopAsksBeforeClosingTheSetup()
    {
        wizardtest::Rig rig(DeskKind::None);
        Configuration configuration;
        DeskError deskError;
        configuration.show();
        deskError.show();
        rig.boxes.setNextAnswer(QMessageBox::Cancel);
        emit core::Environment_::instance().desktopRemote();
        QVERIFY(!deskError.isVisible());
        QVERIFY(configuration.isVisible());
        QCOMPARE(rig.boxes.shown().size(), 1);
    }

    // Only one wizard runs at a time. A second one started while the first is executing returns
    // Rejected at once without showing, and running() is cleared once the outer wizard ends.
    void oneWizardAtATime()
    {
        wizardtest::Rig rig(DeskKind::None);
        Configuration outer;
        int inner = -1;
        bool innerShown = true;
        // Runs inside outer.exec()'s event loop, while the outer wizard is the running one.
        QTimer::singleShot(0, &outer, [&] {
            QCOMPARE(Base::running(), &outer);
            Configuration second;
            // This timer could fire only if second.exec() blocked in an event loop. exec() returns
            // at once, and second is destroyed at the end of the lambda, which drops the timer
            // along with its context object.
            QTimer::singleShot(2000, &second, [&second] { second.accept(); });
            inner = second.exec();
            innerShown = second.isVisible();
            outer.accept();
        });
        // The outer wizard is closed, accepted, from inside the lambda, which ends its exec().
        QCOMPARE(outer.exec(), int(QDialog::Accepted));
        QCOMPARE(inner, int(QDialog::Rejected));
        QVERIFY(!innerShown);
        QCOMPARE(Base::running(), nullptr);
    }

    // Connection pages

    void cableQuestionOffersTheOptionsOfTheInstallation_data()
    {
        QTest::addColumn<bool>("deskInstalled");
        QTest::addColumn<bool>("setup");
        QTest::addColumn<bool>("deskSetUp"); // a desk was set up here before
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<uint>("selected");
        // The first two cable answers, shared by rows where a desk is expected. Answer 2 is
        // offered only in setup; answers 1, 3 and 4 appear when no desk is installed, with 4 again
        // only in setup.
        const QStringList cableOptions{"0:The cable is already plugged in",
                                       "1:I have the cable, but it's not plugged in"};
        QTest::newRow("desk installed, setup")
            << true << true << false << (cableOptions + QStringList{"2:I don't have the cable"}) << 0u;
        QTest::newRow("desk installed, desk error") << true << false << false << cableOptions << 0u;
        QTest::newRow("no desk installed, setup")
            << false << true << false
            << QStringList{"1:Yes, and I have the cable", "3:No (or not sure)", "4:Yes, but don't have the cable"}
            << 3u;
        QTest::newRow("no desk installed, desk error")
            << false << false << false << QStringList{"1:Yes, and I have the cable", "3:No (or not sure)"} << 3u;
        // A desk error on an installation without a desk, where a desk was set up before, offers
        // the cable answers of an installation that has one.
        QTest::newRow("no desk installed, desk set up, desk error") << false << false << true << cableOptions << 0u;
    }
    void cableQuestionOffersTheOptionsOfTheInstallation()
    {
        QFETCH(bool, deskInstalled);
        QFETCH(bool, setup);
        QFETCH(bool, deskSetUp);
        QFETCH(QStringList, options);
        QFETCH(uint, selected);
        // The installation's desk flag and the stored ConnectedDesk are set separately, because
        // the rows vary them independently.
        dialogtest::configure(
            {deskInstalled ? QStringLiteral("ConnectedDesk=true") : QStringLiteral("ConnectedDesk=false")});
        storeFresh([deskSetUp](data::Settings& s) { s.setConnectedDesk(deskSetUp); });
        wizardtest::Rig rig(DeskKind::None);
        // The setup and desk error wizards share the Base type and the cable page, and the page is
        // inspected before the wizard is shown.
        std::unique_ptr<Base> wizard;
        if (setup)
            wizard = std::make_unique<Configuration>();
        else
            wizard = std::make_unique<DeskError>();
        auto* cable = wizardtest::page<page::ConnectCable>(*wizard, PAGE_CONNECT_CABLE);
        QCOMPARE(optionTexts(cable->options()), options);
        // The preselected answer is 0 where a desk is expected and 3 otherwise.
        QCOMPARE(cable->options()->checkedId(), selected);
        // The untouched default already reaches the pages after it.
        QCOMPARE(wizard->value(QStringLiteral("ConnectCableOption")).toUInt(), selected);
        // The desk error wizard opens on the cable page, and the preselected answer 3 leads
        // straight to the no-cable page, which can finish.
        if (!setup) {
            QCOMPARE(wizard->startId(), int(PAGE_CONNECT_CABLE));
            wizard->show();
            if (selected == 3u) {
                wizard->next();
                QCOMPARE(wizard->currentId(), int(PAGE_NO_CABLE));
                QVERIFY(wizardtest::isEnabled(*wizard, QWizard::FinishButton));
            }
        }
    }

    // The last page says where the settings are: the icon's menu where the desktop has a notification
    // area; the status panel and a new start where it has none.
    void lastPageSaysWhereTheSettingsAre_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("hint");
        QTest::newRow("notification area") << true
                                           << "To adjust your settings in future, right-click the Korvane Postura "
                                              "icon (see below) in the notification area, or the status panel, and "
                                              "choose Settings.";
        QTest::newRow("no notification area")
            << false
            << "To adjust your settings in future, right-click the status panel and choose Settings, or start "
               "Korvane Postura again (from the applications menu, for instance) to open its window.";
    }

    void lastPageSaysWhereTheSettingsAre()
    {
        QFETCH(bool, area);
        QFETCH(QString, hint);
        wizardtest::Rig rig(DeskKind::None);
        // The rig's host flag tells the wizard the desktop has no notification area.
        rig.host.noNotificationArea = !area;
        Configuration wizard;
        // Starting on the last page shows its text without walking the pages before it.
        wizard.setStartId(PAGE_COMPLETE);
        wizard.show();
        auto* complete = wizardtest::page<page::Complete>(wizard, PAGE_COMPLETE);
        QCOMPARE(complete->hint()->text(), hint);
        // The picture shows the icon as the area would.
        QCOMPARE(complete->logo()->isVisible(), area);
    }

    // The configured contact and URL contain & and a literal %2. The texts must show them
    // HTML-escaped as &amp; and leave %2 as written, not substituted.
    void noCableTextsEscapeTheConfiguredContact_data()
    {
        QTest::addColumn<uint>("answer");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // No electric desk (answer 3): the standalone note comes first and the contact link
        // second.
        QTest::newRow("no electric desk")
            << 3u << "Without a cable connection the software will work in 'standalone' mode."
            << "<a href=\"https://help.example/?a=1&amp;b=%2\">contact Desk &amp; Co %2</a>";
        // A desk without a cable (answer 4): the link comes first, then the standalone note.
        QTest::newRow("desk without cable")
            << 4u << "<a href=\"https://help.example/?a=1&amp;b=%2\">contact Desk &amp; Co %2</a> to find out"
            << "In standalone mode";
        // No cable (answer 2): only the link, with the second label empty.
        QTest::newRow("no cable") << 2u
                                  << "To obtain a cable <a href=\"https://help.example/?a=1&amp;b=%2\">contact "
                                     "Desk &amp; Co %2</a>."
                                  << "";
    }
    void noCableTextsEscapeTheConfiguredContact()
    {
        QFETCH(uint, answer);
        QFETCH(QString, first);
        QFETCH(QString, second);
        dialogtest::configure({QStringLiteral("ConnectedDesk=true"), QStringLiteral("SupportContact=Desk & Co %2"),
                               QStringLiteral("SupportURL=https://help.example/?a=1&b=%2")});
        wizardtest::Rig rig(DeskKind::None);
        Configuration wizard;
        // The cable answer is set as a wizard value, and initializePage() is called directly, so
        // the page builds its texts from that answer without navigating there.
        wizard.setValue(QStringLiteral("ConnectCableOption"), answer);
        auto* noCable = wizardtest::page<page::NoCable>(wizard, PAGE_NO_CABLE);
        noCable->initializePage();
        QVERIFY2(noCable->firstLabel()->text().contains(first), qPrintable(noCable->firstLabel()->text()));
        if (second.isEmpty())
            QVERIFY(noCable->secondLabel()->text().isEmpty());
        else
            QVERIFY2(noCable->secondLabel()->text().contains(second), qPrintable(noCable->secondLabel()->text()));
        // Only answer 4 tells the user that Next goes on.
        if (answer == 4)
            QVERIFY(noCable->firstLabel()->text().contains(QStringLiteral("press Next to proceed")));
        // Answer 2 ends the wizard on this page (nextId -1); answers 3 and 4 lead on to the
        // sitting height page.
        QCOMPARE(noCable->nextId(), answer == 2 ? -1 : int(PAGE_SITTING_POSITION));
    }

    // A failed connection test points to what the wizard has: its Help button, or else the contact.
    void failedConnectionTestSaysWhereHelpIs_data()
    {
        // The setup wizard has a Help button, so its text names the button; the desk error wizard
        // has none and gives the contact link instead.
        QTest::addColumn<bool>("setup");
        QTest::addColumn<QString>("help");
        QTest::newRow("setup") << true
                               << "If you cannot get your connection working click Help for further assistance.";
        QTest::newRow("desk error") << false
                                    << "If you cannot get your connection working <a "
                                       "href=\"https://help.example/?a=1&amp;b=%2\">contact Desk &amp; Co %2</a> for "
                                       "further assistance.";
    }
    void failedConnectionTestSaysWhereHelpIs()
    {
        QFETCH(bool, setup);
        QFETCH(QString, help);
        dialogtest::configure({QStringLiteral("ConnectedDesk=true"), QStringLiteral("SupportContact=Desk & Co %2"),
                               QStringLiteral("SupportURL=https://help.example/?a=1&b=%2")});
        wizardtest::Rig rig(DeskKind::None);
        std::unique_ptr<Base> wizard;
        if (setup)
            wizard = std::make_unique<Configuration>();
        else
            wizard = std::make_unique<DeskError>();
        // The wizard starts on the connection test; with no desk in the rig the test fails and the
        // help text shows.
        wizard->setStartId(PAGE_TEST_CONNECTION);
        wizard->show();
        auto* test = wizardtest::page<page::TestConnection>(*wizard, PAGE_TEST_CONNECTION);
        // The Help button appears only in the setup wizard.
        QCOMPARE(wizardtest::hasButton(*wizard, QWizard::HelpButton), setup);
        QVERIFY(test->helpText()->isVisible());
        QCOMPARE(test->helpText()->text(), help);
        // In the desk error wizard the contact link must be rendered as rich text, not shown as
        // raw markup.
        if (!setup)
            QCOMPARE(test->helpText()->textFormat(), Qt::RichText);
    }

    // The connection test page follows the cable live: its status text, the Finish button and the
    // stored ConfigurationConnectedDesk change on each plug and unplug, and the manual driver
    // counts as not connected.
    void connectionTestFollowsTheCable()
    {
        wizardtest::Rig rig(DeskKind::Electric);
        // The desk is unplugged before the wizard exists, so the first test fails.
        rig.unplug();
        storeFresh([](data::Settings& s) { s.setConnectedDesk(true); });
        DeskError wizard;
        wizard.show();
        // The desk error wizard's first page leads on to the connection test.
        wizard.next();
        QCOMPARE(wizard.currentId(), int(PAGE_TEST_CONNECTION));
        auto* test = wizardtest::page<page::TestConnection>(wizard, PAGE_TEST_CONNECTION);
        QCOMPARE(test->statusText()->text(),
                 QStringLiteral("Connection not working. Check plugs are inserted correctly."));
        QVERIFY(!wizardtest::isEnabled(wizard, QWizard::FinishButton));
        QCOMPARE(data::settings().ConfigurationConnectedDesk, false);

        rig.plug();
        QCOMPARE(test->statusText()->text(), QStringLiteral("Connection successful"));
        QVERIFY(test->helpText()->text().isEmpty());
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
        QCOMPARE(data::settings().ConfigurationConnectedDesk, true);

        rig.unplug();
        QVERIFY(!wizardtest::isEnabled(wizard, QWizard::FinishButton));
        QCOMPARE(data::settings().ConfigurationConnectedDesk, false);

        // The manual driver is no electric desk.
        rig.host.deskController.setDriver(rig.manual, QString());
        // The page's reaction to the driver switch is checked only after pending events are
        // handled.
        QCoreApplication::processEvents();
        QVERIFY(!wizardtest::isEnabled(wizard, QWizard::FinishButton));
        QCOMPARE(data::settings().ConfigurationConnectedDesk, false);
        QCOMPARE(test->statusText()->text(),
                 QStringLiteral("Connection not working. Check plugs are inserted correctly."));
    }

    // Calibration

    void tapeMeasureGivesTheOffset()
    {
        // The rig's desk stands at raw 1550 and the settings say the desk has no display, so the
        // calibration wizard opens on the tape measure page.
        wizardtest::Rig rig(DeskKind::Electric, 1550);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(false);
            s.setDisplayUnitDesk(0);
        });
        CalibrateDesk wizard;
        wizard.show();
        QCOMPARE(wizard.currentId(), int(PAGE_CALIBRATE_DESK));
        // The tape measure page is this wizard's only page: Finish reads OK, with Cancel and no
        // Back.
        QCOMPARE(wizard.button(QWizard::FinishButton)->text(), QStringLiteral("OK"));
        QVERIFY(!wizardtest::hasButton(wizard, QWizard::BackButton));
        QVERIFY(wizardtest::hasButton(wizard, QWizard::CancelButton));
        auto* tape = wizardtest::page<page::CalibrateDesk>(wizard, PAGE_CALIBRATE_DESK);
        // The tape reading runs from 40 to 80 in centimetres. Switching to inches (index 1) lowers
        // the maximum to 31 and stores DisplayUnitDesk 1 at once.
        QCOMPARE(tape->heightSpin()->minimum(), 40);
        QCOMPARE(tape->heightSpin()->maximum(), 80);
        tape->unitCombo()->setCurrentIndex(1);
        QCOMPARE(tape->heightSpin()->maximum(), 31);
        QCOMPARE(data::settings().DisplayUnitDesk, 1u);
        // Back to centimetres before entering 72.
        tape->unitCombo()->setCurrentIndex(0);
        tape->heightSpin()->setValue(72);
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        // 72 cm is raw 7200 at 100 raw units per centimetre. With the desk at 1550 the offset is
        // 7200 - 1550 = 5650; it is stored and applied to the controller, which then reports 72.0
        // cm.
        QCOMPARE(data::settings().DeskBaseHeight, 5650u);
        QCOMPARE(rig.host.deskController.heightOffset(), 5650);
        QCOMPARE(rig.host.deskController.heightInCentimetres(), 72.0);
    }

    // 999 and 5 lie outside 40 to 80 and are refused; 72 is stored.
    void tapeMeasureStoresOnlyTheNumberShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("above the range") << "999" << false;
        QTest::newRow("below the range") << "5" << false;
        QTest::newRow("in the range") << "72" << true;
    }
    void tapeMeasureStoresOnlyTheNumberShown()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        wizardtest::Rig rig(DeskKind::Electric, 1550);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(false);
            s.setDisplayUnitDesk(0);
            // A known base height of 1234 shows whether anything was stored.
            s.setDeskBaseHeight(1234);
        });
        CalibrateDesk wizard;
        wizard.show();
        // Typed keys reach the box only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QSpinBox* height = wizardtest::page<page::CalibrateDesk>(wizard, PAGE_CALIBRATE_DESK)->heightSpin();
        height->setFocus();
        height->selectAll();
        QTest::keyClicks(height, typed);
        QCOMPARE(height->text(), typed);
        // Enter, then a click on OK: both store the number shown or name the range.
        QTest::keyClick(height, Qt::Key_Return);
        // Enter may already finish the wizard, so OK is clicked only if the wizard is still open.
        if (wizard.isVisible())
            QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
        if (accepted) {
            // Accepted: no box, and 72 cm with the desk at 1550 gives 5650, as in
            // tapeMeasureGivesTheOffset.
            QVERIFY(rig.boxes.texts().isEmpty());
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
            QCOMPARE(data::settings().DeskBaseHeight, 5650u);
        } else {
            // Refused: Enter and OK each name the range once, the typed text stays, and the base
            // height stays 1234.
            QVERIFY(wizard.isVisible());
            const QString range = QStringLiteral("Please enter a number from 40 to 80.");
            QCOMPARE(rig.boxes.texts(), (QStringList{range, range}));
            QCOMPARE(height->text(), typed);
            QCOMPARE(data::settings().DeskBaseHeight, 1234u);
        }
    }

    // With the desk at raw 9000, a tape reading of 72 cm (raw 7200) would give an offset of 7200 -
    // 9000 = -1800. It is refused with one warning, and 1234 stays.
    void tapeMeasureBelowTheDeskReadingIsRefused()
    {
        wizardtest::Rig rig(DeskKind::Electric, 9000);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(false);
            s.setDisplayUnitDesk(0);
            s.setDeskBaseHeight(1234);
        });
        CalibrateDesk wizard;
        wizard.show();
        wizardtest::page<page::CalibrateDesk>(wizard, PAGE_CALIBRATE_DESK)->heightSpin()->setValue(72);
        wizard.button(QWizard::FinishButton)->click();
        QVERIFY(wizard.isVisible());
        QCOMPARE(rig.boxes.shown().size(), 1);
        QCOMPARE(rig.boxes.shown().first().icon, QMessageBox::Warning);
        QCOMPARE(data::settings().DeskBaseHeight, 1234u);
    }

    // d1 and d2 are the display's numbers, r1 and r2 the raw positions. 100 raw per display unit
    // means centimetres: 65 at 1000 and 75 at 2000 give an offset of 6500 - 1000 = 5500, while 4
    // units over 1016 raw means inches. The last two rows test the boundary. 10 units over 1099
    // raw is 99 off and still centimetres, offset 5000 - 1000 = 4000. Over 1100 raw it is inches:
    // 50 in is 127 cm, offset 12700 - 1000 = 11700.
    void displayReadingsGiveUnitAndOffset_data()
    {
        QTest::addColumn<int>("d1");
        QTest::addColumn<int>("r1");
        QTest::addColumn<int>("d2");
        QTest::addColumn<int>("r2");
        QTest::addColumn<uint>("unit");
        QTest::addColumn<uint>("offset");
        QTest::newRow("centimetres") << 65 << 1000 << 75 << 2000 << 0u << 5500u;
        QTest::newRow("inches") << 26 << 1000 << 30 << 2016 << 1u << 5600u;
        QTest::newRow("mismatch of 99 is centimetres") << 50 << 1000 << 60 << 2099 << 0u << 4000u;
        QTest::newRow("mismatch of exactly 100 is inches") << 50 << 1000 << 60 << 2100 << 1u << 11700u;
    }
    void displayReadingsGiveUnitAndOffset()
    {
        QFETCH(int, d1);
        QFETCH(int, r1);
        QFETCH(int, d2);
        QFETCH(int, r2);
        QFETCH(uint, unit);
        QFETCH(uint, offset);
        wizardtest::Rig rig(DeskKind::Electric, r1);
        // A stored sitting position of raw 1000 lets the test check the sitting display height
        // derived from the new calibration.
        storeFresh([](data::Settings& s) {
            s.setSittingPosition(1000);
            s.setStandingPosition(5000);
        });
        CalibrateDesk wizard;
        wizard.show();
        // With a display stored, the wizard opens on the first reading page.
        QCOMPARE(wizard.currentId(), int(PAGE_CALIBRATE_DESK_CURRENT_POSITION));
        wizardtest::page<page::CalibrateDeskCurrentPosition>(wizard, wizard.currentId())->displaySpin()->setValue(d1);
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The desk moves before the second number is entered, because the page waits for a move.
        rig.moveDesk(r2);
        other->displaySpin()->setValue(d2);
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
        wizard.button(QWizard::FinishButton)->click();
        const data::Settings after = data::settings();
        QCOMPARE(after.DisplayUnitDesk, unit);
        QCOMPARE(after.DeskBaseHeight, offset);
        // The shown sitting height follows from the new offset: raw 1000 plus 5500 is 6500, that
        // is 65 cm, converted to inches when the unit is 1.
        QCOMPARE(after.SittingPositionDisplay,
                 unit == 0 ? (offset + 1000) / 100 : core::centimetresToInches((offset + 1000) / 100));
        // The offset takes effect at once.
        QCOMPARE(rig.host.deskController.heightOffset(), int(offset));
    }

    // A move of 500 raw from the first position is not enough; 501, up or down, is.
    void secondReadingWaitsForTheDeskToMove_data()
    {
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("shown");
        QTest::newRow("500 is not far enough") << 500 << false;
        QTest::newRow("501 is") << 501 << true;
        QTest::newRow("501 down is") << -501 << true;
    }
    void secondReadingWaitsForTheDeskToMove()
    {
        QFETCH(int, moved);
        QFETCH(bool, shown);
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        CalibrateDesk wizard;
        wizard.show();
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The number row stays hidden until the desk moves.
        QVERIFY(!other->numberRow()->isVisible());
        // A number 5 higher, without a desk move, leaves the page incomplete.
        other->displaySpin()->setValue(other->displaySpin()->value() + 5);
        // A different number alone does not finish the page.
        QVERIFY(!other->isComplete());
        rig.moveDesk(7000 + moved);
        // Row visibility, page completion and Finish all switch at the same threshold.
        QCOMPARE(other->numberRow()->isVisible(), shown);
        QCOMPARE(other->isComplete(), shown);
        QCOMPARE(wizardtest::isEnabled(wizard, QWizard::FinishButton), shown);
    }

    // A reading's row says what its number counts: the desk display's unit, which the program
    // learns only from the two readings, so both pages name both units whatever is stored.
    void readingRowNamesTheDisplaysUnit_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<uint>("stored");
        // Four rows: each reading page with each stored unit.
        for (const bool second : {false, true}) {
            for (const uint stored : {0u, 1u})
                QTest::addRow("%s reading, %s stored", second ? "second" : "first", stored ? "inches" : "cm")
                    << second << stored;
        }
    }
    void readingRowNamesTheDisplaysUnit()
    {
        QFETCH(bool, second);
        QFETCH(uint, stored);
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        storeFresh([&](data::Settings& s) { s.setDisplayUnitDesk(stored); });
        CalibrateDesk wizard;
        wizard.show();
        QSpinBox* box = wizardtest::page<page::CalibrateDeskCurrentPosition>(wizard, wizard.currentId())->displaySpin();
        if (second) {
            wizard.next();
            // The second page shows its row only once the desk has moved, and the number must
            // differ from the first reading.
            rig.moveDesk(8000);
            box = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION)
                      ->displaySpin();
            box->setValue(wizard.field(QStringLiteral("CurrentPositionDisplay")).toInt() + 5);
        }
        QVERIFY(box->isVisible());
        // What reads beside the box, left to right: the texts in its line, its own suffix included.
        QWidget* shownPage = wizard.currentPage();
        // The box's rectangle in page coordinates, so it can be compared with labels laid out in
        // other parents.
        const QRect boxOnPage(box->mapTo(shownPage, QPoint()), box->size());
        // Keyed by left edge, so the map's values read left to right.
        QMap<int, QString> line;
        // A label counts as part of the box's line when it is visible, has text and overlaps the
        // box vertically.
        for (QLabel* label : shownPage->findChildren<QLabel*>()) {
            const QRect onPage(label->mapTo(shownPage, QPoint()), label->size());
            if (label->isVisible() && !label->text().isEmpty() && onPage.top() < boxOnPage.bottom() &&
                onPage.bottom() > boxOnPage.top())
                line.insert(onPage.left(), label->text());
        }
        // A suffix would read as part of the line, so it joins the texts at the box's position;
        // the two expected texts leave no room for one.
        if (!box->suffix().isEmpty())
            line.insert(boxOnPage.left(), box->suffix());
        QCOMPARE(line.values(), (QStringList{QStringLiteral("Current height"),
                                             QStringLiteral("cm or inches, as on your desk's display")}));
        // The last text, the unit words, starts to the right of the box.
        QVERIFY(line.lastKey() > boxOnPage.right());
    }

    // While the second number is still the first one, the page says so beside the box.
    void secondReadingSaysWhyItWaits_data()
    {
        // Entering the first reading's number again shows the hint and blocks Finish; another
        // number shows no hint.
        QTest::addColumn<int>("change"); // added to the first reading
        QTest::addColumn<QString>("hint");
        QTest::newRow("the first number") << 0
                                          << "This is the number of the first reading. Enter the number your "
                                             "desk control shows now.";
        QTest::newRow("another number") << 5 << "";
    }
    void secondReadingSaysWhyItWaits()
    {
        QFETCH(int, change);
        QFETCH(QString, hint);
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        CalibrateDesk wizard;
        wizard.show();
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The desk is moved far enough, so only the number decides.
        rig.moveDesk(8000);
        other->displaySpin()->setValue(wizard.field(QStringLiteral("CurrentPositionDisplay")).toInt() + change);
        const QStringList rowTexts = {QStringLiteral("Current height"),
                                      QStringLiteral("cm or inches, as on your desk's display")};
        QStringList shown;
        // The row's two fixed texts are left out, so what remains is the hint, if any.
        for (QLabel* label : other->numberRow()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty() && !rowTexts.contains(label->text()))
                shown << label->text();
        }
        QCOMPARE(shown, hint.isEmpty() ? QStringList() : QStringList{hint});
        QCOMPARE(wizardtest::isEnabled(wizard, QWizard::FinishButton), hint.isEmpty());
        // The words fit beside the box.
        for (QLabel* label : other->numberRow()->findChildren<QLabel*>()) {
            if (label->isVisible())
                QVERIFY(label->geometry().right() <= other->numberRow()->width());
        }
    }

    // One row for each way a hold can end.
    void holdToMoveStopsOnceOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way : {"button release", "key release", "focus out", "hide", "back", "destruction",
                                "remote desktop", "cancel", "held too long"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void holdToMoveStopsOnceOnEveryWayOut()
    {
        QFETCH(QString, way);
        // The fake clock lets the test advance time for the hold's timer ticks and its hold cap.
        support::FakeClock clock;
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        auto wizard = std::make_unique<CalibrateDesk>();
        wizard->show();
        wizard->next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(*wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The rig's fake driver counts up moves, down moves and stops.
        support::analysis::FakeDeskDriver& desk = *rig.tilt;
        // Stops counted before the hold are cleared, so only the hold's own stop is counted.
        desk.stops = 0;

        // The hold starts from an up-arrow press for the key row and from the up button for the
        // others.
        if (way == QLatin1String("key release"))
            sendKey(other, QEvent::KeyPress, Qt::Key_Up);
        else
            emit other->upButton()->mousePressed();
        // Three timer ticks 20 ms apart send three up moves and no stop.
        for (int i = 0; i < 3; ++i) {
            clock.advanceMSecs(20);
            other->holdMover()->onTimerMoveTimeout();
        }
        QCOMPARE(desk.upMoves, 3);
        QCOMPARE(desk.stops, 0);

        if (way == QLatin1String("button release")) {
            emit other->upButton()->mouseReleased();
        } else if (way == QLatin1String("key release")) {
            // A repeat release must not stop the move; only the real release does.
            sendKey(other, QEvent::KeyRelease, Qt::Key_Up, true);
            QCOMPARE(desk.stops, 0);
            sendKey(other, QEvent::KeyRelease, Qt::Key_Up);
        } else if (way == QLatin1String("focus out")) {
            // Losing focus ends the hold.
            QFocusEvent event(QEvent::FocusOut);
            QCoreApplication::sendEvent(other, &event);
        } else if (way == QLatin1String("hide")) {
            wizard->hide();
        } else if (way == QLatin1String("back")) {
            wizard->back();
        } else if (way == QLatin1String("destruction")) {
            // Destroys the wizard and its page, so other must not be used again, and the block
            // below is skipped.
            wizard.reset();
        } else if (way == QLatin1String("remote desktop")) {
            // The remote desktop signal closes the calibration wizard.
            emit core::Environment_::instance().desktopRemote();
            QVERIFY(!wizard->isVisible());
        } else if (way == QLatin1String("cancel")) {
            // Cancel closes this wizard.
            wizard->button(QWizard::CancelButton)->click();
            QVERIFY(!wizard->isVisible());
        } else if (way == QLatin1String("held too long")) {
            // 30 seconds after the hold began is past the hold cap, so the next tick stops the
            // desk instead of moving it.
            clock.advanceMSecs(30000);
            other->holdMover()->onTimerMoveTimeout();
        }
        // Each way ends the hold with exactly one stop and no extra move.
        QCOMPARE(desk.stops, 1);
        QCOMPARE(desk.upMoves, 3);
        // Where the wizard still exists, a further tick, a button release and its destruction must
        // add neither move nor stop.
        if (wizard) {
            // Nothing moves or stops the desk again.
            other->holdMover()->onTimerMoveTimeout();
            emit other->upButton()->mouseReleased();
            wizard.reset();
            QCOMPARE(desk.upMoves, 3);
            QCOMPARE(desk.stops, 1);
        }
    }

    // An auto-repeat press with no real press before it starts nothing: the direction stays 0 and
    // a tick sends no move. The first real press then moves the desk once.
    void autoRepeatNeverStartsAMove()
    {
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        CalibrateDesk wizard;
        wizard.show();
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        sendKey(other, QEvent::KeyPress, Qt::Key_Down, true);
        other->holdMover()->onTimerMoveTimeout();
        QCOMPARE(other->holdMover()->direction(), 0);
        QCOMPARE(rig.tilt->downMoves, 0);
        sendKey(other, QEvent::KeyPress, Qt::Key_Down);
        other->holdMover()->onTimerMoveTimeout();
        QCOMPARE(rig.tilt->downMoves, 1);
    }

    // A held key repeated by the window system comes as release and press; only the release of a
    // key no longer held stops the desk, and the press after a repeat's release starts nothing anew.
    void repeatReleaseOfAHeldKeyKeepsTheMove_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("stops");
        QTest::newRow("still held: a repeat") << true << 0;
        QTest::newRow("let go") << false << 1;
    }
    void repeatReleaseOfAHeldKeyKeepsTheMove()
    {
        QFETCH(bool, held);
        QFETCH(int, stops);
        support::FakeClock clock;
        // The fake reports which native key codes are physically held, and the page consults it
        // when a release arrives.
        support::HeldKeys keys;
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        CalibrateDesk wizard;
        wizard.show();
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The native code the events carry, and the one the fake lists as held.
        constexpr quint32 upCode = 111;
        // The events carry the native scan code, so the page can look it up among the held keys.
        auto send = [other](QEvent::Type type) {
            QKeyEvent event(type, Qt::Key_Up, Qt::NoModifier, upCode, 0, 0);
            QCoreApplication::sendEvent(other, &event);
        };
        rig.tilt->stops = 0;
        // The key is held before the press, as with a real key.
        keys.held.insert(upCode);
        send(QEvent::KeyPress);
        clock.advanceMSecs(20);
        // The single tick that gives this test its one up move.
        other->holdMover()->onTimerMoveTimeout();
        // Letting go means the key is no longer held when the release arrives.
        if (!held)
            keys.held.clear();
        // With the key still held, the release is a repeat and does not stop the desk; once the
        // key is let go, the desk stops once.
        send(QEvent::KeyRelease);
        QCOMPARE(rig.tilt->stops, stops);
        if (held) {
            // The press that follows a repeat's release must not start a new hold.
            send(QEvent::KeyPress);
            // The hold goes on from its first press: the cap is not pushed back by repeats.
            clock.advanceMSecs(page::CalibrateDeskOtherPosition::maximumHoldMs);
            other->holdMover()->onTimerMoveTimeout();
            // The tick after the cap stops the desk, so the repeat press did not reset the hold.
            QCOMPARE(rig.tilt->stops, 1);
        }
        // In both rows only the first tick moved the desk.
        QCOMPARE(rig.tilt->upMoves, 1);
    }

    // A number typed as the desk's display shows it, with a decimal, is refused with a word and kept
    // as typed; nothing is stored from it.
    void decimalHeightIsRefusedWithAWord_data()
    {
        // The page holding the box, and the text typed into it; point and comma decimals are both
        // refused.
        QTest::addColumn<int>("box"); // the page holding the box
        QTest::addColumn<QString>("typed");
        QTest::newRow("first reading, point") << int(PAGE_CALIBRATE_DESK_CURRENT_POSITION) << "72.5";
        QTest::newRow("first reading, comma") << int(PAGE_CALIBRATE_DESK_CURRENT_POSITION) << "72,5";
        QTest::newRow("second reading") << int(PAGE_CALIBRATE_DESK_OTHER_POSITION) << "82.5";
        QTest::newRow("typed sitting height") << int(PAGE_SITTING_POSITION) << "72.5";
    }
    void decimalHeightIsRefusedWithAWord()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        // The sitting page offers its typed box only without a desk, so it runs without one; the
        // reading pages need an electric desk at 7000.
        wizardtest::Rig rig(box == PAGE_SITTING_POSITION ? DeskKind::None : DeskKind::Electric, 7000);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(true);
            s.setDeskHasPresets(false);
            s.setSittingPositionDisplay(70);
        });
        std::unique_ptr<Base> wizard;
        QSpinBox* spin = nullptr;
        // The sitting box belongs to the setup wizard started at the sitting page; the reading
        // boxes belong to the calibration wizard.
        if (box == PAGE_SITTING_POSITION) {
            wizard = std::make_unique<Configuration>();
            wizard->setStartId(PAGE_SITTING_POSITION);
            wizard->show();
            spin = wizardtest::page<page::SittingPosition>(*wizard, box)->adjuster()->heightSpin();
        } else {
            wizard = std::make_unique<CalibrateDesk>();
            wizard->show();
            if (box == PAGE_CALIBRATE_DESK_OTHER_POSITION) {
                wizard->next();
                // The second reading's box takes a number only after the desk has moved.
                rig.moveDesk(8000);
                spin = wizardtest::page<page::CalibrateDeskOtherPosition>(*wizard, box)->displaySpin();
            } else {
                spin = wizardtest::page<page::CalibrateDeskCurrentPosition>(*wizard, box)->displaySpin();
            }
        }
        QCOMPARE(wizard->currentId(), box);
        // All stored fields before typing, to show that the refusal stores nothing.
        const QStringList before = wizardtest::allFields(data::settings());
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QCOMPARE(spin->text(), typed);
        // Whether the page has Finish decides which button is pressed.
        const bool last = wizardtest::hasButton(*wizard, QWizard::FinishButton);
        // A disabled button is expected only on the second reading page, which waits for a
        // different number; the other pages are refused when their button is pressed.
        if (!wizardtest::isEnabled(*wizard, last ? QWizard::FinishButton : QWizard::NextButton)) {
            // The second reading waits for another number: the decimal is no such number.
            QCOMPARE(box, int(PAGE_CALIBRATE_DESK_OTHER_POSITION));
        } else {
            wizard->button(last ? QWizard::FinishButton : QWizard::NextButton)->click();
        }
        // Either way the page stays, exactly one box names the spin box's own range, the typed
        // text stays and no stored field changes.
        QCOMPARE(wizard->currentId(), box);
        QCOMPARE(rig.boxes.texts(), QStringList{QStringLiteral("Please enter a whole number from %1 to %2, without a "
                                                               "decimal.")
                                                    .arg(spin->minimum())
                                                    .arg(spin->maximum())});
        QCOMPARE(spin->text(), typed);
        QCOMPARE(wizardtest::allFields(data::settings()), before);
    }

    // A typed height of 0, which no desk has, is refused with the range and stores nothing.
    void typedZeroHeightIsRefused_data()
    {
        QTest::addColumn<int>("pageId");
        QTest::newRow("sitting") << int(PAGE_SITTING_POSITION);
        QTest::newRow("standing") << int(PAGE_STANDING_POSITION);
    }
    void typedZeroHeightIsRefused()
    {
        QFETCH(int, pageId);
        // Without a desk both height pages take typed heights.
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(true);
            s.setDeskHasPresets(false);
        });
        Configuration wizard;
        wizard.setStartId(pageId);
        wizard.show();
        QSpinBox* spin = pageId == PAGE_SITTING_POSITION
                             ? wizardtest::page<page::SittingPosition>(wizard, pageId)->adjuster()->heightSpin()
                             : wizardtest::page<page::StandingPosition>(wizard, pageId)->adjuster()->heightSpin();
        const QStringList before = wizardtest::allFields(data::settings());
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("0"));
        // Next with 0 typed keeps the page and names the range 1 to 300; nothing is stored.
        wizard.button(QWizard::NextButton)->click();
        QCOMPARE(wizard.currentId(), pageId);
        QCOMPARE(rig.boxes.texts(), QStringList{QStringLiteral("Please enter a number from 1 to 300.")});
        QCOMPARE(wizardtest::allFields(data::settings()), before);
    }

    // The typed height box names its unit, the desk display's.
    void typedHeightBoxShowsItsUnit_data()
    {
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("centimetres") << 0u << "cm";
        QTest::newRow("inches") << 1u << "inches";
    }
    void typedHeightBoxShowsItsUnit()
    {
        QFETCH(uint, unit);
        QFETCH(QString, shown);
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([&](data::Settings& s) {
            s.setDeskHasDisplay(true);
            s.setDisplayUnitDesk(unit);
        });
        Configuration wizard;
        wizard.setStartId(PAGE_STANDING_POSITION);
        wizard.show();
        // The panel holding the typed height box and its unit label.
        QWidget* panel =
            wizardtest::page<page::StandingPosition>(wizard, PAGE_STANDING_POSITION)->adjuster()->typedHeightPanel();
        QSpinBox* spin = panel->findChild<QSpinBox*>();
        QLabel* unitLabel = nullptr;
        // The visible label whose text is the unit; if several match, the last one is kept.
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == shown)
                unitLabel = label;
        }
        QVERIFY(unitLabel);
        // Beside the box, on its right.
        QVERIFY(unitLabel->geometry().left() >= spin->geometry().right());
        // The label is vertically aligned with the box: their centres differ by less than the
        // box's height.
        QVERIFY(qAbs(unitLabel->geometry().center().y() - spin->geometry().center().y()) < spin->height());
    }

    // Heights

    // The second number follows the desk as it moves, so the number confirmed is the one after the
    // move; a number the user typed stays until the desk moves again.
    void secondReadingFollowsTheDesk_data()
    {
        // Raw positions change by 100 per centimetre or 254 per inch. "15 cm up" goes from 1000 to
        // 2500, so 65 + 15 = 80; "6 cm down" goes from 2500 to 1900, giving 59; "4 inches up"
        // moves 1016 raw, so 26 + 4 = 30. The offsets are 6500 - 1000 = 5500 and 6500 - 2500 =
        // 4000.
        QTest::addColumn<uint>("unitBefore");
        QTest::addColumn<int>("d1");
        QTest::addColumn<int>("r1");
        QTest::addColumn<int>("r2");
        QTest::addColumn<int>("shown");
        QTest::addColumn<uint>("offset");
        QTest::newRow("15 cm up") << 0u << 65 << 1000 << 2500 << 80 << 5500u;
        QTest::newRow("6 cm down") << 0u << 65 << 2500 << 1900 << 59 << 4000u;
        QTest::newRow("4 inches up") << 1u << 26 << 1000 << 2016 << 30 << 5600u;
    }
    void secondReadingFollowsTheDesk()
    {
        QFETCH(uint, unitBefore);
        QFETCH(int, d1);
        QFETCH(int, r1);
        QFETCH(int, r2);
        QFETCH(int, shown);
        QFETCH(uint, offset);
        wizardtest::Rig rig(DeskKind::Electric, r1);
        // The stored unit is the one the rows' moves agree with, and it must stay unchanged after
        // Finish.
        storeFresh([&](data::Settings& s) { s.setDisplayUnitDesk(unitBefore); });
        CalibrateDesk wizard;
        wizard.show();
        // Both readings follow a desk moved by its own buttons at full pace, and only while shown.
        QVERIFY(gui::wizard::deskController().isHeightShown());
        wizardtest::page<page::CalibrateDeskCurrentPosition>(wizard, wizard.currentId())->displaySpin()->setValue(d1);
        wizard.next();
        QVERIFY(gui::wizard::deskController().isHeightShown());
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        // The desk stops halfway and then at the end, so the number follows each move, not only
        // the last.
        rig.moveDesk((r1 + r2) / 2);
        rig.moveDesk(r2);
        QCOMPARE(other->displaySpin()->value(), shown);
        // A number typed by the user stays while the desk reports the same position again.
        other->displaySpin()->setValue(shown + 1);
        rig.moveDesk(r2);
        QCOMPARE(other->displaySpin()->value(), shown + 1);
        // A move of 1 raw replaces the typed number with the followed one.
        rig.moveDesk(r2 + 1);
        QCOMPARE(other->displaySpin()->value(), shown);
        // Back at r2 before finishing, so the stored offset matches the row.
        rig.moveDesk(r2);
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(data::settings().DisplayUnitDesk, unitBefore);
        QCOMPARE(data::settings().DeskBaseHeight, offset);
        // The height stops being shown once the wizard has closed.
        QVERIFY(!gui::wizard::deskController().isHeightShown());
    }

    // The height pages show the desk's height as it moves, with or without a display on the desk.
    void heightPagesShowTheHeightAsTheDeskMoves_data()
    {
        // Raw 8500 is 85 cm, or 33.5 inches (85 / 2.54 is about 33.46, shown with one decimal).
        QTest::addColumn<bool>("standing");
        QTest::addColumn<bool>("hasDisplay");
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("sitting, desk with a display") << false << true << 0u << "85cm";
        QTest::newRow("standing, desk with a display") << true << true << 0u << "85cm";
        QTest::newRow("sitting, desk without a display") << false << false << 0u << "85cm";
        QTest::newRow("standing, inches") << true << true << 1u << "33.5\"";
    }
    void heightPagesShowTheHeightAsTheDeskMoves()
    {
        QFETCH(bool, standing);
        QFETCH(bool, hasDisplay);
        QFETCH(uint, unit);
        QFETCH(QString, text);
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        storeFresh([&](data::Settings& s) {
            s.setConnectedDesk(true);
            s.setDeskHasDisplay(hasDisplay);
            s.setDeskHasPresets(false);
            s.setDisplayUnitDesk(unit);
        });
        std::unique_ptr<Base> wizard;
        if (standing)
            wizard = std::make_unique<StandingPosition>();
        else
            wizard = std::make_unique<SittingPosition>();
        wizard->show();
        gui::widget::DeskHeightAdjuster* adjuster =
            standing ? wizardtest::page<page::StandingPosition>(*wizard, PAGE_STANDING_POSITION)->adjuster()
                     : wizardtest::page<page::SittingPosition>(*wizard, PAGE_SITTING_POSITION)->adjuster();
        // The label follows a move made after the page is shown, whether or not the desk has a
        // display.
        rig.moveDesk(8500);
        QVERIFY(adjuster->heightLabel()->isVisible());
        QCOMPARE(adjuster->heightLabel()->text(), text);
    }

    // The arrows beside the height stay where they are as the number gains a digit.
    void heightPageArrowsStayAsTheNumberGrows()
    {
        wizardtest::Rig rig(DeskKind::Electric, 7500);
        storeFresh([&](data::Settings& s) {
            s.setConnectedDesk(true);
            s.setDeskHasPresets(false);
            s.setDisplayUnitDesk(0);
        });
        StandingPosition wizard;
        wizard.show();
        gui::widget::DeskHeightAdjuster* adjuster =
            wizardtest::page<page::StandingPosition>(wizard, PAGE_STANDING_POSITION)->adjuster();
        QVERIFY(adjuster->upButton()->isVisible());
        QLabel* height = adjuster->heightLabel();
        // Once the page has laid the number out whole.
        QTRY_VERIFY(height->width() >= height->sizeHint().width());
        // The up button's position in wizard coordinates, taken once the 75cm reading is laid out.
        const QPoint before = adjuster->upButton()->mapTo(&wizard, QPoint(0, 0));
        // Raw 10900 reads 109cm, one digit more than 75cm.
        rig.moveDesk(10900);
        QCOMPARE(height->text(), QStringLiteral("109cm"));
        QTRY_VERIFY(height->width() >= height->sizeHint().width());
        const QPoint after = adjuster->upButton()->mapTo(&wizard, QPoint(0, 0));
        // The gained digit must not shift the arrow.
        QCOMPARE(after, before);
    }

    // The hint to move the desk names the unit the user thinks in.
    void moveHintNamesTheUnit_data()
    {
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("hint");
        QTest::newRow("centimetres") << 0u
                                     << "Move your workstation up or down a few centimetres until you see a green "
                                        "tick appear.";
        QTest::newRow("inches") << 1u
                                << "Move your workstation up or down a few inches until you see a green tick appear.";
    }
    void moveHintNamesTheUnit()
    {
        QFETCH(uint, unit);
        QFETCH(QString, hint);
        wizardtest::Rig rig(DeskKind::Electric, 7000);
        storeFresh([&](data::Settings& s) { s.setDisplayUnitDesk(unit); });
        CalibrateDesk wizard;
        wizard.show();
        wizard.next();
        auto* other = wizardtest::page<page::CalibrateDeskOtherPosition>(wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
        QStringList shown;
        // Exactly one visible label gives the move hint, in the stored unit.
        for (QLabel* label : other->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().startsWith(QLatin1String("Move your workstation")))
                shown << label->text();
        }
        QCOMPARE(shown, QStringList{hint});
    }

    // Cancel in the setup asks whether to leave it, and stays on Cancel.
    void setupCancelAsksWhetherToLeave_data()
    {
        // A forced setup promises to resume at the next start; otherwise the text points to the
        // icon.
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("first");
        QTest::newRow("forced") << true << "Setup is not complete.\nSetup will resume next time you run %1.";
        QTest::newRow("not forced") << false << "Setup is not complete.\nClick on the %1 icon to complete setup.";
    }
    void setupCancelAsksWhetherToLeave()
    {
        QFETCH(bool, forced);
        QFETCH(QString, first);
        dialogtest::configure({QStringLiteral("ForceConfiguration=%1").arg(forced ? "true" : "false")});
        wizardtest::Rig rig(DeskKind::None);
        Configuration wizard;
        wizard.show();
        // The first Cancel is answered Cancel: the question shows and the wizard stays.
        rig.boxes.setNextAnswer(QMessageBox::Cancel);
        wizard.button(QWizard::CancelButton)->click();
        QVERIFY(wizard.isVisible());
        QCOMPARE(rig.boxes.shown().size(), 1);
        const gui::MessageBox::Shown box = rig.boxes.shown().first();
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // The first text's %1 is the application title, and the question ends with a blank line
        // and "Leave the setup now?".
        QCOMPARE(box.text,
                 first.arg(gui::Application::applicationTitle()) + QStringLiteral("\n\nLeave the setup now?"));
        // The second Cancel, answered OK, closes the wizard as rejected.
        rig.boxes.setNextAnswer(QMessageBox::Ok);
        wizard.button(QWizard::CancelButton)->click();
        QVERIFY(!wizard.isVisible());
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
    }

    // On the sitting page a stored standing height of 0 counts as none, so the 12000 reading
    // passes, and raw 0 is a valid reading at the desk's lowest. An unplugged desk or the manual
    // driver cannot be read. On the standing page a stored sitting height of 0 still counts, so 1
    // passes and 0 is refused.
    void heightPagesRefuseWhatCannotBeAHeight_data()
    {
        QTest::addColumn<bool>("standing");
        QTest::addColumn<DeskKind>("deskKind");
        QTest::addColumn<bool>("connectedDesk");
        // The desk's raw position, or without a connected desk the typed height.
        QTest::addColumn<int>("position");
        // The stored heights: raw positions, or without a connected desk the typed ones.
        QTest::addColumn<uint>("sitting");
        QTest::addColumn<uint>("standingStored");
        QTest::addColumn<QString>("warning"); // empty: accepted
        QTest::addColumn<QString>("stored");  // "field=value" after the run
        const QString unreadable = QStringLiteral("The height of the desk cannot be read.");
        const QString lower = QStringLiteral("Sitting height must be lower than standing height.");
        const QString higher = QStringLiteral("Standing height must be higher than sitting height.");
        QTest::newRow("sitting below standing")
            << false << DeskKind::Electric << true << 7200 << 0u << 11000u << QString() << "SittingPosition=7200";
        QTest::newRow("sitting at standing")
            << false << DeskKind::Electric << true << 11000 << 0u << 11000u << lower << "SittingPosition=0";
        QTest::newRow("sitting without standing")
            << false << DeskKind::Electric << true << 12000 << 0u << 0u << QString() << "SittingPosition=12000";
        QTest::newRow("sitting at the desk's lowest")
            << false << DeskKind::Electric << true << 0 << 5000u << 11000u << QString() << "SittingPosition=0";
        QTest::newRow("sitting, desk unplugged")
            << false << DeskKind::None << true << 0 << 0u << 11000u << unreadable << "SittingPosition=0";
        QTest::newRow("sitting, manual driver")
            << false << DeskKind::Manual << true << 0 << 0u << 11000u << unreadable << "SittingPosition=0";
        QTest::newRow("standing above sitting")
            << true << DeskKind::Electric << true << 11000 << 7200u << 0u << QString() << "StandingPosition=0";
        QTest::newRow("standing above sitting at the desk's lowest")
            << true << DeskKind::Electric << true << 1 << 0u << 0u << QString() << "StandingPosition=0";
        QTest::newRow("standing at sitting")
            << true << DeskKind::Electric << true << 7200 << 7200u << 0u << higher << "StandingPosition=0";
        QTest::newRow("standing at the desk's lowest")
            << true << DeskKind::Electric << true << 0 << 0u << 0u << higher << "StandingPosition=0";
        QTest::newRow("standing, desk unplugged")
            << true << DeskKind::None << true << 0 << 7200u << 0u << unreadable << "StandingPosition=0";
    }
    void heightPagesRefuseWhatCannotBeAHeight()
    {
        QFETCH(bool, standing);
        QFETCH(DeskKind, deskKind);
        QFETCH(bool, connectedDesk);
        QFETCH(int, position);
        QFETCH(uint, sitting);
        QFETCH(uint, standingStored);
        QFETCH(QString, warning);
        QFETCH(QString, stored);
        // The rig's desk stands at the row's raw position.
        wizardtest::Rig rig(deskKind, position);
        storeFresh([&](data::Settings& s) {
            s.setConnectedDesk(connectedDesk);
            s.setDeskHasPresets(false);
            s.setDisplayUnit(0);
            // Connected rows store raw positions; the other rows store typed display heights.
            if (connectedDesk) {
                s.setSittingPosition(sitting);
                s.setStandingPosition(standingStored);
            } else {
                s.setSittingPositionDisplay(sitting);
                s.setStandingPositionDisplay(standingStored);
            }
        });
        std::unique_ptr<Base> wizard;
        if (standing)
            wizard = std::make_unique<StandingPosition>();
        else
            wizard = std::make_unique<SittingPosition>();
        wizard->show();
        if (!connectedDesk) {
            gui::widget::DeskHeightAdjuster* adjuster =
                standing ? wizardtest::page<page::StandingPosition>(*wizard, PAGE_STANDING_POSITION)->adjuster()
                         : wizardtest::page<page::SittingPosition>(*wizard, PAGE_SITTING_POSITION)->adjuster();
            adjuster->heightSpin()->setValue(position);
        }
        // These single-page wizards offer Finish and no Next.
        QVERIFY(wizardtest::isEnabled(*wizard, QWizard::FinishButton));
        QVERIFY(!wizardtest::hasButton(*wizard, QWizard::NextButton));
        wizard->button(QWizard::FinishButton)->click();
        // Accepted means no box and the result Accepted. Refused means the wizard stays open with
        // one box whose text starts with the row's warning.
        if (warning.isEmpty()) {
            QVERIFY(rig.boxes.shown().isEmpty());
            QCOMPARE(wizard->result(), int(QDialog::Accepted));
        } else {
            QVERIFY(wizard->isVisible());
            QCOMPARE(rig.boxes.shown().size(), 1);
            QVERIFY2(rig.boxes.texts().first().startsWith(warning), qPrintable(rig.boxes.texts().first()));
        }
        // Only the field the row names is compared, printed through field().
        const QString key = stored.section(QLatin1Char('='), 0, 0);
        QCOMPARE(QStringLiteral("%1=%2").arg(key, wizardtest::field(data::settings(), key)), stored);
    }

    // A height page takes the desk's height where it shows the move buttons and the typed height
    // where it shows the entry box, and holds what it takes to the other stored height of its kind.
    void heightPagesCompareWhatTheyTake_data()
    {
        QTest::addColumn<int>("wizardType");
        QTest::addColumn<bool>("standing");
        QTest::addColumn<DeskKind>("deskKind");
        QTest::addColumn<bool>("connectedDesk"); // the stored ConnectedDesk
        QTest::addColumn<int>("position");       // the desk's raw position, or the typed height
        QTest::addColumn<QString>("stored");     // the other heights stored before: "sit stand sitShown standShown"
        QTest::addColumn<QString>("warning");    // empty: accepted
        QTest::addColumn<QString>("after");      // "field=value" after the page
        const QString lower = QStringLiteral("Sitting height must be lower than standing height.");
        const QString higher = QStringLiteral("Standing height must be higher than sitting height.");
        const int sittingWizard = WIZARD_SITTING_POSITION;
        const int standingWizard = WIZARD_STANDING_POSITION;
        const int setup = WIZARD_CONFIGURATION;
        // Both shown heights are 55 after a display calibration; the page reads the desk instead.
        QTest::newRow("sitting read, stored standalone, below standing")
            << sittingWizard << false << DeskKind::Electric << false << 3058 << "0 5735 55 55" << QString()
            << "SittingPosition=3058";
        QTest::newRow("sitting read, stored standalone, at standing")
            << sittingWizard << false << DeskKind::Electric << false << 5735 << "2000 5735 55 55" << lower
            << "SittingPosition=2000";
        QTest::newRow("sitting read, connected, below standing")
            << sittingWizard << false << DeskKind::Electric << true << 3058 << "0 5735 55 55" << QString()
            << "SittingPosition=3058";
        QTest::newRow("sitting read, stored standalone, no desk")
            << sittingWizard << false << DeskKind::None << false << 0 << "2000 5735 55 55"
            << QStringLiteral("The height of the desk cannot be read.") << "SittingPosition=2000";
        // A standing reading above sitting is accepted and leaves the stored shown standing height
        // at 55.
        QTest::newRow("standing read, stored standalone, above sitting")
            << standingWizard << true << DeskKind::Electric << false << 6000 << "3058 5735 55 55" << QString()
            << "StandingPositionDisplay=55";
        // Raw 3000 is below the stored sitting 3058, so the reading is refused and the standing
        // height stays 5735.
        QTest::newRow("standing read, stored standalone, below sitting")
            << standingWizard << true << DeskKind::Electric << false << 3000 << "3058 5735 55 55" << higher
            << "StandingPosition=5735";
        QTest::newRow("standing read, connected, at sitting")
            << standingWizard << true << DeskKind::Electric << true << 3058 << "3058 5735 55 55" << higher
            << "StandingPosition=5735";
        // In the setup without a desk the heights are typed; the sitting one is checked on the standing page.
        QTest::newRow("setup, sitting typed below standing") << setup << false << DeskKind::None << false << 70
                                                             << "0 0 0 120" << QString() << "SittingPositionDisplay=70";
        // A typed 120 equal to the stored standing 120 passes on the sitting page.
        QTest::newRow("setup, sitting typed at standing") << setup << false << DeskKind::None << false << 120
                                                          << "0 0 0 120" << QString() << "SittingPositionDisplay=120";
        QTest::newRow("setup, sitting typed at the lowest")
            << setup << false << DeskKind::None << false << 1 << "0 0 0 0" << QString() << "SittingPositionDisplay=1";
        QTest::newRow("setup, standing typed above sitting")
            << setup << true << DeskKind::None << false << 120 << "0 0 70 0" << QString()
            << "StandingPositionDisplay=120";
        // On the standing page a typed height equal to sitting (70) is refused, as are one below
        // it (5 under 300) and one at the lowest sitting height (1 at 1).
        QTest::newRow("setup, standing typed at sitting")
            << setup << true << DeskKind::None << false << 70 << "0 0 70 0" << higher << "StandingPositionDisplay=0";
        QTest::newRow("setup, standing typed below sitting")
            << setup << true << DeskKind::None << false << 5 << "0 0 300 0" << higher << "StandingPositionDisplay=0";
        QTest::newRow("setup, standing typed at the lowest sitting")
            << setup << true << DeskKind::None << false << 1 << "0 0 1 0" << higher << "StandingPositionDisplay=0";
    }
    void heightPagesCompareWhatTheyTake()
    {
        QFETCH(int, wizardType);
        QFETCH(bool, standing);
        QFETCH(DeskKind, deskKind);
        QFETCH(bool, connectedDesk);
        QFETCH(int, position);
        QFETCH(QString, stored);
        QFETCH(QString, warning);
        QFETCH(QString, after);
        wizardtest::Rig rig(deskKind, position);
        // The four stored heights, in the order sit, stand, sitShown, standShown.
        const QStringList heights = stored.split(QLatin1Char(' '));
        storeFresh([&](data::Settings& s) {
            s.setConnectedDesk(connectedDesk);
            s.setDeskHasPresets(false);
            s.setDeskHasDisplay(true);
            s.setDisplayUnit(0);
            s.setSittingPosition(heights.at(0).toUInt());
            s.setStandingPosition(heights.at(1).toUInt());
            s.setSittingPositionDisplay(heights.at(2).toUInt());
            s.setStandingPositionDisplay(heights.at(3).toUInt());
        });
        const int pageId = standing ? PAGE_STANDING_POSITION : PAGE_SITTING_POSITION;
        std::unique_ptr<Base> wizard;
        // The setup wizard is started at the height page; the single-purpose wizards open on it.
        if (wizardType == WIZARD_CONFIGURATION) {
            wizard = std::make_unique<Configuration>();
            wizard->setStartId(pageId);
        } else if (standing) {
            wizard = std::make_unique<StandingPosition>();
        } else {
            wizard = std::make_unique<SittingPosition>();
        }
        wizard->show();
        gui::widget::DeskHeightAdjuster* adjuster =
            standing ? wizardtest::page<page::StandingPosition>(*wizard, pageId)->adjuster()
                     : wizardtest::page<page::SittingPosition>(*wizard, pageId)->adjuster();
        // What the page shows is what it takes.
        const bool typed = wizardType == WIZARD_CONFIGURATION;
        // The setup rows run without a desk and show the typed box; the single-purpose wizards
        // show the move buttons.
        QCOMPARE(adjuster->typedHeightPanel()->isVisible(), typed);
        QCOMPARE(adjuster->buttonsPanel()->isVisible(), !typed);
        if (typed)
            adjuster->heightSpin()->setValue(position);
        // On a page with Finish an accepted height closes the wizard; on a page with Next it moves
        // on.
        const bool last = wizardtest::hasButton(*wizard, QWizard::FinishButton);
        wizard->button(last ? QWizard::FinishButton : QWizard::NextButton)->click();
        if (warning.isEmpty()) {
            QVERIFY2(rig.boxes.shown().isEmpty(), qPrintable(rig.boxes.texts().join(QLatin1Char('|'))));
            // Accepted means the wizard left the page or closed as accepted.
            QVERIFY(wizard->currentId() != pageId || wizard->result() == QDialog::Accepted);
        } else {
            QCOMPARE(wizard->currentId(), pageId);
            QCOMPARE(rig.boxes.shown().size(), 1);
            QVERIFY2(rig.boxes.texts().first().startsWith(warning), qPrintable(rig.boxes.texts().first()));
        }
        const QString key = after.section(QLatin1Char('='), 0, 0);
        QCOMPARE(QStringLiteral("%1=%2").arg(key, wizardtest::field(data::settings(), key)), after);
    }

    // What the Linak cable reports, taken as the sitting height by the sitting-height wizard, and the
    // desk driven back to the stored sitting height from elsewhere.
    void sittingHeightFromTheCableCanBeDrivenTo_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<bool>("isHeight");
        QTest::addColumn<QString>("goTo"); // the go-to report that drives the desk back
        QTest::newRow("desk at its lowest") << 0 << true << "05 00 00";
        QTest::newRow("one above its lowest") << 1 << true << "05 01 00";
        // 19999 is the highest end stop set below.
        QTest::newRow("highest reading") << 19999 << true << "05 1F 4E";
        // Not a height: the stored 5000 stays.
        QTest::newRow("20000 is no reading") << 20000 << false << "05 88 13";
        QTest::newRow("all bits set") << 0xFFFF << false << "05 88 13";
    }
    void sittingHeightFromTheCableCanBeDrivenTo()
    {
        QFETCH(int, raw);
        QFETCH(bool, isHeight);
        QFETCH(QString, goTo);
        support::FakeClock clock;
        wizardtest::Rig rig(DeskKind::Linak, 9000);
        // End stops 0 and 19999 bound the heights the cable can report.
        rig.cable->setEndStops(0, 19999);
        storeFresh([](data::Settings& s) {
            s.setConnectedDesk(true);
            s.setDeskHasPresets(false);
            s.setSittingPosition(5000);
            s.setStandingPosition(0);
        });
        // The cable is told to report the row's raw value, and one query tick brings it to the
        // driver.
        rig.cable->setReportedHeight(raw);
        rig.linak->onTimerQueryTimeout();

        SittingPosition wizard;
        wizard.show();
        // Finish takes the reading as the sitting height.
        wizard.button(QWizard::FinishButton)->click();
        // A reading is stored as it is. 20000 and 0xFFFF are not heights, so the stored 5000 stays
        // and the cannot-read message shows.
        const int stored = isHeight ? raw : 5000;
        QCOMPARE(int(data::settings().SittingPosition), stored);
        if (isHeight) {
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
            QVERIFY(rig.boxes.shown().isEmpty());
        } else {
            QVERIFY(wizard.isVisible());
            QCOMPARE(rig.boxes.texts(), QStringList{QStringLiteral("The height of the desk cannot be read. Check "
                                                                   "that the desk is connected and try again.")});
        }

        // With the reported value cleared, one more query brings the controller back to the rig's
        // raw 9000, the start of the drive.
        rig.cable->setReportedHeight(std::nullopt);
        rig.linak->onTimerQueryTimeout();
        QCOMPARE(rig.host.deskController.position(), 9000);
        rig.host.deskController.setSittingPosition(int(data::settings().SittingPosition));
        rig.cable->clearLog();
        rig.host.deskController.moveToSittingPosition();
        // The driver's move timer, found by object name, shows when the drive is over.
        auto* moveTimer = rig.linak->findChild<QTimer*>(QStringLiteral("moveTimer"));
        // Up to 100 ticks of 20 ms each, ending once the timer stops, so the drive finishes in
        // fake time.
        for (int tick = 0; tick < 100 && moveTimer->isActive(); ++tick) {
            clock.advanceMSecs(20);
            rig.linak->onTimerMoveTimeout();
        }
        // The desk ends at the stored height; the first report sent is the row's go-to report and
        // the last one is the stop report.
        QCOMPARE(rig.cable->height(), stored);
        QCOMPARE(rig.host.deskController.position(), stored);
        QVERIFY(!rig.cable->sets().isEmpty());
        QCOMPARE(rig.cable->sets().first(), goTo);
        QCOMPARE(rig.cable->sets().last(), QStringLiteral("05 01 80"));
    }

    // Without a desk cable the setup takes typed heights, the standing one above the sitting one.
    void setupWithoutADeskTakesOnlyAStandingHeightAboveTheSittingOne()
    {
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([](data::Settings& s) {
            s.setDeskHasPresets(false);
            s.setDisplayUnit(0);
        });
        Configuration wizard;
        wizard.setStartId(PAGE_SITTING_POSITION);
        wizard.show();
        // Sitting 1 is accepted and stored as the shown sitting height 1.
        wizardtest::page<page::SittingPosition>(wizard, PAGE_SITTING_POSITION)->adjuster()->heightSpin()->setValue(1);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(PAGE_STANDING_POSITION));
        QCOMPARE(data::settings().SittingPositionDisplay, 1u);
        QSpinBox* standing =
            wizardtest::page<page::StandingPosition>(wizard, PAGE_STANDING_POSITION)->adjuster()->heightSpin();
        // Standing 1 is not above sitting 1, so it is refused with one box and the page stays.
        standing->setValue(1);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(PAGE_STANDING_POSITION));
        QCOMPARE(rig.boxes.texts(), QStringList{QStringLiteral("Standing height must be higher than sitting height.")});
        // 120 passes, and the wizard moves on to the weight page.
        standing->setValue(120);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(PAGE_USER_WEIGHT));
        QCOMPARE(data::settings().StandingPositionDisplay, 120u);
    }

    // With presets, the sitting wizard goes on to a note page about the desk control that can
    // finish; the sitting height 7200 is already stored when Next is pressed.
    void sittingWizardWithPresetsEndsOnTheNote()
    {
        wizardtest::Rig rig(DeskKind::Electric, 7200);
        storeFresh([](data::Settings& s) {
            s.setConnectedDesk(true);
            s.setDeskHasPresets(true);
        });
        SittingPosition wizard;
        wizard.show();
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::NextButton));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(PAGE_SITTING_POSITION_DESK_CONTROL));
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
        QCOMPARE(data::settings().SittingPosition, 7200u);
    }

    // Shortcut

    void captureBuildsTheShortcutFromWholeKeyNames_data()
    {
        // The listed codes are pressed in order, then released. Four keys and modifiers alone are
        // refused, a key repeated while held counts once, and no keys at all restores the stored
        // Ctrl+F12.
        QTest::addColumn<QList<int>>("keys"); // virtual-key codes pressed, in order
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Ctrl then M") << QList<int>{17, 77} << "Ctrl+M" << true;
        QTest::newRow("Ctrl, Alt and A") << QList<int>{17, 18, 65} << "Ctrl+Alt+A" << true;
        QTest::newRow("four keys") << QList<int>{17, 18, 16, 75} << "Ctrl+Alt+Shift+K" << false;
        QTest::newRow("modifiers only") << QList<int>{17, 18} << "Ctrl+Alt" << false;
        QTest::newRow("a key held down repeats") << QList<int>{119, 119, 119} << "F8" << true;
        QTest::newRow("no key restores the shortcut before") << QList<int>{} << "Ctrl+F12" << true;
    }
    void captureBuildsTheShortcutFromWholeKeyNames()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([](data::Settings& s) {
            s.setHotkey(QStringLiteral("Ctrl+F12"));
            // An enabled stored shortcut, so its grab can be observed.
            s.setHotkeyEnabled(true);
        });
        // The listener is started so that shortcuts are grabbed.
        rig.host.listener.start();
        {
            Hotkey wizard;
            wizard.show();
            // While the wizard is open the stored shortcut is not grabbed.
            QCOMPARE(rig.host.source->heldGrabs().size(), 0);
            // Option 1 leads to the capture page.
            wizardtest::page<page::HotkeyOptions>(wizard, PAGE_HOTKEY_OPTIONS)->options()->setCheckedId(1);
            wizard.next();
            QCOMPARE(wizard.currentId(), int(PAGE_HOTKEY));
            auto* capture = wizardtest::page<page::Hotkey>(wizard, PAGE_HOTKEY);
            // While capturing, Finish stays disabled until a shortcut is taken.
            capture->setButton()->click();
            QVERIFY(capture->isCapturing());
            QVERIFY(!wizardtest::isEnabled(wizard, QWizard::FinishButton));
            // All presses, then all releases, as fake source events.
            for (int key : keys)
                rig.host.source->key(quint16(key), true);
            for (int key : keys)
                rig.host.source->key(quint16(key), false);
            // The capture timeout is called directly instead of waiting for its timer.
            capture->onCaptureTimeout();
            QCOMPARE(capture->shortcutEdit()->text(), text);
            QCOMPARE(capture->isComplete(), valid);
            QCOMPARE(wizardtest::isEnabled(wizard, QWizard::FinishButton), valid);
            // A message shows exactly when the shortcut is refused.
            QCOMPARE(capture->message()->text().isEmpty(), valid);
            if (valid) {
                wizard.button(QWizard::FinishButton)->click();
                QCOMPARE(data::settings().Hotkey, text);
            }
        }
        // The stored shortcut is registered again when the wizard ends.
        QCOMPARE(rig.host.source->heldGrabs().size(), 1);
        rig.host.listener.stop();
    }

    void shortcutOptionsFinishTheShortcutWizard_data()
    {
        // A stored shortcut from the ready-made list preselects option 0, and any other preselects
        // option 1. Option 1 leads on to the capture page, so it cannot finish here and Hotkey
        // stays as stored. Option 2 finishes with the shortcut off but its text kept.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<uint>("preselected");
        QTest::addColumn<uint>("choice");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("hotkey");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ready-made") << "Ctrl+M" << 0u << 0u << true << "Ctrl+M" << true;
        QTest::newRow("own") << "Ctrl+Alt+K" << 1u << 1u << false << "Ctrl+Alt+K" << false;
        QTest::newRow("none keeps the text") << "F2" << 0u << 2u << true << "F2" << false;
    }
    void shortcutOptionsFinishTheShortcutWizard()
    {
        QFETCH(QString, stored);
        QFETCH(uint, preselected);
        QFETCH(uint, choice);
        QFETCH(bool, final);
        QFETCH(QString, hotkey);
        QFETCH(bool, enabled);
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([&](data::Settings& s) { s.setHotkey(stored); });
        Hotkey wizard;
        wizard.show();
        auto* options = wizardtest::page<page::HotkeyOptions>(wizard, PAGE_HOTKEY_OPTIONS);
        QCOMPARE(options->options()->checkedId(), preselected);
        options->options()->setCheckedId(choice);
        // Finish is enabled only for options that end the wizard on this page.
        QCOMPARE(wizardtest::isEnabled(wizard, QWizard::FinishButton), final);
        if (final)
            wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(data::settings().Hotkey, hotkey);
        QCOMPARE(data::settings().HotkeyEnabled, enabled);
    }

    // The ready-made shortcuts read in the user's language, and store the key names the shortcut is
    // registered by.
    void shortcutListInTheUsersLanguage_data()
    {
        // "` key" is stored in English whatever the language and shown translated; a function key
        // reads the same in both.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << int(QLocale::English) << "` key"
                                 << "` key";
        QTest::newRow("Dutch") << int(QLocale::Dutch) << "` key"
                               << "` toets";
        QTest::newRow("Dutch, a function key") << int(QLocale::Dutch) << "F6"
                                               << "F6";
    }
    void shortcutListInTheUsersLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The translation for the row's language is loaded into the installation before the wizard
        // is built.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([&](data::Settings& s) { s.setHotkey(stored); });
        Hotkey wizard;
        wizard.show();
        auto* options = wizardtest::page<page::HotkeyOptions>(wizard, PAGE_HOTKEY_OPTIONS);
        // The stored ready-made shortcut preselects option 0 and appears in the list translated.
        QCOMPARE(options->options()->checkedId(), 0u);
        QCOMPARE(options->shortcuts()->currentText(), shown);
        // Another entry and back, as the user picks it.
        options->shortcuts()->setCurrentIndex(0);
        // Selecting the stored entry again after another one makes the stored value come from the
        // chosen entry.
        options->shortcuts()->setCurrentIndex(options->shortcuts()->findText(shown));
        wizard.button(QWizard::FinishButton)->click();
        // The stored text is the untranslated key name, and the listener accepts it.
        QCOMPARE(data::settings().Hotkey, stored);
        QVERIFY(recorder::Listener_::isValidHotkey(data::settings().Hotkey));
    }

    // The words added beside the boxes and under the connection test fit on their pages, wholly
    // shown, in each language.
    void newWordsFitOnTheirPages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("scene");
        // One row for each layout language and each of four scenes.
        for (const auto& [language, name] : support::kLayoutLanguages) {
            for (const char* scene : {"first reading", "second reading", "connection help", "typed height"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(scene))))
                    << int(language) << QString::fromLatin1(scene);
        }
    }
    void newWordsFitOnTheirPages()
    {
        QFETCH(int, language);
        QFETCH(QString, scene);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // A support contact and URL, so the connection help shows its contact text.
        dialogtest::configure({QStringLiteral("ConnectedDesk=true"), QStringLiteral("SupportContact=Desk Support"),
                               QStringLiteral("SupportURL=https://help.example/")});
        const bool secondReading = scene == QLatin1String("second reading");
        const bool reading = secondReading || scene == QLatin1String("first reading");
        // The reading scenes need an electric desk at 7000; the others run without a desk.
        wizardtest::Rig rig(reading ? DeskKind::Electric : DeskKind::None, 7000);
        storeFresh([](data::Settings& s) {
            s.setDeskHasDisplay(true);
            s.setDisplayUnitDesk(1);
        });
        std::unique_ptr<Base> wizard;
        QWidget* words = nullptr;
        if (secondReading) {
            wizard = std::make_unique<CalibrateDesk>();
            wizard->show();
            wizard->next();
            rig.moveDesk(8000);
            auto* other =
                wizardtest::page<page::CalibrateDeskOtherPosition>(*wizard, PAGE_CALIBRATE_DESK_OTHER_POSITION);
            // The second number equals the first reading, so the waiting hint shows and is checked
            // as well.
            other->displaySpin()->setValue(wizard->field(QStringLiteral("CurrentPositionDisplay")).toInt());
            words = other->numberRow();
        } else if (reading) {
            wizard = std::make_unique<CalibrateDesk>();
            wizard->show();
            // For the first reading, the whole page is checked.
            words = wizard->currentPage();
        } else if (scene == QLatin1String("connection help")) {
            wizard = std::make_unique<DeskError>();
            wizard->setStartId(PAGE_TEST_CONNECTION);
            wizard->show();
            // The help text is itself a label, and findChildren does not include the widget it is
            // called on.
            words = wizardtest::page<page::TestConnection>(*wizard, PAGE_TEST_CONNECTION)->helpText();
        } else {
            wizard = std::make_unique<Configuration>();
            wizard->setStartId(PAGE_SITTING_POSITION);
            wizard->show();
            words =
                wizardtest::page<page::SittingPosition>(*wizard, PAGE_SITTING_POSITION)->adjuster()->typedHeightPanel();
        }
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        QWidget* shownPage = wizard->currentPage();
        QList<QLabel*> labels = words->findChildren<QLabel*>();
        // So words is added to the list itself when it is a label.
        if (auto* label = qobject_cast<QLabel*>(words))
            labels << label;
        int checked = 0;
        for (QLabel* label : labels) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            ++checked;
            const QRect onPage(label->mapTo(shownPage, QPoint()), label->size());
            // Each visible label with text must lie wholly within the page and be tall enough for
            // its text: wrapped to its width, or its hint height if not wrapped. An unwrapped
            // label must also be wide enough.
            QVERIFY2(shownPage->rect().contains(onPage), qPrintable(label->text()));
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(needed <= label->height(), qPrintable(label->text()));
            if (!label->wordWrap())
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        // At least one label must be checked, so a scene with nothing visible fails.
        QVERIFY(checked > 0);
    }

    // Weight

    // The list shows the weight that is stored, also one between its steps, and keeps it.
    void weightShownIsTheWeightStored_data()
    {
        // The list holds even weights, so a stored odd weight gets its own entry between its
        // neighbours (74 75 76). 200 is the last entry, hence "-". 75 kg reads as 165 in pounds,
        // between 160 and 170.
        QTest::addColumn<uint>("stored");
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("shown"); // the entries before, at and after the selection
        QTest::newRow("default 75 kg") << 75u << 0u << "74 75 76";
        QTest::newRow("even 74 kg") << 74u << 0u << "72 74 76";
        QTest::newRow("25 kg, above the lowest") << 25u << 0u << "24 25 26";
        QTest::newRow("199 kg, below the highest") << 199u << 0u << "198 199 200";
        QTest::newRow("200 kg, the highest") << 200u << 0u << "198 200 -";
        QTest::newRow("75 kg in pounds") << 75u << 1u << "160 165 170";
    }
    void weightShownIsTheWeightStored()
    {
        QFETCH(uint, stored);
        QFETCH(uint, unit);
        QFETCH(QString, shown);
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([&](data::Settings& s) {
            s.setDisplayUnit(unit);
            s.setUserWeight(stored);
        });
        Configuration wizard;
        wizard.setStartId(PAGE_USER_WEIGHT);
        wizard.show();
        QComboBox* list = wizardtest::page<page::UserWeight>(wizard, PAGE_USER_WEIGHT)->weightCombo();
        // The selection is never the first entry in these rows, so at - 1 names a real entry.
        const int at = list->currentIndex();
        // "-" stands for no entry after the selection.
        const QString next = at + 1 < list->count() ? list->itemText(at + 1) : QStringLiteral("-");
        QCOMPARE(QStringList({list->itemText(at - 1), list->currentText(), next}).join(QLatin1Char(' ')), shown);
        // Next stores the weight, which must equal the one stored before.
        wizard.next();
        QCOMPARE(data::settings().UserWeight, stored);
    }

    void weightListsAndUnits()
    {
        wizardtest::Rig rig(DeskKind::None);
        storeFresh([](data::Settings& s) {
            s.setDisplayUnit(0);
            s.setUserWeight(75);
        });
        Configuration wizard;
        wizard.setStartId(PAGE_USER_WEIGHT);
        wizard.show();
        auto* weight = wizardtest::page<page::UserWeight>(wizard, PAGE_USER_WEIGHT);
        QComboBox* list = weight->weightCombo();
        // The even weights, and the stored odd one in its place.
        QCOMPARE(list->count(), 90);
        // Even weights from 24 to 200 make (200 - 24) / 2 + 1 = 89 entries, plus the stored 75,
        // which gives 90.
        QCOMPARE(list->itemText(0), QStringLiteral("24"));
        QCOMPARE(list->itemText(89), QStringLiteral("200"));
        QCOMPARE(list->currentText(), QStringLiteral("75"));
        QCOMPARE(data::settings().UserWeight, 75u);

        // In pounds the list runs from 50 to 440 in steps of 5, which makes (440 - 50) / 5 + 1 =
        // 79 entries. 75 kg shows as 165, and the unit is stored at once with the weight
        // unchanged.
        weight->unitCombo()->setCurrentIndex(1);
        QCOMPARE(list->count(), 79);
        QCOMPARE(list->itemText(0), QStringLiteral("50"));
        QCOMPARE(list->itemText(78), QStringLiteral("440"));
        QCOMPARE(list->currentText(), QStringLiteral("165"));
        QCOMPARE(data::settings().UserWeight, 75u);
        QCOMPARE(data::settings().DisplayUnit, 1u);

        // 170 pounds is stored as 77 kg.
        list->setCurrentIndex(list->findText(QStringLiteral("170")));
        QCOMPARE(data::settings().UserWeight, 77u);
        weight->unitCombo()->setCurrentIndex(0);
        // Back in kilograms, 74 is on the list and is stored.
        list->setCurrentIndex(list->findText(QStringLiteral("74")));
        QCOMPARE(data::settings().UserWeight, 74u);

        // New settings are stored while the wizard is open; hiding and showing it reloads them,
        // and 200 kg in pounds is the last entry, 440.
        storeFresh([](data::Settings& s) {
            s.setDisplayUnit(1);
            s.setUserWeight(200);
        });
        wizard.hide();
        wizard.show();
        QCOMPARE(list->currentText(), QStringLiteral("440"));
        QCOMPARE(weight->unitCombo()->currentIndex(), 1);
        QCOMPARE(data::settings().UserWeight, 200u);
    }

    // Automatic adjustment

    void automaticMovementIsOnOnlyOnceAcknowledged_data()
    {
        // Answers per page; "-" stays on the page without Next. No stores 0 at once. Yes followed
        // by a cancelled question, or by an unticked warning, stores 0. A ticked warning or a Yes
        // to collision detection stores 1, and a stored 2 stays 2.
        QTest::addColumn<uint>("before");
        QTest::addColumn<QString>("answers"); // on pages 24, 25 and 26, as far as they go
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<uint>("after");
        QTest::newRow("No stores off at once") << 1u << "0" << true << 0u;
        QTest::newRow("Yes then cancel on the question") << 0u << "1 1" << true << 0u;
        QTest::newRow("Yes, then the warning cancelled") << 0u << "1 1 -" << true << 0u;
        QTest::newRow("Yes, then the warning ticked") << 0u << "1 1 1" << false << 1u;
        QTest::newRow("Yes with collision detection") << 0u << "1 0" << false << 1u;
        QTest::newRow("a stored mode 2 stays 2") << 2u << "1 2 1" << false << 2u;
    }
    void automaticMovementIsOnOnlyOnceAcknowledged()
    {
        QFETCH(uint, before);
        QFETCH(QString, answers);
        QFETCH(bool, cancel);
        QFETCH(uint, after);
        wizardtest::Rig rig(DeskKind::Electric);
        storeFresh([&](data::Settings& s) { s.setDeskAutoAdjust(before); });
        Configuration wizard;
        wizard.setStartId(PAGE_DESK_AUTO_ADJUST);
        wizard.show();
        const QStringList steps = answers.split(QLatin1Char(' '));
        // Each step answers the current page and then presses Next, unless the step is "-".
        for (int i = 0; i < steps.size(); ++i) {
            const int id = wizard.currentId();
            // The warning's acknowledgement is ticked only for a step of "1".
            if (id == PAGE_DESK_AUTO_ADJUST)
                wizardtest::page<page::DeskAutoAdjust>(wizard, id)->options()->setCheckedId(steps.at(i).toUInt());
            else if (id == PAGE_DESK_AUTO_ADJUST_PIEZO)
                wizardtest::page<page::DeskAutoAdjustPiezo>(wizard, id)->options()->setCheckedId(steps.at(i).toUInt());
            else if (id == PAGE_DESK_AUTO_ADJUST_WARNING && steps.at(i) == QLatin1String("1"))
                wizardtest::page<page::DeskAutoAdjustWarning>(wizard, id)->acknowledgement()->setChecked(true);
            // A "-" step leaves the wizard on the warning page.
            if (steps.at(i) != QLatin1String("-"))
                wizard.next();
        }
        // Cancel asks the question, which is answered OK and closes the wizard.
        if (cancel) {
            rig.boxes.setNextAnswer(QMessageBox::Ok);
            wizard.button(QWizard::CancelButton)->click();
            QVERIFY(!wizard.isVisible());
        }
        // The mode stored after the run.
        QCOMPARE(data::settings().DeskAutoAdjust, after);
    }

    // Only an explicit Yes skips the warning: pressing on through the question leads to it.
    void collisionQuestionStartsOnDontKnow()
    {
        wizardtest::Rig rig(DeskKind::Electric);
        storeFresh([](data::Settings& s) { s.setDeskAutoAdjust(0); });
        {
            Configuration wizard;
            wizard.setStartId(PAGE_DESK_AUTO_ADJUST);
            wizard.show();
            wizardtest::page<page::DeskAutoAdjust>(wizard, PAGE_DESK_AUTO_ADJUST)->options()->setCheckedId(1);
            wizard.next();
            // The collision question starts on option 2.
            QCOMPARE(wizardtest::page<page::DeskAutoAdjustPiezo>(wizard, PAGE_DESK_AUTO_ADJUST_PIEZO)
                         ->options()
                         ->checkedId(),
                     2u);
            // Pressing on leads to the warning, whose Next stays disabled until the
            // acknowledgement is ticked.
            wizard.next();
            QCOMPARE(wizard.currentId(), int(PAGE_DESK_AUTO_ADJUST_WARNING));
            QVERIFY(!wizardtest::isEnabled(wizard, QWizard::NextButton));
        }
        // The automatic adjust wizard on its own opens with Next enabled and no Finish.
        DeskAutoAdjust wizard;
        wizard.show();
        QVERIFY(wizardtest::isEnabled(wizard, QWizard::NextButton));
        QVERIFY(!wizardtest::hasButton(wizard, QWizard::FinishButton));
    }

    // The standalone automatic adjust wizard opens on the collision question. Option 0 finishes at
    // once, while option 2 leads to the warning, whose Finish waits for the acknowledgement.
    void automaticAdjustWizardAnswersByItsResult()
    {
        wizardtest::Rig rig(DeskKind::Electric);
        storeFresh([](data::Settings& s) { s.setDeskAutoAdjust(0); });
        {
            DeskAutoAdjust wizard;
            wizard.show();
            QCOMPARE(wizard.currentId(), int(PAGE_DESK_AUTO_ADJUST_PIEZO));
            wizardtest::page<page::DeskAutoAdjustPiezo>(wizard, PAGE_DESK_AUTO_ADJUST_PIEZO)
                ->options()
                ->setCheckedId(0);
            QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
            wizard.button(QWizard::FinishButton)->click();
            QCOMPARE(wizard.result(), int(QDialog::Accepted));
        }
        {
            DeskAutoAdjust wizard;
            wizard.show();
            wizardtest::page<page::DeskAutoAdjustPiezo>(wizard, PAGE_DESK_AUTO_ADJUST_PIEZO)
                ->options()
                ->setCheckedId(2);
            QVERIFY(wizardtest::isEnabled(wizard, QWizard::NextButton));
            wizard.next();
            QVERIFY(!wizardtest::isEnabled(wizard, QWizard::FinishButton));
            wizardtest::page<page::DeskAutoAdjustWarning>(wizard, PAGE_DESK_AUTO_ADJUST_WARNING)
                ->acknowledgement()
                ->setChecked(true);
            QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
        }
        // The runner stores the answer; the pages leave it alone.
        QCOMPARE(data::settings().DeskAutoAdjust, 0u);
    }
};

POSTURA_TEST_MAIN(TestWizardPages)
#include "test_wizard_pages.moc"
