// The main window and its Settings page on a scripted host: tabs and the state label, the
// baseline period, the apply question, the settings page's weight lists, enable rules and
// apply order with the setting changes it records.
#include "analysis/Types.h"
#include "analysis/event/SettingChange.h"
#include "core/Environment.h"
#include "core/Manager.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "data/record/ComputerUse.h"
#include "desk/driver/Manual.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Languages.h"
#include "gui/dialog/Main.h"
#include "gui/widget/Banner.h"
#include "gui/widget/Settings.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/widget/Statistics.h"
#include "gui/wizard/SittingPosition.h"
#include "gui/wizard/StandingPosition.h"
#include "support/LocationWait.h"
#include "support/RecordingDesktop.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/gui/Language.h"
#include "support/gui/MessageBoxRecorder.h"
#include "support/gui/ScreenArea.h"
#include "support/gui/ToolbarActions.h"
#include "support/gui/UserClose.h"
#include "test_dialog_rig.h"
#include "test_main_window_rig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QWizard>

using namespace state::postura;
using gui::dialog::Main;
using gui::widget::Settings;
using mainwindowtest::Host;

namespace {

// A desk that is connected, with the abilities the test gives it.
std::shared_ptr<support::analysis::FakeDeskDriver> connectedDesk(int capabilities)
{
    // The driver is connected before it is handed over, so the host sees a desk that is present
    // with exactly the given capabilities.
    auto driver = std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, capabilities);
    driver->setConnected(true);
    return driver;
}

// Every setting change the analysis layer is told of, as (setting, new value).
class SettingChanges : public analysis::handler::Base
{
public:
    // Only SettingChange events are kept, as the setting's number and its new value as text; every
    // other event passes unrecorded.
    void handle(const analysis::EventPtr& event) override
    {
        if (auto* change = dynamic_cast<const analysis::event::SettingChange*>(event.get()))
            changes << qMakePair(change->setting(), change->newValue().toString());
    }
    // Kept in the order the events arrive, so a test can check both which changes were recorded
    // and their order.
    QList<QPair<int, QString>> changes;
};

// The height wizards themselves, finished on their first page as the user would.
class HeightWizardHost : public Host
{
public:
    // Records its call like the other host calls, then runs the real wizard instead of returning a
    // set result.
    bool runSittingPositionWizard() override
    {
        calls << QStringLiteral("sittingWizard");
        gui::wizard::SittingPosition wizard;
        return finish(wizard);
    }
    bool runStandingPositionWizard() override
    {
        calls << QStringLiteral("standingWizard");
        gui::wizard::StandingPosition wizard;
        return finish(wizard);
    }

private:
    // Shows the wizard and clicks Finish as the user would; true when that leaves the wizard
    // accepted.
    static bool finish(QWizard& wizard)
    {
        wizard.show();
        wizard.button(QWizard::FinishButton)->click();
        return wizard.result() == QDialog::Accepted;
    }
};

template <typename HostType>
struct BasicRig
{
    // Each test starts from the same stored settings: no automatic adjust, 80 kg, metric units, 40
    // and 20 minute periods and language 0, with both desk heights at 0.
    BasicRig()
    {
        dialogtest::installation();
        dialogtest::configure({});
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(0);
        settings.setUserWeight(80);
        settings.setDisplayUnit(0);
        settings.setSittingDuration(40);
        settings.setStandingDuration(20);
        settings.setLanguage(0);
        dialogtest::storeSettings(settings);
        host.deskController.setSittingPosition(0);
        host.deskController.setStandingPosition(0);
        changes = std::make_shared<SettingChanges>();
        // SettingChange events reach the recorder through the listener, once the producers are
        // pointed at it below.
        analysisListener.setHandler(int(analysis::event::Type::SettingChange), changes);
        analysis::ProducerSources sources;
        sources.listener = &analysisListener;
        analysis::setProducerSources(sources);
    }
    ~BasicRig()
    {
        // The producers stop sending to this rig's listener before the listener is destroyed, and
        // the host's controller lets go of the driver.
        analysis::setProducerSources(analysis::ProducerSources());
        host.deskController.setDriver(nullptr, QString());
    }

    HostType host;
    support::RecordingDesktop desktop;
    // The listener is given a file in the temporary folder, named as unused.
    analysis::Listener_ analysisListener{QDir::temp().filePath(QStringLiteral("unused.pdb"))};
    std::shared_ptr<SettingChanges> changes;
};
using Rig = BasicRig<Host>;

// value() yields nullptr when there are fewer matches than index + 1.
template <typename T>
T* child(QWidget* parent, int index = 0)
{
    return parent->findChildren<T*>().value(index);
}

// Only buttons with the exact label count toward index, so index 1 is the second "Change" button
// in findChildren order.
QPushButton* button(QWidget* parent, const QString& text, int index = 0)
{
    int seen = 0;
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == text && seen++ == index)
            return b;
    }
    return nullptr;
}

// The first combo box that holds the item anywhere in its list, whichever item is current.
QComboBox* comboWith(QWidget* parent, const QString& item)
{
    for (QComboBox* c : parent->findChildren<QComboBox*>()) {
        if (c->findText(item) >= 0)
            return c;
    }
    return nullptr;
}

// Looked up by object name, so a translated label does not change which box is found.
QCheckBox* checkBox(Settings& page, const char* name)
{
    return page.findChild<QCheckBox*>(QLatin1String(name));
}

// Spin boxes are told apart by their exact range, and index counts only those with that range. In
// these tests (0, 4) is the postpone count, (1, 20) the postpone duration, and (0, 300) the typed
// sitting height at index 0 and standing height at index 1.
QSpinBox* spinWithRange(QWidget* parent, int min, int max, int index = 0)
{
    int seen = 0;
    for (QSpinBox* s : parent->findChildren<QSpinBox*>()) {
        if (s->minimum() == min && s->maximum() == max && seen++ == index)
            return s;
    }
    return nullptr;
}

// The English text of the days-recorded line over another language's translation.
class EnglishPlurals : public QTranslator
{
public:
    // Not empty, so Qt asks this translator.
    bool isEmpty() const override { return false; }
    // Answers only the days-recorded text of the main dialog, singular for n == 1; returning an
    // empty string for anything else lets the other installed translators answer.
    QString translate(const char* context, const char* source, const char*, int n) const override
    {
        if (qstrcmp(context, "gui::dialog::Main") != 0 || qstrcmp(source, "%n days recorded since %1") != 0)
            return QString();
        return n == 1 ? QStringLiteral("%n day recorded since %1") : QStringLiteral("%n days recorded since %1");
    }
};

