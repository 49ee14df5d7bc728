/*
 * Drives the full setup wizard along table rows and checks the pages it visits, how it closes and
 * the settings it leaves. Each row gives the installation configuration, the fake desk the rig
 * provides, the settings stored beforehand, an answer for each page id, the expected path of page
 * ids, the replies to the cancel question and the dialog result. The paths slot stores the row's
 * settings and answers each page it reaches through answer(). Before pressing Next it checks that
 * the page's next id is stable and has no side effects. It then presses Finish or Cancel and
 * compares the listed settings as "key=value" text.
 */
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDesk.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"
#include "gui/wizard/configuration/ConnectCable.h"
#include "gui/wizard/configuration/ControlHasDisplay.h"
#include "gui/wizard/configuration/ControlHasPresets.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"
#include "gui/wizard/configuration/DeskAutoAdjustPiezo.h"
#include "gui/wizard/configuration/DeskAutoAdjustWarning.h"
#include "gui/wizard/configuration/Hotkey.h"
#include "gui/wizard/configuration/HotkeyOptions.h"
#include "gui/wizard/configuration/SettingsPresets.h"
#include "gui/wizard/configuration/SittingPosition.h"
#include "gui/wizard/configuration/StandingPosition.h"
#include "support/TestMain.h"
#include "test_wizard_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

using namespace gui::wizard;
using namespace gui::wizard::configuration;
using wizardtest::DeskKind;

// Registers DeskKind with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(DeskKind)

namespace {

// One answer on one page: "<page id>=<answer>"; the answer's meaning depends on the page.
void answer(QWizard& wizard, wizardtest::Rig& rig, int id, const QString& value)
{
    // The answer is split at commas. The first part is the number most pages use, and a second
    // part carries extra data: "10=8400,77" on the other-position page moves the desk to raw 8400
    // and then enters 77 as the display reading. That case reads parts.at(1) unchecked, so its
    // answer must always have two parts.
    const QStringList parts = value.split(QLatin1Char(','));
    // A first part that is not a number gives 0; the warning and shortcut pages ignore the number
    // anyway.
    const int number = parts.first().toInt();
    switch (id) {
    case PAGE_CONNECT_CABLE:
        // Radio option pages take the number as the id of the option to check, cast to the
        // unsigned id type the options widget uses.
        wizardtest::page<ConnectCable>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_CONTROL_HAS_DISPLAY:
        wizardtest::page<ControlHasDisplay>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_CONTROL_HAS_PRESETS:
        wizardtest::page<ControlHasPresets>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_CALIBRATE_DESK: {
        auto* tape = wizardtest::page<CalibrateDesk>(wizard, id);
        // Unit index 0 is chosen before the height is set, because the chosen unit decides the
        // spin box's range and the number is meant in that unit.
        tape->unitCombo()->setCurrentIndex(0);
        tape->heightSpin()->setValue(number);
        break;
    }
    case PAGE_CALIBRATE_DESK_CURRENT_POSITION:
        wizardtest::page<CalibrateDeskCurrentPosition>(wizard, id)->displaySpin()->setValue(number);
        break;
    case PAGE_CALIBRATE_DESK_OTHER_POSITION:
        // The desk is moved first because the second reading page only accepts a number once the
        // desk has moved away from the first reading's position.
        rig.moveDesk(number);
        wizardtest::page<CalibrateDeskOtherPosition>(wizard, id)->displaySpin()->setValue(parts.at(1).toInt());
        break;
    case PAGE_SITTING_POSITION:
    case PAGE_STANDING_POSITION: {
        // Both height pages expose the same adjuster type, so one pointer serves either page.
        gui::widget::DeskHeightAdjuster* adjuster = id == PAGE_SITTING_POSITION
                                                        ? wizardtest::page<SittingPosition>(wizard, id)->adjuster()
                                                        : wizardtest::page<StandingPosition>(wizard, id)->adjuster();
        // A second part "typed" enters the height in the spin box, as in rows without a connected
        // desk ("13=72,typed"). Otherwise the number is a raw desk position, and the rig moves the
        // desk there for the page to read.
        if (parts.size() > 1 && parts.at(1) == QLatin1String("typed"))
            adjuster->heightSpin()->setValue(number);
        else
            rig.moveDesk(number);
        break;
    }
    case PAGE_DESK_AUTO_ADJUST:
        wizardtest::page<DeskAutoAdjust>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_DESK_AUTO_ADJUST_PIEZO:
        wizardtest::page<DeskAutoAdjustPiezo>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_DESK_AUTO_ADJUST_WARNING:
        // The warning page is answered by ticking its acknowledgement, whatever number the row
        // gave.
        wizardtest::page<DeskAutoAdjustWarning>(wizard, id)->acknowledgement()->setChecked(true);
        break;
    case PAGE_HOTKEY_OPTIONS:
        wizardtest::page<HotkeyOptions>(wizard, id)->options()->setCheckedId(uint(number));
        break;
    case PAGE_HOTKEY:
        // The shortcut page is answered with its reset button; the number is not used.
        wizardtest::page<Hotkey>(wizard, id)->resetButton()->click();
        break;
    case PAGE_SETTINGS_PRESETS:
        // The presets page's number goes, as an index, to the first combo box found under its
        // editor.
        wizardtest::page<SettingsPresets>(wizard, id)->editor()->findChild<QComboBox*>()->setCurrentIndex(number);
        break;
    default:
        // A page id without a case fails the test and names the id. QFAIL returns from answer()
        // only, and paths() goes on until its next check.
        QFAIL(qPrintable(QStringLiteral("No answer for page %1").arg(id)));
    }
}

// Splits a space-separated list of page ids, dropping the empty parts that repeated spaces leave;
// a part that is not a number becomes 0.
QList<int> ids(const QString& text)
{
    QList<int> result;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result << part.toInt();
    return result;
}

} // namespace

