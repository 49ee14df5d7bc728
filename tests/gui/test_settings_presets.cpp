// The durations presets panel: the minute/proportion conversions, and the panel's linked
// combo box, spin boxes and sliders on the settings page and on a wizard page.
#include "gui/Proportions.h"
#include "support/TestMain.h"

#include <cmath>

namespace {

// What the panel shows of a double: whole minutes and slider steps are cut off, not rounded.
int cut(double value)
{
    return int(std::trunc(value));
}

} // namespace

class TestSettingsPresets : public QObject
{
    Q_OBJECT

private slots:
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
        QVERIFY(qFuzzyCompare(d.sitting + d.standing, 120.0 / changes));
        QCOMPARE(cut(d.sitting), sittingShown);
        QCOMPARE(cut(d.standing), standingShown);
    }

    void proportionsFromDurations_data()
    {
        QTest::addColumn<double>("sitting");
        QTest::addColumn<double>("standing");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("changes");
        QTest::addColumn<int>("percentShown");
        QTest::addColumn<int>("changeStep");
        QTest::newRow("25/15 cuts 37.5 % to 37") << 25.0 << 15.0 << 37.5 << 3.0 << 37 << 30;
        QTest::newRow("25/14 keeps 30 steps") << 25.0 << 14.0 << 100.0 * 14 / 39 << 120.0 / 39 << 35 << 30;
        QTest::newRow("55/5 beginner") << 55.0 << 5.0 << 100.0 / 12 << 2.0 << 8 << 20;
        QTest::newRow("35/25 cuts 41.67 % to 41") << 35.0 << 25.0 << 2500.0 / 60 << 2.0 << 41 << 20;
        QTest::newRow("50/20 cuts 17.1 steps to 17") << 50.0 << 20.0 << 2000.0 / 70 << 120.0 / 70 << 28 << 17;
        QTest::newRow("longest pair") << 120.0 << 120.0 << 50.0 << 0.5 << 50 << 5;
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
};

POSTURA_TEST_MAIN(TestSettingsPresets)
#include "test_settings_presets.moc"
