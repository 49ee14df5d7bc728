// The durations presets panel: the minute/proportion conversions, and the panel's linked
// combo box, spin boxes and sliders on the settings page and on a wizard page.
#include "core/Resources.h"
#include "data/PresetsDataStore.h"
#include "data/Settings.h"
#include "gui/Fonts.h"
#include "gui/Proportions.h"
#include "gui/Resources.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/widget/Slider.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace {

// What the panel shows of a double: whole minutes and slider steps are cut off, not rounded.
int cut(double value)
{
    // std::trunc cuts toward zero, so 14.8 minutes shows as 14 and 37.5 % as 37.
    return int(std::trunc(value));
}

// Four presets: two built-in names, one of them with a translation, and two of the file's own.
const QByteArray kPresetsXml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<presets>
    <preset name="Light" sit="50" stand="10"/>
    <preset name="Expert (25 mins standing per hour)" sit="35" stand="25"/>
    <preset name="Beginner (5 mins standing per hour)" sit="55" stand="5"/>
    <preset name="Balanced" sit="40" stand="20"/>
</presets>
)xml";

// Only this name gets a translation, so the combo box shows it in place of the file's own.
const QString kTranslatedExpert = QStringLiteral("Fortgeschritten (25)");

// Translates one source text in the SettingsPresets context; for anything else it returns an empty
// string, which QTranslator treats as no translation, so the source text stays.
class ExpertTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "gui::widget::SettingsPresets" &&
            QByteArray(source) == "Expert (25 mins standing per hour)")
            return kTranslatedExpert;
        return QString();
    }
};

// Builds settings holding only the two durations, in minutes, which is all loadData is given here.
data::Settings durations(unsigned int sitting, unsigned int standing)
{
    data::Settings settings;
    settings.setSittingDuration(sitting);
    settings.setStandingDuration(standing);
    return settings;
}

// The panel's parts, found in the order they are made.
struct Panel
{
    // QList::value gives a null pointer when a child is missing, so a panel with fewer parts fails
    // at the first use rather than here.
    explicit Panel(gui::widget::SettingsPresets* panel)
        : combo(panel->findChild<QComboBox*>())
        , sitting(panel->findChildren<QSpinBox*>().value(0))
        , standing(panel->findChildren<QSpinBox*>().value(1))
        , standingSlider(panel->findChildren<gui::widget::Slider*>().value(0))
        , changeSlider(panel->findChildren<gui::widget::Slider*>().value(1))
    {
    }

    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    // Searches every label under the combo box's parent, which holds the share and
    // changes-per-hour labels.
    bool hasLabel(const QString& text) const
    {
        for (const QLabel* label : combo->parentWidget()->findChildren<QLabel*>()) {
            if (label->text() == text)
                return true;
        }
        return false;
    }

    QComboBox* combo;
    // First spin box made, the sitting minutes; standing is the second.
    QSpinBox* sitting;
    QSpinBox* standing;
    // The standing share in whole percent; changeSlider counts tenths of a change per hour.
    gui::widget::Slider* standingSlider;
    gui::widget::Slider* changeSlider;
};

} // namespace

