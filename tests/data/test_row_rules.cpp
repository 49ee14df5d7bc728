#include "data/RowRules.h"
#include "support/TestMain.h"

// Which computer-use periods count as ones this program could have written; the tests run in
// Europe/Berlin, whose clocks went back from 03:00 to 02:00 on 2026-10-25.
class TestRowRules : public QObject
{
    Q_OBJECT

private slots:
    void computerUse_data();
    void computerUse();
};

void TestRowRules::computerUse_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("sound");

    QTest::newRow("ordinary") << "2026-10-20T10:00:00"
                              << "2026-10-20T10:05:00" << true;
    QTest::newRow("ends before it starts") << "2026-10-20T10:05:00"
                                           << "2026-10-20T10:00:00" << false;
    // Starts in the first pass of the repeated hour and ends in the second, which the stored
    // reading cannot tell from the first.
    QTest::newRow("into the repeated hour's second pass") << "2026-10-25T02:50:00"
                                                          << "2026-10-25T02:10:00" << true;
    QTest::newRow("back by more than the repeated hour") << "2026-10-25T02:50:00"
                                                         << "2026-10-25T01:40:00" << false;
    QTest::newRow("longer than a day") << "2026-10-20T10:00:00"
                                       << "2026-10-21T10:00:01" << false;
    QTest::newRow("no time") << "zzz"
                             << "2026-10-20T10:00:00" << false;
}

void TestRowRules::computerUse()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(bool, sound);
    data::record::ComputerUse period;
    period.DateStart = QDateTime::fromString(start, Qt::ISODate);
    period.DateStop = QDateTime::fromString(stop, Qt::ISODate);
    period.DeskPosition = 1;
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-01T12:00:00"), Qt::ISODate);
    const char* fault = data::computerUseFault(period, now);
    QVERIFY2((fault == nullptr) == sound, fault ? fault : "sound");
}

POSTURA_TEST_CORE_MAIN(TestRowRules)
#include "test_row_rules.moc"