class TestWizardGraph : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test function, to set up the test installation the wizards read.
    void initTestCase() { dialogtest::installation(); }

    // Each row describes one complete run. Answers are keyed by the raw page id the wizard
    // reports, and the visited list must match the wizard's page sequence exactly, first and last
    // page included.
    void paths_data()
    {
        QTest::addColumn<QStringList>("configuration");
        QTest::addColumn<DeskKind>("deskKind");
        QTest::addColumn<QStringList>("stored");   // settings before the run
        QTest::addColumn<QStringList>("answers");  // "<page id>=<answer>"
        QTest::addColumn<QString>("visited");      // page ids, in order
        QTest::addColumn<QStringList>("cancels");  // answers to the cancel question on the last page
        QTest::addColumn<int>("result");           // -1: still open
        QTest::addColumn<QStringList>("expected"); // settings after the run

        // An installation with a connected desk, calibration and automatic adjustment allowed,
        // shared by most rows.
        const QStringList linak{"ConnectedDesk=true", "AllowDeskCalibration=true", "AllowDeskAutoAdjust=true"};
        // The full path with a Linak desk: answers cover the connection, display, calibration,
        // both heights, automatic adjustment and shortcut pages. The run ends accepted, with
        // progress 100 and each answered value stored.
        QTest::newRow("Linak desk, calibration and automatic adjust")
            << linak << DeskKind::Linak << QStringList{"DeskAutoAdjust=0", "DisplayUnit=0"}
            << QStringList{"11=0", "12=0", "9=65", "10=8400,77", "13=7300", "17=11000",
                           "24=1", "25=1", "26=1", "22=1",       "23=1"}
            << "0 11 12 9 10 13 14 17 18 2 24 25 26 22 23 27 28" << QStringList() << int(QDialog::Accepted)
            << QStringList{
                   "ConfigurationProgress=100", "ConnectedDesk=1",   "DeskHasDisplay=1",   "DeskHasPresets=1",
                   "DisplayDeskHeight=1",       "DisplayUnitDesk=0", "DeskBaseHeight=700", "SittingPosition=7300",
                   "StandingPosition=11000",    "DeskAutoAdjust=1",  "Hotkey=F8",          "HotkeyEnabled=1"};
        // No connected desk: heights are typed ("13=72,typed"), so the display heights 72 and 110
        // are stored while SittingPosition stays 0, and the stored F2 shortcut survives the run.
        QTest::newRow("no driver, no electric desk")
            << QStringList{"ConnectedDesk=false", "AllowDeskAutoAdjust=true"} << DeskKind::None
            << QStringList{"Hotkey=F2"} << QStringList{"3=3", "13=72,typed", "17=110,typed", "22=0"}
            << "0 3 4 13 17 2 22 27 28" << QStringList() << int(QDialog::Accepted)
            << QStringList{"ConfigurationProgress=100",
                           "ConnectedDesk=0",
                           "ConfigurationConnectedDesk=0",
                           "DeskHasDisplay=0",
                           "DeskHasPresets=0",
                           "SittingPositionDisplay=72",
                           "StandingPositionDisplay=110",
                           "SittingPosition=0",
                           "Hotkey=F2",
                           "HotkeyEnabled=1"};
        // Manual driver: page 11 joins the path, and answer 2 on page 22 keeps the stored F6 text
        // but turns the shortcut off.
        QTest::newRow("manual driver")
            << QStringList{"ConnectedDesk=false", "AllowDeskAutoAdjust=true"} << DeskKind::Manual
            << QStringList{"Hotkey=F6"} << QStringList{"3=3", "11=1", "13=70,typed", "17=120,typed", "22=2"}
            << "0 3 4 11 13 17 2 22 27 28" << QStringList() << int(QDialog::Accepted)
            << QStringList{"ConfigurationProgress=100",   "ConnectedDesk=0",  "DeskHasDisplay=0",
                           "DisplayDeskHeight=1",         "DeskHasPresets=0", "SittingPositionDisplay=70",
                           "StandingPositionDisplay=120", "Hotkey=F6",        "HotkeyEnabled=0"};
        // A finished version 1 configuration, with the desk unplugged, goes from page 0 straight
        // to 27 and 28 and keeps the stored heights and display flag.
        QTest::newRow("upgrade from version 1 with the desk unplugged")
            << linak << DeskKind::None
            << QStringList{"ConfigurationProgress=100", "ConfigurationVersion=1", "ConnectedDesk=1",
                           "SittingPosition=7200",      "StandingPosition=11000", "DeskHasDisplay=1"}
            << QStringList() << "0 27 28" << QStringList() << int(QDialog::Accepted)
            << QStringList{"ConfigurationProgress=100", "ConnectedDesk=1", "DeskHasDisplay=1", "SittingPosition=7200",
                           "StandingPosition=11000"};
        // A finished version 0 configuration asks only pages 24, 25 and 22; the stored automatic
        // adjust mode 2 stays 2 after the answers 1 and 0.
        QTest::newRow("upgrade from version 0")
            << linak << DeskKind::Linak
            << QStringList{"ConfigurationProgress=100", "ConfigurationVersion=0", "ConnectedDesk=1",
                           "SittingPosition=7200",      "StandingPosition=11000", "DeskAutoAdjust=2"}
            << QStringList{"24=1", "25=0", "22=0"} << "0 24 25 22 27 28" << QStringList() << int(QDialog::Accepted)
            << QStringList{"ConfigurationProgress=100", "ConnectedDesk=1", "DeskAutoAdjust=2",
                           "StandingPosition=11000"};
        // Tilt board: only pages 8, 13, 17 and 22 are answered, and the run stores the display and
        // preset flags off together with the listed base and position heights.
        QTest::newRow("tilt board") << QStringList{"ConnectedDesk=true", "AllowDeskCalibration=true",
                                                   "AllowDeskAutoAdjust=true"}
                                    << DeskKind::Tilt << QStringList()
                                    << QStringList{"8=80", "13=500", "17=900", "22=0"} << "0 8 13 17 2 22 27 28"
                                    << QStringList() << int(QDialog::Accepted)
                                    << QStringList{"ConfigurationProgress=100", "ConnectedDesk=1",
                                                   "DeskHasDisplay=0",          "DeskHasPresets=0",
                                                   "DisplayUnitDesk=0",         "DeskBaseHeight=800",
                                                   "SittingPosition=500",       "StandingPosition=900"};
        // Answer 2 on page 3, on an installation that has a desk, ends the wizard on page 4:
        // accepted, but with progress still 0 and no connected desk.
        QTest::newRow("no cable although the installation has a desk")
            << linak << DeskKind::None << QStringList() << QStringList{"3=2"} << "0 3 4" << QStringList()
            << int(QDialog::Accepted)
            << QStringList{"ConfigurationProgress=0", "ConnectedDesk=0", "ConfigurationConnectedDesk=0"};
        // The first Cancel is answered Cancel in the question, so the wizard stays open on page 3
        // (result -1) and progress stays 0.
        QTest::newRow("Cancel, then Cancel in the question")
            << linak << DeskKind::None << QStringList() << QStringList() << "0 3" << QStringList{"Cancel"} << -1
            << QStringList{"ConfigurationProgress=0", "ConfigurationConnectedDesk=0"};
        // OK in the cancel question closes the wizard from page 9 as rejected; the listed settings
        // are what the cancelled run leaves behind.
        QTest::newRow("Cancel, then OK in the question")
            << linak << DeskKind::Linak << QStringList() << QStringList{"11=0", "12=1", "9=72"} << "0 11 12 9"
            << QStringList{"OK"} << int(QDialog::Rejected)
            << QStringList{"ConfigurationProgress=0", "ConfigurationConnectedDesk=1", "ConnectedDesk=0",
                           "DeskHasPresets=0", "DisplayDeskHeight=1"};
    }

    // For each row it configures the installation, creates the rig, stores the settings, maps the
    // answers, walks the path, closes the wizard and compares the settings.
    void paths()
    {
        QFETCH(QStringList, configuration);
        QFETCH(DeskKind, deskKind);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, answers);
        QFETCH(QString, visited);
        QFETCH(QStringList, cancels);
        QFETCH(int, result);
        QFETCH(QStringList, expected);

        dialogtest::configure(configuration);
        wizardtest::Rig rig(deskKind);
        data::Settings settings = wizardtest::freshSettings();
        // Only the keys handled below can be stored beforehand. Any other key fails the row with
        // its name, so a new key in a row needs a branch here. Booleans are written as numbers,
        // nonzero meaning true.
        for (const QString& entry : stored) {
            const QString key = entry.section(QLatin1Char('='), 0, 0);
            const QString value = entry.section(QLatin1Char('='), 1);
            if (key == QLatin1String("Hotkey"))
                settings.setHotkey(value);
            else if (key == QLatin1String("ConfigurationProgress"))
                settings.setConfigurationProgress(value.toUInt());
            else if (key == QLatin1String("ConfigurationVersion"))
                settings.setConfigurationVersion(value.toUInt());
            else if (key == QLatin1String("ConnectedDesk"))
                settings.setConnectedDesk(value.toInt() != 0);
            else if (key == QLatin1String("SittingPosition"))
                settings.setSittingPosition(value.toUInt());
            else if (key == QLatin1String("StandingPosition"))
                settings.setStandingPosition(value.toUInt());
            else if (key == QLatin1String("DeskHasDisplay"))
                settings.setDeskHasDisplay(value.toInt() != 0);
            else if (key == QLatin1String("DeskAutoAdjust"))
                settings.setDeskAutoAdjust(value.toUInt());
            else if (key == QLatin1String("DisplayUnit"))
                settings.setDisplayUnit(value.toUInt());
            else
                QFAIL(qPrintable(key));
        }
        dialogtest::storeSettings(settings);
        // Answers are keyed by page id. If a row lists the same id twice, the later entry replaces
        // the earlier one, and a page visited twice gets the same answer both times.
        QMap<int, QString> answerOf;
        for (const QString& entry : answers)
            answerOf.insert(entry.section(QLatin1Char('='), 0, 0).toInt(), entry.section(QLatin1Char('='), 1));

        // The wizard is shown and waited on until exposed, so its buttons and layout are live
        // before the walk.
        Configuration wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        const QList<int> path = ids(visited);
        QList<int> seen;
        // One step per expected page: the current id is recorded and answered, and Next is pressed
        // on every step but the last, which is left for Finish or Cancel.
        for (int step = 0; step < path.size(); ++step) {
            const int id = wizard.currentId();
            seen << id;
            if (answerOf.contains(id))
                answer(wizard, rig, id, answerOf.value(id));
            if (step == path.size() - 1)
                break;
            // The wizard asks for the next page whenever it lays out its buttons; asking again
            // changes nothing further.
            const int next = wizard.currentPage()->nextId();
            // Settings are snapshotted after the first nextId() call. The second call must return
            // the same id and leave every field unchanged, because the wizard may call nextId()
            // any number of times.
            const QStringList afterFirst = wizardtest::allFields(data::settings());
            QCOMPARE(wizard.currentPage()->nextId(), next);
            QCOMPARE(wizardtest::allFields(data::settings()), afterFirst);
            // Next must be enabled once the page is answered; the failure message names the page
            // id.
            QVERIFY2(wizardtest::isEnabled(wizard, QWizard::NextButton), qPrintable(QString::number(id)));
            wizard.next();
            // Next must land exactly on the page that nextId() announced.
            QCOMPARE(wizard.currentId(), next);
        }
        // The first page is checked only here, since the per-step comparison covers only pages
        // reached through Next; a wizard opening on page 3 instead of 0 fails here.
        QCOMPARE(seen, path);

        // Without cancel replies, the last page must offer an enabled Finish and still show
        // Cancel, and Finish closes it.
        if (cancels.isEmpty()) {
            QVERIFY(wizardtest::isEnabled(wizard, QWizard::FinishButton));
            QVERIFY(wizardtest::hasButton(wizard, QWizard::CancelButton));
            wizard.button(QWizard::FinishButton)->click();
        } else {
            // Every reply is queued before any click, in row order, and each Cancel click then
            // shows one question that takes the next queued reply.
            for (const QString& reply : cancels)
                rig.boxes.setNextAnswer(reply == QLatin1String("OK") ? QMessageBox::Ok : QMessageBox::Cancel);
            for (int i = 0; i < cancels.size(); ++i)
                wizard.button(QWizard::CancelButton)->click();
            // One question per click, and the last one must be the incomplete-setup message.
            QCOMPARE(rig.boxes.shown().size(), cancels.size());
            QVERIFY(rig.boxes.texts().last().startsWith(QStringLiteral("Setup is not complete.")));
        }
        // A negative result means the wizard stays open on the path's last page; otherwise it must
        // be hidden with the row's dialog result.
        if (result < 0) {
            QVERIFY(wizard.isVisible());
            QCOMPARE(wizard.currentId(), path.last());
        } else {
            QVERIFY(!wizard.isVisible());
            QCOMPARE(wizard.result(), result);
        }

        // Settings are read once after the wizard closes, and only the keys a row lists are
        // checked. Each is printed through field(), so booleans compare as 1 or 0, as in
        // "ConnectedDesk=1".
        const data::Settings after = data::settings();
        for (const QString& entry : expected) {
            const QString key = entry.section(QLatin1Char('='), 0, 0);
            QCOMPARE(QStringLiteral("%1=%2").arg(key, wizardtest::field(after, key)), entry);
        }
    }
};

POSTURA_TEST_MAIN(TestWizardGraph)
#include "test_wizard_graph.moc"