// The value as settings.ini holds it once the settings location's executor has written what it was handed,
// read past the settings store.
unsigned int inSettingsFile(const char* key)
{
    // Waits for the settings location's executor to finish its queued writes, then reads the file
    // itself with QSettings, bypassing the settings store. A missing key reads as 0.
    support::waitForLocation(core::Location::Settings);
    return QSettings(core::Environment_::instance().settingsFilePath(), QSettings::IniFormat)
        .value(QLatin1String(key))
        .toUInt();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { dialogtest::installation(); }

    void stateLabel_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("standby");
        QTest::addColumn<QString>("text");
        QTest::newRow("sitting") << int(STATE_SITTING) << false << "Sit";
        QTest::newRow("standing") << int(STATE_STANDING) << false << "Stand";
        QTest::newRow("wrong") << int(STATE_WRONG) << false << "Wrong height";
        QTest::newRow("warning") << int(STATE_WARNING) << false << "Position change";
        QTest::newRow("taking") << int(STATE_TAKING) << false << "Position change";
        QTest::newRow("error") << int(STATE_ERROR) << false << "No desk connection";
        QTest::newRow("error standby") << int(STATE_ERROR_STANDBY) << false << "No desk connection";
        QTest::newRow("wrong standby") << int(STATE_WRONG_STANDBY) << false << "Standby";
        QTest::newRow("remote") << int(STATE_REMOTE_DESKTOP) << false
                                << "On standby because this is a remote desktop connection.";
        QTest::newRow("remote on standby")
            << int(STATE_REMOTE_DESKTOP) << true << "On standby because this is a remote desktop connection.";
        QTest::newRow("sitting on standby") << int(STATE_SITTING) << true << "On standby";
        QTest::newRow("start") << int(STATE_START) << false << "";
        QTest::newRow("desk configuration") << int(STATE_DESK_CONFIGURATION) << false << "";
    }

    void stateLabel()
    {
        QFETCH(int, state);
        QFETCH(bool, standby);
        // QTEST compares the result with the row's "text" column.
        QTEST(Main::stateText(ushort(state), standby), "text");
    }

    void tabsFollowTheDesk()
    {
        Rig rig;
        rig.host.machineRig.switchTo({STATE_SITTING});
        auto* window = new Main(rig.host);
        // Constructing the window makes "persist" the host's first call.
        QCOMPARE(rig.host.calls.value(0), QStringLiteral("persist"));
        // Without a desk there are four tabs, the last of them Status, and Status is current.
        QCOMPARE(window->tabs()->count(), 4);
        QCOMPARE(window->tabs()->currentIndex(), int(Main::TAB_STATUS));
        QCOMPARE(window->tabs()->tabText(3), QStringLiteral("Status"));

        rig.host.useDriver(connectedDesk(desk::driver::CanMove | desk::driver::HasControlPanel));
        // Connecting a desk that can move removes the Status tab and moves the current tab to
        // History.
        QCOMPARE(window->tabs()->count(), 3);
        QCOMPARE(window->tabs()->currentIndex(), int(Main::TAB_HISTORY));
        // The status bar's standalone label is hidden for an electric desk.
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        for (QLabel* l : labels) {
            if (l->text() == QStringLiteral("standalone workstation"))
                QVERIFY(l->isHidden());
        }
        window->close();
    }

    void aConnectedDeskIsNeverShownStandalone()
    {
        Rig rig;
        rig.host.useDriver(connectedDesk(desk::driver::CanMove));
        auto* window = new Main(rig.host);
        QCOMPARE(window->tabs()->count(), 3);
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("standalone workstation"))
                QVERIFY(l->isHidden());
        }
        window->close();
    }

    void remoteDesktopHasNoStatusTab()
    {
        Rig rig;
        rig.host.machineRig.switchTo({STATE_SITTING});
        auto* window = new Main(rig.host);
        QCOMPARE(window->tabs()->count(), 4);
        rig.host.remote = true;
        // A remote desktop drops the Status tab as a connected desk does.
        rig.host.machineRig.switchTo({STATE_REMOTE_DESKTOP});
        QCOMPARE(window->tabs()->count(), 3);
        QCOMPARE(window->tabs()->currentIndex(), int(Main::TAB_HISTORY));
        window->close();
    }

    void baselinePeriod_data()
    {
        QTest::addColumn<bool>("monitorOnly");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("baseline");
        QTest::newRow("normal use") << false << ""
                                    << "";
        // The label shows the end date in the form d MMM yyyy.
        QTest::newRow("baseline with an end date") << true << "2026-07-01"
                                                   << "Baseline recording period ends on 1 Jul 2026.";
        // With no end date configured, the sentence is expected with nothing in the date's place.
        QTest::newRow("baseline without an end date") << true << ""
                                                      << "Baseline recording period ends on .";
    }

    void baselinePeriod()
    {
        QFETCH(bool, monitorOnly);
        QFETCH(QString, endDate);
        QFETCH(QString, baseline);
        Rig rig;
        // MonitorOnlyEndDate is configured only in the row that has one; the configuration is
        // reset at the end so it does not reach later tests.
        dialogtest::configure(endDate.isEmpty() ? QStringList()
                                                : QStringList{QStringLiteral("MonitorOnlyEndDate=%1").arg(endDate)});
        rig.host.monitorOnly = monitorOnly;
        auto* window = new Main(rig.host);
        // Monitor-only disables the Settings tab and hides the statistics.
        QCOMPARE(window->tabs()->isTabEnabled(Main::TAB_SETTINGS), !monitorOnly);
        QCOMPARE(window->statisticsPage()->isHidden(), monitorOnly);
        QString shown;
        // Only visible labels count, so a hidden baseline label does not count as shown.
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->text().startsWith(QStringLiteral("Baseline")) && !l->isHidden())
                shown = l->text();
        }
        QCOMPARE(shown, baseline);
        window->close();
        dialogtest::configure({});
    }

    void applyQuestion_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<unsigned int>("stored");
        // stored is 4 when the change is applied, and 3, the value stored before, when it is not.
        QTest::newRow("to System, yes") << "system" << int(QMessageBox::Yes) << true << 4u;
        QTest::newRow("to System, no") << "system" << int(QMessageBox::No) << true << 3u;
        QTest::newRow("to Status, yes") << "status" << int(QMessageBox::Yes) << true << 4u;
        // Going to History asks nothing and keeps the change pending.
        QTest::newRow("to History") << "history" << int(QMessageBox::Yes) << false << 3u;
        QTest::newRow("close by the user, yes") << "close" << int(QMessageBox::Yes) << true << 4u;
        QTest::newRow("close by the user, no") << "close" << int(QMessageBox::No) << true << 3u;
        // Closing at quit asks nothing and applies nothing.
        QTest::newRow("close at quit") << "quit" << int(QMessageBox::Yes) << false << 3u;
    }

    void applyQuestion()
    {
        QFETCH(QString, leave);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(unsigned int, stored);
        Rig rig;
        data::Settings settings = dialogtest::storedSettings();
        // 3 is stored before the page loads, so 4 on the spin box is a pending change.
        settings.setPostpones(3);
        dialogtest::storeSettings(settings);
        rig.host.machineRig.switchTo({STATE_SITTING});
        // QPointer becomes null once the window is deleted, which the quit row checks.
        QPointer<Main> window = new Main(rig.host);
        window->show();
        window->setCurrentTab(Main::TAB_SETTINGS);
        QSpinBox* postpones = spinWithRange(window->settingsPage(), 0, 4);
        postpones->setValue(4);
        QVERIFY(!window->settingsPage()->isApplyDisabled());

        support::MessageBoxRecorder boxes;
        boxes.setNextAnswer(QMessageBox::StandardButton(answer));
        // Calls made while the window was built are cleared, so "apply" is looked for only among
        // the calls that follow leaving the page.
        rig.host.calls.clear();
        if (leave == QLatin1String("system"))
            window->setCurrentTab(Main::TAB_SYSTEM);
        else if (leave == QLatin1String("status"))
            window->setCurrentTab(Main::TAB_STATUS);
        else if (leave == QLatin1String("history"))
            window->setCurrentTab(Main::TAB_HISTORY);
        else if (leave == QLatin1String("close"))
            QVERIFY(!support::closeByUser(window));
        else {
            // With the host quitting, close deletes the window later and must not ask.
            rig.host.quitting = true;
            window->close();
        }

        QCOMPARE(boxes.texts(),
                 asked ? QStringList{QStringLiteral("Would you like to apply the settings changes?")} : QStringList());
        QCOMPARE(data::settings().Postpones, stored);
        // An applied change is on disk at once, not after the store's delay.
        QCOMPARE(inSettingsFile("Settings/Postpones"), stored);
        // The host's apply call happens exactly in the rows where the question was asked.
        QCOMPARE(rig.host.calls.contains(QStringLiteral("apply")), asked);
        if (leave == QLatin1String("history"))
            QVERIFY(!window->settingsPage()->isApplyDisabled());
        if (leave == QLatin1String("close")) {
            QVERIFY(window);
            QVERIFY(window->isHidden());
        }
        if (leave == QLatin1String("quit")) {
            // Delivers the pending deferred delete, so the QPointer reads null if the window was
            // deleted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!window);
        } else {
            window->close();
        }
    }

    void weightLists_data()
    {
        QTest::addColumn<unsigned int>("stored");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<unsigned int>("saved");
        // stored is the weight in kg before the page loads, unit is the units combo's index, shown
        // is the weight entry expected, chosen is the entry picked ("" for none), and saved is the
        // kg stored after saveData.
        QTest::newRow("80 kg in metric") << 80u << 0 << "80"
                                         << "" << 80u;
        QTest::newRow("odd 75 kg shows 75, keeps 75") << 75u << 0 << "75"
                                                      << "" << 75u;
        // 80 kg is shown as 175 lb, yet saving without a pick keeps the stored 80. Only a picked
        // entry is converted, as the next row's 79 kg shows.
        QTest::newRow("80 kg in imperial is 175 lb") << 80u << 1 << "175"
                                                     << "" << 80u;
        QTest::newRow("choosing 175 lb stores 79 kg") << 80u << 1 << "175"
                                                      << "175" << 79u;
        // 50 lb is stored as the 24 kg at the bottom of the metric list.
        QTest::newRow("choosing 50 lb stores the 24 kg minimum") << 80u << 1 << "175"
                                                                 << "50" << 24u;
        QTest::newRow("choosing 200 kg") << 80u << 0 << "80"
                                         << "200" << 200u;
    }

    void weightLists()
    {
        QFETCH(unsigned int, stored);
        QFETCH(int, unit);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(unsigned int, saved);
        Rig rig;
        data::Settings settings = dialogtest::storedSettings();
        settings.setUserWeight(stored);
        dialogtest::storeSettings(settings);
        Settings page(rig.host);
        page.loadData();
        QComboBox* units = comboWith(&page, QStringLiteral("Metric (cm/kg)"));
        // Switching units refills the weight list. Metric runs from 24 to 200 and imperial from 50
        // to 440, as checked below.
        units->setCurrentIndex(unit);
        auto* weights = page.findChild<QComboBox*>(QStringLiteral("weight"));
        QCOMPARE(weights->currentText(), shown);
        QCOMPARE(weights->itemText(0), unit == 0 ? QStringLiteral("24") : QStringLiteral("50"));
        QCOMPARE(weights->itemText(weights->count() - 1), unit == 0 ? QStringLiteral("200") : QStringLiteral("440"));
        if (!chosen.isEmpty()) {
            // Another entry is picked first, so picking the wanted entry is always a change even
            // when it is already current. For example, with 175 current, index 0 is picked and
            // then 175 again.
            weights->setCurrentIndex(weights->findText(chosen) == 0 ? 1 : 0);
            weights->setCurrentIndex(weights->findText(chosen));
        }
        page.saveData();
        QCOMPARE(data::settings().UserWeight, saved);
    }

    void enableRules_data()
    {
        QTest::addColumn<QStringList>("configuration");
        QTest::addColumn<QString>("desk");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("postpone");
        QTest::addColumn<bool>("autoAdjust");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("calibrate");
        QTest::addColumn<bool>("controlPanel");
        // Unlocks automatic adjustment for the rows that do not test it.
        const QStringList unlocked{QStringLiteral("AllowDeskAutoAdjust=true")};
        // The bool columns are, in order, timer, postpone, autoAdjust, change, calibrate and
        // controlPanel.
        QTest::newRow("no desk") << unlocked << "none" << false << true << true << false << false << false << false;
        QTest::newRow("electric desk") << unlocked << "electric" << false << true << true << true << true << true
                                       << true;
        // Over a remote desktop the height buttons and calibration are disabled, while the control
        // panel boxes stay enabled.
        QTest::newRow("electric desk over a remote desktop")
            << unlocked << "electric" << true << true << true << true << false << false << true;
        QTest::newRow("settings locked") << QStringList{QStringLiteral("SettingsLocked=true"),
                                                        QStringLiteral("AllowDeskAutoAdjust=true")}
                                         << "electric" << false << false << false << false << true << true << true;
        QTest::newRow("timer mode not allowed")
            << QStringList{QStringLiteral("AllowTimerMode=false"), QStringLiteral("AllowDeskAutoAdjust=true")}
            << "electric" << false << false << true << true << true << true << true;
        QTest::newRow("automatic adjust not allowed")
            << QStringList{QStringLiteral("AllowDeskAutoAdjust=false")} << "electric" << false << true << true << false
            << true << true << true;
        // A connected desk with no capabilities cannot move: no automatic adjust and no control
        // panel boxes.
        QTest::newRow("a desk that cannot move")
            << unlocked << "static" << false << true << true << false << true << true << false;
        // A manual desk has no calibration and no automatic adjust.
        QTest::newRow("manual desk") << unlocked << "manual" << false << true << true << false << true << false << true;
    }

    void enableRules()
    {
        QFETCH(QStringList, configuration);
        QFETCH(QString, desk);
        QFETCH(bool, remote);
        Rig rig;
        // Timer mode is allowed first, and the row's entries come after it.
        dialogtest::configure(QStringList{QStringLiteral("AllowTimerMode=true")} + configuration);
        rig.host.remote = remote;
        // The "none" row gives the host no driver.
        if (desk == QLatin1String("electric"))
            rig.host.useDriver(connectedDesk(desk::driver::CanMove | desk::driver::HasControlPanel));
        else if (desk == QLatin1String("static"))
            rig.host.useDriver(connectedDesk(0));
        else if (desk == QLatin1String("manual"))
            rig.host.useDriver(std::make_shared<desk::driver::Manual>());
        Settings page(rig.host);
        page.loadData();

        QTEST(comboWith(&page, QStringLiteral("Elapsed time"))->isEnabled(), "timer");
        // The postpone column covers three controls: the duration, the count and the
        // return-position list.
        QTEST(spinWithRange(&page, 1, 20)->isEnabled(), "postpone");
        QTEST(spinWithRange(&page, 0, 4)->isEnabled(), "postpone");
        QTEST(comboWith(&page, QStringLiteral("Last position"))->isEnabled(), "postpone");
        QTEST(comboWith(&page, QStringLiteral("Move immediately"))->isEnabled(), "autoAdjust");
        QTEST(button(&page, QStringLiteral("Change"), 0)->isEnabled(), "change");
        QTEST(button(&page, QStringLiteral("Change"), 1)->isEnabled(), "change");
        QTEST(button(&page, QStringLiteral("Calibrate workstation height"))->isEnabled(), "calibrate");
        QTEST(checkBox(page, "deskHasDisplay")->isEnabled(), "controlPanel");
        QTEST(checkBox(page, "deskHasPresets")->isEnabled(), "controlPanel");
        // The durations stay editable whatever is locked.
        QVERIFY(page.findChild<gui::widget::SettingsPresets*>()->isEnabled());
        // Loading alone leaves nothing to apply.
        QVERIFY(page.isApplyDisabled());
        dialogtest::configure({});
    }

    void connectedDeskRules()
    {
        Rig rig;
        data::Settings settings = dialogtest::storedSettings();
        settings.setConnectedDesk(true);
        settings.setAlwaysIgnoreDeskError(true);
        dialogtest::storeSettings(settings);
        Settings page(rig.host);
        page.loadData();
        QVERIFY(checkBox(page, "alwaysIgnoreDeskError")->isChecked());
        QVERIFY(checkBox(page, "alwaysIgnoreDeskError")->isEnabled());
        // Unchecking connectedDesk clears and disables alwaysIgnoreDeskError.
        checkBox(page, "connectedDesk")->setChecked(false);
        QVERIFY(!checkBox(page, "alwaysIgnoreDeskError")->isChecked());
        QVERIFY(!checkBox(page, "alwaysIgnoreDeskError")->isEnabled());
        // Checking it again without a connected desk leaves the box disabled.
        checkBox(page, "connectedDesk")->setChecked(true);
        // Checking it again does not enable the box, since no desk is connected, and the change is
        // pending.
        QVERIFY(!checkBox(page, "alwaysIgnoreDeskError")->isEnabled());
        QVERIFY(!page.isApplyDisabled());
    }

    void applyWritesAndRecords()
    {
        Rig rig;
        Settings page(rig.host);
        page.loadData();
        QVERIFY(page.isApplyDisabled());
        QVERIFY(rig.changes->changes.isEmpty());
        spinWithRange(&page, 0, 4)->setValue(1);
        comboWith(&page, QStringLiteral("Elapsed time"))->setCurrentIndex(0);
        checkBox(page, "hotkey")->setChecked(true);
        // Apply is expected to emit settingsChanged once and to disable itself afterwards.
        QSignalSpy applied(&page, &Settings::settingsChanged);
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QVERIFY(page.isApplyDisabled());
        const data::Settings stored = data::settings();
        // The stored record and the file both hold the new values at once.
        QCOMPARE(stored.Postpones, 1u);
        // Apply writes at once: a crash right after it loses nothing.
        QCOMPARE(inSettingsFile("Settings/Postpones"), 1u);
        QCOMPARE(inSettingsFile("Settings/TimerMode"), 0u);
        QCOMPARE(stored.TimerMode, 0u);
        QVERIFY(stored.HotkeyEnabled);
        // One event per changed setting, in the record's field order.
        using analysis::Setting;
        // The order follows the record's fields and not the order of the edits: the count was
        // edited first, yet TimerMode is recorded before it.
        QCOMPARE(rig.changes->changes,
                 (QList<QPair<int, QString>>{{int(Setting::TimerMode), QStringLiteral("0")},
                                             {int(Setting::Postpones), QStringLiteral("1")},
                                             {int(Setting::HotkeyEnabled), QStringLiteral("1")}}));
    }

    void cancelledAutoAdjustWizardIsRecordedBack_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::newRow("finished") << true;
        QTest::newRow("cancelled") << false;
    }

    void cancelledAutoAdjustWizardIsRecordedBack()
    {
        QFETCH(bool, finished);
        Rig rig;
        dialogtest::configure({QStringLiteral("AllowDeskAutoAdjust=true")});
        rig.host.useDriver(connectedDesk(desk::driver::CanMove));
        rig.host.wizardResult = finished;
        Settings page(rig.host);
        page.loadData();
        QComboBox* autoAdjust = comboWith(&page, QStringLiteral("Move immediately"));
        // Picking index 1 and saving runs the automatic adjust wizard, whose result the host
        // gives.
        autoAdjust->setCurrentIndex(1);
        page.saveData();
        QVERIFY(rig.host.calls.contains(QStringLiteral("autoAdjustWizard")));
        const int code = int(analysis::Setting::DeskAutoAdjust);
        QList<QPair<int, QString>> expected{{code, QStringLiteral("1")}};
        // A cancelled wizard records the change to 1 and then a change back to 0.
        if (!finished)
            expected << qMakePair(code, QStringLiteral("0"));
        QList<QPair<int, QString>> recorded;
        // Only DeskAutoAdjust changes are compared; other settings the save may record are left
        // out.
        for (const auto& change : rig.changes->changes) {
            if (change.first == code)
                recorded << change;
        }
        QCOMPARE(recorded, expected);
        QCOMPARE(data::settings().DeskAutoAdjust, finished ? 1u : 0u);
        QCOMPARE(inSettingsFile("Settings/DeskAutoAdjust"), finished ? 1u : 0u);
        // A cancelled wizard also sets the combo back to index 0, alongside the store and the
        // file.
        QCOMPARE(autoAdjust->currentIndex(), finished ? 1 : 0);
        dialogtest::configure({});
    }

    void refusedHeightNeverReachesTheDesk_data()
    {
        QTest::addColumn<bool>("sitting");
        QTest::addColumn<int>("measured");
        QTest::addColumn<int>("sitStored");
        QTest::addColumn<int>("standStored");
        // With sitting stored at 7000 and standing at 10000, measured is the desk's height when
        // the button is used, and the other columns are the heights expected afterwards.
        QTest::newRow("sitting below standing") << true << 6000 << 6000 << 10000;
        // A sitting height equal to the standing height is refused, and both stay as stored.
        QTest::newRow("sitting at standing is refused") << true << 10000 << 7000 << 10000;
        QTest::newRow("standing above sitting") << false << 11000 << 7000 << 11000;
        // A standing height below the sitting height is refused.
        QTest::newRow("standing below sitting is refused") << false << 5000 << 7000 << 10000;
    }

    void refusedHeightNeverReachesTheDesk()
    {
        QFETCH(bool, sitting);
        QFETCH(int, measured);
        QFETCH(int, sitStored);
        QFETCH(int, standStored);
        Rig rig;
        const std::shared_ptr<support::analysis::FakeDeskDriver> driver = connectedDesk(desk::driver::CanMove);
        rig.host.useDriver(driver);
        desk::Controller_& desk = rig.host.desk();
        desk.setSittingPosition(7000);
        desk.setStandingPosition(10000);
        data::Settings settings = dialogtest::storedSettings();
        settings.setSittingPosition(7000);
        settings.setStandingPosition(10000);
        dialogtest::storeSettings(settings);
        // The fake desk reports this height, which the update takes as the new position.
        driver->place(measured);
        Settings page(rig.host);
        page.loadData();
        if (sitting)
            page.updateSittingPosition();
        else
            page.updateStandingPosition();
        // The controller and the settings hold the same heights whether the change was taken or
        // refused.
        QCOMPARE(desk.sittingPosition(), sitStored);
        QCOMPARE(desk.standingPosition(), standStored);
        QCOMPARE(int(data::settings().SittingPosition), sitStored);
        QCOMPARE(int(data::settings().StandingPosition), standStored);
    }

    // A height changed with its wizard reaches the data file as a setting change, as any other setting.
    void heightChangedWithTheWizardIsRecorded_data()
    {
        QTest::addColumn<bool>("sitting");
        QTest::addColumn<bool>("storedConnected");
        QTest::addColumn<int>("measured");
        QTest::newRow("sitting") << true << true << 3058;
        QTest::newRow("sitting, stored standalone") << true << false << 3058;
        QTest::newRow("standing") << false << true << 6100;
    }

    void heightChangedWithTheWizardIsRecorded()
    {
        QFETCH(bool, sitting);
        QFETCH(bool, storedConnected);
        QFETCH(int, measured);
        BasicRig<HeightWizardHost> rig;
        const std::shared_ptr<support::analysis::FakeDeskDriver> driver = connectedDesk(desk::driver::CanMove);
        rig.host.useDriver(driver);
        rig.host.deskController.setSittingPosition(2500);
        rig.host.deskController.setStandingPosition(5735);
        data::Settings settings = dialogtest::storedSettings();
        // The row stored as standalone checks that the change is recorded even when the stored
        // settings name no connected desk.
        settings.setConnectedDesk(storedConnected);
        settings.setDeskHasPresets(false);
        settings.setSittingPosition(2500);
        settings.setStandingPosition(5735);
        dialogtest::storeSettings(settings);
        driver->place(measured);
        auto* window = new Main(rig.host);
        Settings* page = window->settingsPage();
        // Changes recorded while the window was built are cleared, so only the height change is
        // compared.
        rig.changes->changes.clear();
        // The request signal runs the real wizard through the host, which finishes it at once with
        // the desk's measured height.
        if (sitting)
            emit page->sittingPositionChangeRequest();
        else
            emit page->standingPositionChangeRequest();
        const analysis::Setting setting =
            sitting ? analysis::Setting::SittingPosition : analysis::Setting::StandingPosition;
        // The stored height and the single recorded change both carry the measured height.
        QCOMPARE(int(sitting ? data::settings().SittingPosition : data::settings().StandingPosition), measured);
        QCOMPARE(rig.changes->changes, (QList<QPair<int, QString>>{{int(setting), QString::number(measured)}}));
        window->close();
        delete window;
    }

    void typedHeightsKeepStandingAboveSitting_data()
    {
        QTest::addColumn<bool>("manual"); // the heights are typed: no desk to take them from
        QTest::addColumn<int>("sit");
        QTest::addColumn<int>("stand");
        QTest::addColumn<bool>("refused");
        QTest::newRow("standing above sitting") << true << 70 << 120 << false;
        // A typed standing height at or below the sitting height, or none at all, is refused.
        QTest::newRow("standing below sitting") << true << 300 << 5 << true;
        QTest::newRow("standing at sitting") << true << 100 << 100 << true;
        QTest::newRow("no standing height") << true << 0 << 0 << true;
        // The desk gives these heights; the hidden fields are no entry of the user's.
        QTest::newRow("connected desk") << false << 0 << 0 << false;
    }

    void typedHeightsKeepStandingAboveSitting()
    {
        QFETCH(bool, manual);
        QFETCH(int, sit);
        QFETCH(int, stand);
        QFETCH(bool, refused);
        Rig rig;
        support::MessageBoxRecorder boxes;
        if (manual)
            rig.host.useDriver(std::make_shared<desk::driver::Manual>());
        else
            rig.host.useDriver(connectedDesk(desk::driver::CanMove));
        data::Settings settings = dialogtest::storedSettings();
        settings.setDisplayDeskHeight(true);
        settings.setSittingPositionDisplay(70);
        settings.setStandingPositionDisplay(120);
        dialogtest::storeSettings(settings);
        Settings page(rig.host);
        page.loadData();
        spinWithRange(&page, 0, 300, 0)->setValue(sit);
        spinWithRange(&page, 0, 300, 1)->setValue(stand);
        QSpinBox* postpones = spinWithRange(&page, 0, 4);
        // The postpone count is also changed, for example 3 to 4 or 4 to 0, so a refusal can be
        // seen to hold back the whole apply and not only the heights.
        const int wantedPostpones = (postpones->value() + 1) % 5;
        postpones->setValue(wantedPostpones);
        QSignalSpy applied(&page, &Settings::settingsChanged);
        page.findChild<QPushButton*>(QStringLiteral("apply"))->click();
        const data::Settings stored = data::settings();
        // On refusal: one box, no settingsChanged, Apply still enabled, and the stored values
        // unchanged.
        if (refused) {
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Standing height must be higher than sitting height.")});
            QCOMPARE(applied.count(), 0);
            QVERIFY(!page.isApplyDisabled());
            QCOMPARE(stored.SittingPositionDisplay, 70u);
            QCOMPARE(stored.StandingPositionDisplay, 120u);
            QCOMPARE(stored.Postpones, settings.Postpones);
        } else {
            QVERIFY(boxes.texts().isEmpty());
            QCOMPARE(applied.count(), 1);
            QCOMPARE(int(stored.SittingPositionDisplay), sit);
            QCOMPARE(int(stored.StandingPositionDisplay), stand);
            QCOMPARE(int(stored.Postpones), wantedPostpones);
        }
    }

    // The typed heights name their unit beside their boxes, and a decimal as the desk's display
    // shows it is refused with a word rather than read as another number.
    void typedHeightsShowTheirUnitAndRefuseADecimal_data()
    {
        QTest::addColumn<uint>("unit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::newRow("centimetres, point") << 0u << "cm"
                                            << "72.5";
        QTest::newRow("inches, comma") << 1u << "inches"
                                       << "28,5";
    }
    void typedHeightsShowTheirUnitAndRefuseADecimal()
    {
        QFETCH(uint, unit);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        Rig rig;
        support::MessageBoxRecorder boxes;
        rig.host.useDriver(std::make_shared<desk::driver::Manual>());
        data::Settings settings = dialogtest::storedSettings();
        settings.setDisplayDeskHeight(true);
        settings.setDisplayUnitDesk(unit);
        settings.setSittingPositionDisplay(20);
        settings.setStandingPositionDisplay(120);
        dialogtest::storeSettings(settings);
        Settings page(rig.host);
        page.loadData();
        page.show();
        QSpinBox* sitting = spinWithRange(&page, 0, 300, 0);
        QSpinBox* standing = spinWithRange(&page, 0, 300, 1);
        for (QSpinBox* spin : {sitting, standing}) {
            QLabel* unitLabel = nullptr;
            for (QLabel* label : page.findChildren<QLabel*>()) {
                // The unit label must be visible, start at or to the right of the spin box's right
                // edge, and have its centre within one spin box height of the box's centre.
                if (label->isVisible() && label->text() == shown &&
                    label->mapTo(&page, QPoint()).x() >= spin->mapTo(&page, QPoint(spin->width(), 0)).x() &&
                    qAbs(label->mapTo(&page, label->rect().center()).y() -
                         spin->mapTo(&page, spin->rect().center()).y()) < spin->height())
                    unitLabel = label;
            }
            QVERIFY2(unitLabel, qPrintable(shown));
        }
        // The decimal is typed as keystrokes, so the text stays as typed and is not replaced by a
        // clamped number.
        sitting->setFocus();
        sitting->selectAll();
        QTest::keyClicks(sitting, typed);
        QCOMPARE(sitting->text(), typed);
        page.findChild<QPushButton*>(QStringLiteral("apply"))->click();
        // The box asks for a whole number, and the field keeps what was typed, with the stored
        // height still 20.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please enter a whole number from 0 to 300, without a "
                                                           "decimal.")});
        QCOMPARE(sitting->text(), typed);
        QCOMPARE(data::settings().SittingPositionDisplay, 20u);
    }

    // "Yes" to the apply question with a number typed out of range: the range is named, and the
    // window stays on the Settings page with that field focused and the typed number kept.
    void refusedApplyKeepsTheUserOnThePage_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("to System") << "system";
        QTest::newRow("to Status") << "status";
        QTest::newRow("close by the user") << "close";
    }

    void refusedApplyKeepsTheUserOnThePage()
    {
        QFETCH(QString, leave);
        Rig rig;
        QPointer<Main> window = new Main(rig.host);
        window->show();
        window->setCurrentTab(Main::TAB_SETTINGS);
        // Focus can be checked only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        Settings* page = window->settingsPage();
        // Index 2 is the Preferences page, where the postpone duration is.
        page->findChild<QTabWidget*>()->setCurrentIndex(2); // Preferences
        QSpinBox* postpone = spinWithRange(page, 1, 20);
        const unsigned int before = data::settings().PostponeDuration;
        postpone->setFocus();
        postpone->selectAll();
        // 25 is above the spin box's range of 1 to 20, yet the keystrokes leave it in the text.
        QTest::keyClicks(postpone, QStringLiteral("25"));
        QVERIFY(!page->isApplyDisabled());

        support::MessageBoxRecorder boxes;
        boxes.setNextAnswer(QMessageBox::Yes);
        if (leave == QLatin1String("system"))
            window->setCurrentTab(Main::TAB_SYSTEM);
        else if (leave == QLatin1String("status"))
            window->setCurrentTab(Main::TAB_STATUS);
        else
            QVERIFY(!support::closeByUser(window));

        // Yes to the question runs the apply, which fails on the range, so two boxes come in
        // order.
        QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Would you like to apply the settings changes?"),
                                             QStringLiteral("Please enter a number from 1 to 20.")}));
        QVERIFY(window->isVisible());
        QCOMPARE(window->tabs()->currentIndex(), int(Main::TAB_SETTINGS));
        QVERIFY(postpone->isVisible());
        // QTRY allows the focus to return after the box closes.
        QTRY_VERIFY(postpone->hasFocus());
        QCOMPARE(postpone->text(), QStringLiteral("25"));
        QVERIFY(!page->isApplyDisabled());
        QCOMPARE(data::settings().PostponeDuration, before);
        window->close();
    }

    // Typed out of range, the number stays as typed and Apply says the range instead of storing
    // the number from before.
    void applyNeverStoresAnotherNumberThanTheOneShown()
    {
        Rig rig;
        support::MessageBoxRecorder boxes;
        auto* window = new Main(rig.host);
        window->show();
        window->setCurrentTab(1); // Settings
        QVERIFY(QTest::qWaitForWindowActive(window));
        Settings* page = window->settingsPage();
        page->findChild<QTabWidget*>()->setCurrentIndex(2); // Preferences
        QSpinBox* postpone = spinWithRange(page, 1, 20);
        const unsigned int before = data::settings().PostponeDuration;
        // The stored duration must differ from 2 and from 15, so that storing either of them would
        // show here.
        QVERIFY(before != 2 && before != 15);
        postpone->setFocus();
        postpone->selectAll();
        QTest::keyClicks(postpone, QStringLiteral("25"));
        QCOMPARE(postpone->text(), QStringLiteral("25"));
        QPushButton* apply = page->findChild<QPushButton*>(QStringLiteral("apply"));
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Please enter a number from 1 to 20.")});
        QCOMPARE(data::settings().PostponeDuration, before);
        QCOMPARE(postpone->text(), QStringLiteral("25"));
        QVERIFY(postpone->hasFocus());

        postpone->selectAll();
        QTest::keyClicks(postpone, QStringLiteral("15"));
        QTest::mouseClick(apply, Qt::LeftButton);
        // A valid 15 brings no further box and is stored.
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(data::settings().PostponeDuration, 15u);
        window->close();
    }

    void wizardsParkTheMachine_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QStringList>("calls");
        // Expected host calls in order: tracking is suspended, the wizard runs, tracking resumes,
        // and then the desk is checked.
        QTest::newRow("sitting height") << "sitting" << false
                                        << QStringList{"suspendDeskTracking", "sittingWizard", "resumeDeskTracking",
                                                       "checkDeskPosition"};
        // The hotkey wizard ends with onDeskPositionChanged instead of a desk position check.
        QTest::newRow("shortcut") << "hotkey" << false
                                  << QStringList{"suspendDeskTracking", "hotkeyWizard", "resumeDeskTracking",
                                                 "onDeskPositionChanged"};
    }

    void wizardsParkTheMachine()
    {
        QFETCH(QString, which);
        QFETCH(bool, remote);
        QFETCH(QStringList, calls);
        Rig rig;
        rig.host.machineRig.switchTo({STATE_SITTING});
        auto* window = new Main(rig.host);
        // The calls made while the window was built are cleared, so only the wizard's calls are
        // compared.
        rig.host.calls.clear();
        if (remote)
            rig.host.machineRig.switchTo({STATE_REMOTE_DESKTOP});
        Settings* page = window->settingsPage();
        QSignalSpy states(page, &Settings::settingsChanged);
        if (which == QLatin1String("sitting"))
            emit page->sittingPositionChangeRequest();
        else
            emit page->hotkeyChangeRequest();
        QCOMPARE(rig.host.calls, calls);
        // Over a remote desktop the machine is expected to stay in the desk configuration state;
        // otherwise it is back to sitting.
        QCOMPARE(rig.host.machine().currentState(), remote ? ushort(STATE_DESK_CONFIGURATION) : ushort(STATE_SITTING));
        window->close();
    }

    // Each tab of the Settings page, the presets' detail open, shows all of every control: the window
    // grows where the pages need more than its usual size (as with larger fonts than it was drawn for).
    void settingsPageIsNeverCutOff()
    {
        // A screen with room for all of it.
        const support::ScreenArea screen(QSize(1920, 1200));
        Rig rig;
        auto* window = new Main(rig.host);
        window->show();
        window->setCurrentTab(1); // Settings
        Settings* page = window->settingsPage();
        auto* presets = page->findChild<gui::widget::SettingsPresets*>();
        auto* tabs = page->findChild<QTabWidget*>();
        QVERIFY(presets && tabs);
        auto* sitting = presets->findChild<QSpinBox*>();
        QVERIFY(sitting);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // The presets' detail is opened on the first tab and stays open for the later tabs.
            if (tab == 0) {
                QMetaObject::invokeMethod(presets, "onButtonPresetsClicked");
                QTRY_VERIFY(sitting->isVisible());
            }
            // QTRY waits for the layout to settle before firstCutOff looks for cut widgets.
            QTRY_COMPARE(firstCutOff(window), QString());
        }
        // Closed again, the window keeps its size: it had room for the detail from the start.
        tabs->setCurrentIndex(0);
        // Height with the detail open, compared once the detail is closed.
        const int open = window->height();
        QMetaObject::invokeMethod(presets, "onButtonPresetsClicked");
        QTRY_VERIFY(!sitting->isVisible());
        QCOMPARE(window->height(), open);
        QCOMPARE(firstCutOff(window), QString());
        window->close();
    }

    void changeButtonsLineUp()
    {
        Rig rig;
        rig.host.deskController.setSittingPosition(500);
        rig.host.deskController.setStandingPosition(11000);
        // With sitting and standing heights and a moving desk, both Change buttons are shown.
        rig.host.useDriver(connectedDesk(desk::driver::CanMove | desk::driver::HasControlPanel));
        auto* window = new Main(rig.host);
        window->show();
        window->setCurrentTab(1);
        Settings* page = window->settingsPage();
        QPushButton* sitting = button(page, QStringLiteral("Change"), 0);
        QPushButton* standing = button(page, QStringLiteral("Change"), 1);
        QTRY_VERIFY(sitting->isVisible() && standing->isVisible());
        // Both Change buttons start at the same x in the page.
        QCOMPARE(sitting->mapTo(page, QPoint()).x(), standing->mapTo(page, QPoint()).x());
        window->close();
    }

    // A toolbar wider than the tabs (more actions, longer translations) widens the tabs with it.
    void tabsFillTheWindowWidth()
    {
        Rig rig;
        auto* window = new Main(rig.host);
        window->show();
        // An action that turns up while the window is shown.
        window->findChild<QToolBar*>()->addAction(QString(120, QLatin1Char('W')));
        // 120 'W' characters make the toolbar wider than the window's usual width, so the window
        // must widen.
        QTRY_VERIFY(window->width() > 700);
        QCOMPARE(window->tabs()->width(), window->width());
        window->close();
    }

    // On a small screen, once the status panel is closed and its action is in the toolbar too,
    // Exit still shows whole in the window: where no notification area shows the icon it is the
    // one way out besides the panel.
    void exitStaysInViewOnASmallScreen_data()
    {
        QTest::addColumn<int>("language");
        for (const auto& [language, name] : support::kLayoutLanguages)
            QTest::newRow(name) << int(language);
    }
    void exitStaysInViewOnASmallScreen()
    {
        QFETCH(int, language);
        // Each language of the layout list loads its translation for this row.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea screen(QSize(800, 600));
        Rig rig;
        const support::ToolbarActions actions;
        // Showing the status panel action adds one more button to the toolbar.
        gui::showAction(gui::ActionDisplayStatusPanel);
        auto* window = new Main(rig.host);
        window->show();
        QCoreApplication::processEvents();
        QWidget* exit = nullptr;
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            // The Exit button may be in any of the window's toolbars; the last toolbar that has
            // one wins.
            if (QWidget* button = bar->widgetForAction(gui::action(gui::ActionExit)))
                exit = button;
        }
        QVERIFY(exit);
        // A screenshot is saved for each language.
        dialogtest::grab(window, QStringLiteral("main-window-800x600-%1").arg(language));
        QVERIFY(exit->isVisible());
        // Exit lies entirely inside the window and is at least as wide as its size hint.
        QVERIFY(QRect(QPoint(), window->size()).contains(QRect(exit->mapTo(window, QPoint()), exit->size())));
        QVERIFY(exit->width() >= exit->sizeHint().width());
        window->close();
    }

    // Closing the status panel puts its action into the toolbar, and standby turns the standby
    // action into Resume: the shown window keeps its size and its banner its place, and every
    // action of the toolbar shows whole.
    void keepsItsSizeAsTheToolbarChanges_data()
    {
        QTest::addColumn<int>("language");
        for (const auto& [language, name] : support::kLayoutLanguages)
            QTest::newRow(name) << int(language);
    }
    void keepsItsSizeAsTheToolbarChanges()
    {
        QFETCH(int, language);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea screen(QSize(1280, 800));
        Rig rig;
        const support::ToolbarActions actions;
        gui::hideAction(gui::ActionDisplayStatusPanel);
        auto* window = new Main(rig.host);
        window->show();
        QCoreApplication::processEvents();
        const QSize size = window->size();
        const QPoint banner = window->banner()->mapToGlobal(QPoint());
        auto* toolBar = window->findChild<QToolBar*>();
        // Describes the window width and each visible action's width against its hint, for the
        // failure message.
        const auto texts = [&] {
            QString shown;
            for (QAction* action : toolBar->actions()) {
                if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
                    if (action->isVisible())
                        shown += QStringLiteral(" \"%1\" %2 of %3 px")
                                     .arg(action->text())
                                     .arg(button->isVisible() ? button->width() : 0)
                                     .arg(button->sizeHint().width());
                }
            }
            return QStringLiteral("window %1 px wide:%2").arg(window->width()).arg(shown);
        };
        // A failed check inside a lambda returns only from the lambda, so the test looks at
        // currentTestFailed before going on.
        const auto check = [&] {
            QCoreApplication::processEvents();
            QVERIFY2(window->size() == size, qPrintable(texts()));
            QCOMPARE(window->banner()->mapToGlobal(QPoint()), banner);
            for (QAction* action : toolBar->actions()) {
                auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
                if (!button || !action->isVisible())
                    continue;
                QVERIFY2(button->isVisible() && button->width() >= button->sizeHint().width() &&
                             toolBar->rect().contains(button->geometry()),
                         qPrintable(texts()));
            }
        };
        // Compared with the starting state, with the status panel action hidden.
        check();
        gui::showAction(gui::ActionDisplayStatusPanel);
        if (!QTest::currentTestFailed())
            check();
        // Turns the standby action into Resume, which may change its width.
        gui::action(gui::ActionStandby)->setText(gui::standbyActionText(true));
        if (!QTest::currentTestFailed())
            check();
        dialogtest::grab(
            window, QStringLiteral("main-panel-closed-%1").arg(QLocale::languageToString(QLocale::Language(language))));
        // The standby text is restored so later tests see the normal label.
        gui::action(gui::ActionStandby)->setText(gui::standbyActionText(false));
        window->close();
    }

    // The History tab in every language: the texts wrap inside the page and both period arrows show.
    void historyKeepsToItsPage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<unsigned int>("period");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Today (0) and the last four weeks (28) for each language.
            QTest::addRow("%s, today", name) << int(language) << 0u;
            QTest::addRow("%s, last 4 weeks", name) << int(language) << 28u;
        }
    }
    void historyKeepsToItsPage()
    {
        QFETCH(int, language);
        QFETCH(unsigned int, period);
        Rig rig;
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        data::Settings settings = dialogtest::storedSettings();
        settings.setStatisticsDaysToDisplay(period);
        dialogtest::storeSettings(settings);
        auto* window = new Main(rig.host);
        window->show();
        window->setCurrentTab(Main::TAB_HISTORY);
        auto* statistics = window->findChild<gui::widget::Statistics*>();
        QVERIFY(statistics);
        // The page reads the data file off the GUI thread; its answer is laid out as it comes.
        QTRY_VERIFY_WITH_TIMEOUT(!statistics->isReading(), 60000);
        QCoreApplication::processEvents();
        QVERIFY(statistics->isVisible());
        // No part of the statistics page lies outside the page.
        QCOMPARE(dialogtest::firstOutside(statistics, statistics), QString());
        window->close();
    }

    // On a screen smaller than the window every button of every tab stays on the screen, in every
    // language, with or without a panel taking part of it.
    void buttonsStayOnASmallScreen_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("connected");
        const QRect whole(0, 0, 800, 600);
        const QRect belowPanel(0, 24, 800, 576);
        for (const auto& [language, name] : support::kLayoutLanguages) {
            for (const auto& [tab, tabName] :
                 {std::pair{Main::TAB_HISTORY, "History"}, std::pair{Main::TAB_SETTINGS, "Settings"},
                  std::pair{Main::TAB_SYSTEM, "System"}}) {
                // History, Settings and System are tried with a connected desk, both on the whole
                // screen and below a 24-pixel panel.
                QTest::addRow("%s, %s", name, tabName) << int(language) << int(tab) << whole << true;
                QTest::addRow("%s, %s, panel at the top", name, tabName)
                    << int(language) << int(tab) << belowPanel << true;
            }
            // Status exists only without a desk, so it gets one row, with the panel at the top.
            QTest::addRow("%s, Status, panel at the top", name)
                << int(language) << int(Main::TAB_STATUS) << belowPanel << false;
        }
    }
    void buttonsStayOnASmallScreen()
    {
        QFETCH(int, language);
        QFETCH(int, tab);
        QFETCH(QRect, available);
        QFETCH(bool, connected);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea screen(QRect(0, 0, 800, 600), available);
        Rig rig;
        dialogtest::Actions actions;
        if (connected)
            rig.host.useDriver(connectedDesk(desk::driver::CanMove));
        auto* window = new Main(rig.host);
        window->show();
        window->setCurrentTab(tab);
        QCoreApplication::processEvents();
        QCOMPARE(dialogtest::firstOutOfReach(window), QString());
        // Each page of the Settings tab with its Apply button.
        if (tab == Main::TAB_SETTINGS) {
            auto* pages = window->settingsPage()->findChild<QTabWidget*>();
            QVERIFY(pages);
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QCoreApplication::processEvents();
                QCOMPARE(dialogtest::firstOutOfReach(window), QString());
            }
        }
        dialogtest::grab(window, QStringLiteral("main-small-screen-%1-%2").arg(language).arg(tab));
        window->close();
    }

    // Where the screen has room the window keeps its own size, whatever the screen's.
    void sizeStaysOnALargeScreen_data() { support::addLargeScreenRows(); }
    void sizeStaysOnALargeScreen()
    {
        QFETCH(int, language);
        QFETCH(QSize, screen);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Each call builds its own rig and window on a screen of the given size and returns the
        // window's size.
        const auto shownSize = [](const QSize& size) {
            const support::ScreenArea area(size);
            Rig rig;
            dialogtest::Actions actions;
            auto* window = new Main(rig.host);
            window->show();
            QCoreApplication::processEvents();
            const QSize shown = window->size();
            window->close();
            return shown;
        };
        // 4000 by 3000 leaves the window room to take its own size.
        const QSize own = shownSize(QSize(4000, 3000));
        QCOMPARE(shownSize(screen), own);
        // Its own height is over 600, so on a screen that tall it would need to shrink.
        QVERIFY2(own.height() > 600, qPrintable(QString::number(own.height())));
    }

    // The status panel stays on top of every window: the window opens clear of it, in the free
    // area, all its buttons in reach, and keeps its size from page to page.
    void opensClearOfTheStatusPanel_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("panel");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Screen, available area and panel rectangles; the last row's panel lies within the
            // available area.
            QTest::addRow("%s, 1280x800, panel at the bottom right", name)
                << int(language) << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 776) << QRect(938, 752, 172, 24);
            QTest::addRow("%s, 800x600, panel at the bottom right", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 576) << QRect(458, 551, 172, 24);
            QTest::addRow("%s, 800x600, panel at the top right", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 24, 800, 576) << QRect(458, 24, 172, 24);
            QTest::addRow("%s, 1280x800, panel at the bottom left", name)
                << int(language) << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800) << QRect(0, 776, 172, 24);
        }
    }
    void opensClearOfTheStatusPanel()
    {
        QFETCH(int, language);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, panel);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea area(screen, available);
        Rig rig;
        dialogtest::Actions actions;
        rig.host.useDriver(connectedDesk(desk::driver::CanMove));
        // The host reports the panel's rectangle, so the window can open clear of it.
        rig.host.statusPanel = panel;
        auto* window = new Main(rig.host);
        window->show();
        QCoreApplication::processEvents();
        const auto where = [&] {
            const QRect frame = window->frameGeometry();
            return QStringLiteral("window at %1,%2 %3x%4")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height());
        };
        const QSize size = window->size();
        const auto check = [&](const QString& page) {
            // The whole frame must lie within the available area and miss the panel, at an
            // unchanged size and with every button in reach.
            QVERIFY2(available.contains(window->frameGeometry()), qPrintable(page + QLatin1String(": ") + where()));
            QVERIFY2(!window->frameGeometry().intersects(panel), qPrintable(page + QLatin1String(": ") + where()));
            QCOMPARE(window->size(), size);
            QCOMPARE(dialogtest::firstOutOfReach(window), QString());
        };
        for (const int tab : {int(Main::TAB_HISTORY), int(Main::TAB_SETTINGS), int(Main::TAB_SYSTEM)}) {
            window->setCurrentTab(tab);
            QCoreApplication::processEvents();
            check(window->tabs()->tabText(tab));
            // Later tabs are not checked once one fails.
            if (QTest::currentTestFailed())
                break;
        }
        window->close();
    }

    // Each tab and the presets' detail keep the window at its size and place: a page that needs more
    // room scrolls or wraps within it. With the desk not connected, so the Status tab is there too.
    void keepsItsSizeAndPlaceFromTabToTab_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("screen");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Each language is tried on a 1280 by 800 and an 800 by 600 screen.
            for (const QSize screen : {QSize(1280, 800), QSize(800, 600)})
                QTest::addRow("%s, %dx%d", name, screen.width(), screen.height()) << int(language) << screen;
        }
    }
    void keepsItsSizeAndPlaceFromTabToTab()
    {
        QFETCH(int, language);
        QFETCH(QSize, screen);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea area(screen);
        Rig rig;
        const support::ToolbarActions actions;
        gui::showAction(gui::ActionDisplayStatusPanel);
        auto* window = new Main(rig.host);
        window->show();
        QCoreApplication::processEvents();
        // Frame geometry includes the window's position, so a move counts as a change as much as a
        // resize.
        const QRect frame = window->frameGeometry();
        const auto check = [&](const QString& step) {
            QCoreApplication::processEvents();
            QVERIFY2(window->frameGeometry() == frame, qPrintable(QStringLiteral("%1: %2,%3 %4x%5, was %6,%7 %8x%9")
                                                                      .arg(step)
                                                                      .arg(window->frameGeometry().x())
                                                                      .arg(window->frameGeometry().y())
                                                                      .arg(window->frameGeometry().width())
                                                                      .arg(window->frameGeometry().height())
                                                                      .arg(frame.x())
                                                                      .arg(frame.y())
                                                                      .arg(frame.width())
                                                                      .arg(frame.height())));
        };
        // Each tab in turn; the loop stops after the first failure.
        for (int tab = 0; tab < window->tabs()->count() && !QTest::currentTestFailed(); ++tab) {
            window->setCurrentTab(tab);
            check(window->tabs()->tabText(tab));
        }
        window->setCurrentTab(Main::TAB_SETTINGS);
        auto* presets = window->settingsPage()->findChild<gui::widget::SettingsPresets*>();
        QVERIFY(presets);
        // Opens and then closes the presets' detail, checking after each toggle.
        for (int toggle = 0; toggle < 2 && !QTest::currentTestFailed(); ++toggle) {
            QMetaObject::invokeMethod(presets, "onButtonPresetsClicked");
            check(presets->isDetailVisible() ? QStringLiteral("presets open") : QStringLiteral("presets closed"));
        }
        window->close();
    }

    void reopensWhereItWasLeft()
    {
        Rig rig;
        auto* window = new Main(rig.host);
        window->show();
        // Moved by an odd offset so that a default position is not mistaken for the kept one.
        window->move(window->pos() + QPoint(37, 23));
        const QPoint left = window->pos();
        // Three hide and show rounds must keep the moved position.
        for (int round = 0; round < 3; ++round) {
            window->hide();
            window->show();
            QCOMPARE(window->pos(), left);
        }
        window->close();
    }

    void daysRecorded_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("one day") << 1 << int(QLocale::English) << "1 day recorded since %1";
        QTest::newRow("three days") << 3 << int(QLocale::English) << "3 days recorded since %1";
        QTest::newRow("Dutch month") << 3 << int(QLocale::Dutch) << "3 days recorded since %1";
        // Before the first save: no day, and no date to name.
        QTest::newRow("no day yet") << 0 << int(QLocale::English) << "No days recorded yet";
        QTest::newRow("no day yet, Dutch") << 0 << int(QLocale::Dutch) << "Nog geen dagen vastgelegd";
    }
    void daysRecorded()
    {
        QFETCH(int, days);
        QFETCH(int, language);
        QFETCH(QString, text);
        Rig rig;
        registerTranslations();
        QVERIFY(gui::Languages::loadLanguage(QLocale::Language(language)));
        // The first day is days back from today. For example, 3 gives rows for three, two and one
        // days ago.
        const QDate first = QDate::currentDate().addDays(-days);
        // Only the days of this row.
        QFile::remove(data::Database::dataFilePath());
        {
            auto db = data::Database::openDataFile();
            QVERIFY(db);
            for (int day = 0; day < days; ++day) {
                data::record::ComputerUse row;
                // One 60-second computer-use row at 9:00 on each day.
                row.DateStart = QDateTime(first.addDays(day), QTime(9, 0));
                row.DateStop = row.DateStart.addSecs(60);
                QVERIFY(db->insertComputerUse(row));
            }
        }
        // English comes from the program's own translation; the Dutch row keeps the English text
        // to look at the month alone.
        EnglishPlurals plurals;
        if (language != QLocale::English)
            QVERIFY(QCoreApplication::installTranslator(&plurals));
        auto* window = new Main(rig.host);
        QTRY_VERIFY_WITH_TIMEOUT(!window->statisticsPage()->isReading(), 60000);
        QStringList texts;
        for (QLabel* l : window->findChildren<QLabel*>())
            texts << l->text();
        // The translator and the language are reset before the checks, so a failed check leaves
        // neither for later tests.
        QCoreApplication::removeTranslator(&plurals);
        gui::Languages::reset();
        // The date is formatted in the row's language, so the Dutch row checks its month name.
        const QString date = QLocale(QLocale::Language(language)).toString(first, QStringLiteral("d MMM yyyy"));
        const QString expected = days == 0 ? text : text.arg(date);
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        // With no days recorded, no label says since or sinds.
        if (days == 0) {
            for (const QString& shown : texts)
                QVERIFY2(!shown.contains(QLatin1String("since")) && !shown.contains(QLatin1String("sinds")),
                         qPrintable(shown));
        }
        window->close();
    }

    // Another language asks whether to restart now; the user may stay, and the language is stored
    // for the next start either way.
    void languageChangeAsksBeforeTheRestart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("restarts");
        QTest::newRow("restart now") << int(QMessageBox::Yes) << 1;
        QTest::newRow("stay") << int(QMessageBox::No) << 0;
    }
    void languageChangeAsksBeforeTheRestart()
    {
        QFETCH(int, answer);
        QFETCH(int, restarts);
        Rig rig;
        registerTranslations();
        // The restart action belongs to this local object, so it is deleted at the end of the
        // test.
        QObject owner;
        auto* restart = new QAction(&owner);
        int triggered = 0;
        QObject::connect(restart, &QAction::triggered, [&triggered] { ++triggered; });
        // The page triggers the restart through the action it gets from the manager, so
        // registering one here lets the count show whether it fired.
        core::Manager<QAction*>::instance().add(gui::ActionRestart, restart);
        support::MessageBoxRecorder boxes;
        boxes.setNextAnswer(QMessageBox::StandardButton(answer));
        Settings page(rig.host);
        page.loadData();
        gui::Languages::reset();
        QComboBox* language = comboWith(&page, QStringLiteral("English (English)"));
        QVERIFY(language);
        language->setCurrentIndex(language->findData(int(QLocale::Dutch)));
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
        QCOMPARE(boxes.shown().size(), 1);
        // A Yes/No question, whose text ends by asking to restart now.
        QCOMPARE(boxes.shown().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(boxes.texts().first().endsWith(QStringLiteral("Restart %1 now? Otherwise the new language is used "
                                                               "from the next start.")
                                                    .arg(gui::Application::applicationTitle())),
                 qPrintable(boxes.texts().first()));
        // The language is stored before the answer matters.
        QCOMPARE(data::settings().Language, unsigned(QLocale::Dutch));
        if (restarts > 0) {
            // The restart comes after the box, so the wait allows up to 20 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(triggered, restarts, 20000);
        } else {
            // For No, 200 ms pass without a restart.
            QTest::qWait(200);
            QCOMPARE(triggered, 0);
        }
        // The manager's entry is cleared so it does not point to the action deleted with owner.
        core::Manager<QAction*>::instance().add(gui::ActionRestart, nullptr);
    }

    // A stored language without a translation (a German system) leaves the texts in English: the
    // list shows English, and only picking another entry changes the stored language.
    void languageListShowsTheLanguageInUse()
    {
        Rig rig;
        registerTranslations();
        data::Settings settings = data::settings();
        settings.setLanguage(unsigned(QLocale::German));
        dialogtest::storeSettings(settings);
        // German has no translation, so loading it fails and the texts stay in English.
        QVERIFY(!gui::Languages::loadLanguage(QLocale::German));
        support::MessageBoxRecorder boxes;
        Settings page(rig.host);
        page.loadData();
        gui::Languages::reset();
        QComboBox* language = comboWith(&page, QStringLiteral("English (English)"));
        QVERIFY(language);
        // The list shows English, the language in use, not the stored German.
        QCOMPARE(language->currentData().toInt(), int(QLocale::English));

        spinWithRange(&page, 0, 4)->setValue(1);
        QPushButton* apply = page.findChild<QPushButton*>(QStringLiteral("apply"));
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(data::settings().Postpones, 1u);
        // Applying another setting keeps German stored and asks nothing.
        QCOMPARE(data::settings().Language, unsigned(QLocale::German));
        QVERIFY(boxes.texts().isEmpty());

        language->setCurrentIndex(language->findData(int(QLocale::Dutch)));
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(data::settings().Language, unsigned(QLocale::Dutch));
        QCOMPARE(boxes.texts().size(), 1);
        // Back to the entry first shown, before the restart: that is a pick too.
        language->setCurrentIndex(language->findData(int(QLocale::English)));
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(data::settings().Language, unsigned(QLocale::English));
    }

private:
    // English and Dutch as an installation provides them, registered.
    static void registerTranslations()
    {
        QDir folder(dialogtest::installation().filePath(QStringLiteral("translations")));
        // The translations folder is created when it does not yet exist.
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        for (const QString& name : {QStringLiteral("English.qm"), QStringLiteral("Dutch.qm")}) {
            // QFile::copy does not overwrite, so any copy from an earlier test is removed first.
            QFile::remove(folder.filePath(name));
            QVERIFY(QFile::copy(QStringLiteral(POSTURA_TRANSLATIONS_DIR "/") + name, folder.filePath(name)));
        }
        // The language list is reset and then initialized again, so it includes the copied files.
        gui::Languages::reset();
        gui::Languages::initialize();
    }

    // The first visible widget that has less than its minimum size, a label cut short, or a widget
    // reaching outside the window; empty when everything shows.
    static QString firstCutOff(QWidget* window)
    {
        // Walks every descendant of the window and returns the first visible one that is cut.
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Qt's own parts of a control (a spin box's line edit) follow the control.
            if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // An invalid minimum size hint counts as no minimum.
            const QSize minimum = w->minimumSizeHint();
            bool cut = minimum.isValid() && (w->width() < minimum.width() || w->height() < minimum.height());
            // A wrapping label is cut when it is shorter than its text needs at its width; a label
            // that does not wrap is cut when it is narrower than its size hint.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
                cut = cut || (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                                : label->width() < label->sizeHint().width());
            // A widget that reaches past the window's rectangle counts as cut.
            cut = cut || !window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
            if (cut) {
                const auto* label = qobject_cast<QLabel*>(w);
                // For example: QLabel "Standby" 40x16, with the object name in place of the text
                // for a widget that is not a label.
                return QStringLiteral("%1 \"%2\" %3x%4")
                    .arg(QString::fromLatin1(w->metaObject()->className()), label ? label->text() : w->objectName())
                    .arg(w->width())
                    .arg(w->height());
            }
        }
        return QString();
    }
};

POSTURA_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