class TestSettingsPresets : public QObject
{
    Q_OBJECT

private slots:
    // A cycle of sitting and standing holds two changes, so it lasts 120 / changes minutes and
    // standing takes percent of it: 37 % at 3 per hour is a 40-minute cycle, 14.8 standing and
    // 25.2 sitting.
    void durationsFromProportions_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("changes");
        QTest::addColumn<double>("sitting");
        QTest::addColumn<double>("standing");
        QTest::addColumn<int>("sittingShown");
        QTest::addColumn<int>("standingShown");
        QTest::newRow("37 % at 3 per hour cuts 14.8 to 14") << 37.0 << 3.0 << 25.2 << 14.8 << 25 << 14;
        QTest::newRow("37.5 % at 3 per hour is the 25/15 preset") << 37.5 << 3.0 << 25.0 << 15.0 << 25 << 15;
        QTest::newRow("20 % at 0.5 per hour is longer than a spin box holds")
            << 20.0 << 0.5 << 192.0 << 48.0 << 192 << 48;
        QTest::newRow("half and half at 2 per hour") << 50.0 << 2.0 << 30.0 << 30.0 << 30 << 30;
        QTest::newRow("30 % at 2 per hour stays whole") << 30.0 << 2.0 << 42.0 << 18.0 << 42 << 18;
        // A 20-minute cycle at 99 % leaves 0.2 minutes of sitting, which shows as 0.
        QTest::newRow("99 % at 6 per hour sits under a minute") << 99.0 << 6.0 << 0.2 << 19.8 << 0 << 19;
        QTest::newRow("1 % at 0.5 per hour") << 1.0 << 0.5 << 237.6 << 2.4 << 237 << 2;
    }

    void durationsFromProportions()
    {
        QFETCH(double, percent);
        QFETCH(double, changes);
        QFETCH(double, sitting);
        QFETCH(double, standing);
        QFETCH(int, sittingShown);
        QFETCH(int, standingShown);
        const gui::Durations d = gui::durationsFromProportions(percent, changes);
        QVERIFY2(qFuzzyCompare(d.sitting, sitting), qPrintable(QString::number(d.sitting, 'g', 17)));
        QVERIFY2(qFuzzyCompare(d.standing, standing), qPrintable(QString::number(d.standing, 'g', 17)));
        // Both durations together always make the full cycle of 120 / changes minutes.
        QVERIFY(qFuzzyCompare(d.sitting + d.standing, 120.0 / changes));
        QCOMPARE(cut(d.sitting), sittingShown);
        QCOMPARE(cut(d.standing), standingShown);
    }

    // The reverse: percent is 100 * standing / total and changes is 120 / total, with the change
    // slider at changes in tenths, cut.
    void proportionsFromDurations_data()
    {
        QTest::addColumn<double>("sitting");
        QTest::addColumn<double>("standing");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("changes");
        QTest::addColumn<int>("percentShown");
        QTest::addColumn<int>("changeStep");
        QTest::newRow("25/15 cuts 37.5 % to 37") << 25.0 << 15.0 << 37.5 << 3.0 << 37 << 30;
        // 25 + 14 = 39 minutes gives 3.077 changes, 30.77 tenths, cut to 30, the same step as
        // 25/15.
        QTest::newRow("25/14 keeps 30 steps") << 25.0 << 14.0 << 100.0 * 14 / 39 << 120.0 / 39 << 35 << 30;
        QTest::newRow("55/5 beginner") << 55.0 << 5.0 << 100.0 / 12 << 2.0 << 8 << 20;
        QTest::newRow("35/25 cuts 41.67 % to 41") << 35.0 << 25.0 << 2500.0 / 60 << 2.0 << 41 << 20;
        QTest::newRow("50/20 cuts 17.1 steps to 17") << 50.0 << 20.0 << 2000.0 / 70 << 120.0 / 70 << 28 << 17;
        QTest::newRow("longest pair") << 120.0 << 120.0 << 50.0 << 0.5 << 50 << 5;
        // 1 + 1 minutes gives 60 changes per hour, 600 steps.
        QTest::newRow("shortest pair is beyond the change slider") << 1.0 << 1.0 << 50.0 << 60.0 << 50 << 600;
    }

    void proportionsFromDurations()
    {
        QFETCH(double, sitting);
        QFETCH(double, standing);
        QFETCH(double, percent);
        QFETCH(double, changes);
        QFETCH(int, percentShown);
        QFETCH(int, changeStep);
        const gui::Proportions p = gui::proportionsFromDurations(sitting, standing);
        QVERIFY2(qFuzzyCompare(p.standingPercent, percent), qPrintable(QString::number(p.standingPercent, 'g', 17)));
        QVERIFY2(qFuzzyCompare(p.changesPerHour, changes), qPrintable(QString::number(p.changesPerHour, 'g', 17)));
        QCOMPARE(cut(p.standingPercent), percentShown);
        QCOMPARE(cut(p.changesPerHour * 10), changeStep);
    }

    void initTestCase()
    {
        core::Resources_::instance().initialize();
        gui::initializeFonts();
        gui::initializeResources();
        m_install = std::make_unique<support::TempInstall>();
        // The translator stays installed for every test, so Expert always shows translated.
        QCoreApplication::installTranslator(&m_translator);
    }

    // Each test starts from the four presets, since emptyPresetsFile replaces the file.
    void init() { writePresets(kPresetsXml); }

    void presetDurationsMoveTheSliders()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(40, 20), true);
        QSignalSpy changed(&panel, &gui::widget::SettingsPresets::settingsChanged);
        // Each spin box change emits settingsChanged once, hence two; at 25/15 the sliders read
        // cut(37.5) = 37 and 30.
        p.sitting->setValue(25);
        p.standing->setValue(15);
        QCOMPARE(p.standingSlider->value(), 37);
        QCOMPARE(p.changeSlider->value(), 30);
        QVERIFY(p.hasLabel(QStringLiteral("37% of time using computer")));
        QVERIFY(p.hasLabel(QStringLiteral("3 postural changes per hour")));
        QCOMPARE(changed.count(), 2);
    }

    void slidersCutTheMinutes()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(25, 15), true);
        // The slider already shows 37 after loading, and setting the value it holds emits nothing,
        // so it moves to 40 first; 37 % at 3 per hour then gives 25.2 and 14.8 minutes, cut to 25
        // and 14.
        p.standingSlider->slider()->setValue(40);
        p.standingSlider->slider()->setValue(37);
        QCOMPARE(panel.sittingDuration(), 25);
        QCOMPARE(panel.standingDuration(), 14);
        QCOMPARE(p.changeSlider->value(), 30);
    }

    void slowChangesClampTheSittingMinutes()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(40, 20), true);
        p.standingSlider->slider()->setValue(20);
        // At 0.5 per hour and 20 %, the 240-minute cycle gives 192 sitting minutes; the spin box
        // holds 120 at most, while standing keeps 48.
        p.changeSlider->slider()->setValue(5);
        QCOMPARE(panel.sittingDuration(), 120);
        QCOMPARE(panel.standingDuration(), 48);
        QVERIFY(p.hasLabel(QStringLiteral("0.5 postural changes per hour")));
        // The labels follow the sliders, not the cut minutes: 120/48 would be about 28.6 %.
        QVERIFY(p.hasLabel(QStringLiteral("20% of time using computer")));
    }

    void unmatchedDurationsShowCustom()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        // 33/11 matches no preset, so "Custom" is added after the file's presets in file order.
        panel.loadData(durations(33, 11), true);
        QCOMPARE(p.items(), QStringList({QStringLiteral("Light"), kTranslatedExpert,
                                         QStringLiteral("Beginner (5 mins standing per hour)"),
                                         QStringLiteral("Balanced"), QStringLiteral("Custom")}));
        QCOMPARE(p.combo->currentIndex(), 4);
        QCOMPARE(p.combo->itemData(4).toString(), QStringLiteral("Custom"));
        const auto* model = qobject_cast<QStandardItemModel*>(p.combo->model());
        // The Custom item is disabled, so it can be shown but not chosen from the list.
        QVERIFY(!model->item(4)->isEnabled());
        QVERIFY(panel.isDetailVisible());
        QCOMPARE(panel.sittingDuration(), 33);
        QCOMPARE(panel.standingDuration(), 11);

        // Choosing Balanced drops Custom again and takes its 40/20.
        p.combo->setCurrentIndex(3);
        QCOMPARE(p.items().size(), 4);
        QCOMPARE(p.combo->currentIndex(), 3);
        QCOMPARE(panel.sittingDuration(), 40);
        QCOMPARE(panel.standingDuration(), 20);
    }

    void matchedDurationsKeepTheDetailsClosed()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(35, 25), true);
        QCOMPARE(p.combo->currentIndex(), 1);
        QCOMPARE(p.combo->currentText(), kTranslatedExpert);
        QVERIFY(!panel.isDetailVisible());
        // The IconButton opens the details; a matched preset keeps them closed until then.
        QTest::mouseClick(panel.findChild<gui::widget::IconButton*>(), Qt::LeftButton);
        QVERIFY(panel.isDetailVisible());
        // Spinning off the preset brings "Custom" back.
        p.standing->setValue(26);
        QCOMPARE(p.combo->currentText(), QStringLiteral("Custom"));
    }

    // The share and the changes per hour follow the minutes as they are typed; while an entry is out
    // of range there is nothing to show a share of.
    void shareFollowsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("changes");
        QTest::newRow("in range") << "45" << 0 << "25% of time using computer"
                                  << "2 postural changes per hour";
        QTest::newRow("above the range") << "500" << 0 << QString() << QString();
        QTest::newRow("below the range") << "0" << 0 << QString() << QString();
        QTest::newRow("back in range") << "500" << 1 << "23% of time using computer"
                                       << "1.8 postural changes per hour";
    }
    // Typing into the sitting box after selecting all replaces the 40; with 45 and 15 the
    // 60-minute total gives 25 % and 2 per hour. Backspace turns "500" into "50": 15 of 65 is 23
    // %, and 120 / 65 = 1.846 shows as 1.8.
    void shareFollowsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(QString, share);
        QFETCH(QString, changes);
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(40, 15), true);
        panel.show();
        p.sitting->setFocus();
        p.sitting->selectAll();
        QTest::keyClicks(p.sitting, typed);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(p.sitting, Qt::Key_Backspace);
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("standingShare"))->text(), share);
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("changesPerHour"))->text(), changes);
    }

    void wizardPageAllowsPresetsOnly()
    {
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        // Without custom durations, the unmatched 33/11 falls back to the first preset, Light at
        // 50/10, and the details button is hidden.
        panel.loadData(durations(33, 11), false);
        QCOMPARE(p.items().size(), 4);
        QCOMPARE(p.combo->currentIndex(), 0);
        QCOMPARE(panel.sittingDuration(), 50);
        QCOMPARE(panel.standingDuration(), 10);
        QVERIFY(!panel.isDetailVisible());
        QVERIFY(panel.findChild<gui::widget::IconButton*>()->isHidden());
        p.combo->setCurrentIndex(2);
        QCOMPARE(panel.sittingDuration(), 55);
        QCOMPARE(panel.standingDuration(), 5);
    }

    void emptyPresetsFile_data()
    {
        QTest::addColumn<bool>("allowCustom");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("settings page") << true << QStringList({QStringLiteral("Custom")});
        QTest::newRow("wizard page") << false << QStringList();
    }

    // An empty file leaves only "Custom" on the settings page and nothing on the wizard page; in
    // both cases the loaded 40/20 stays.
    void emptyPresetsFile()
    {
        QFETCH(bool, allowCustom);
        QFETCH(QStringList, items);
        writePresets("<?xml version=\"1.0\"?>\n<presets/>\n");
        gui::widget::SettingsPresets panel;
        Panel p(&panel);
        panel.loadData(durations(40, 20), allowCustom);
        QCOMPARE(p.items(), items);
        QCOMPARE(panel.sittingDuration(), 40);
        QCOMPARE(panel.standingDuration(), 20);
    }

private:
    // Writes presets.xml into the temporary installation and calls ensureLoaded(true) on the
    // presets store; init relies on m_install, which initTestCase creates first.
    void writePresets(const QByteArray& xml)
    {
        m_install->writeFile(QStringLiteral("presets.xml"), xml);
        data::PresetsDataStore_::instance().ensureLoaded(true);
    }

    std::unique_ptr<support::TempInstall> m_install;
    ExpertTranslator m_translator;
};

POSTURA_TEST_MAIN(TestSettingsPresets)
#include "test_settings_presets.moc"
