// The request bodies: exact key sets, every value a string in one fixed format.
#include "support/TestMain.h"
#include "sync/Requests.h"

#include <QJsonArray>
#include <QLocale>

using namespace sync::request;

namespace {
// The expected key lists are written in no particular order, so both sides of each key comparison
// are sorted before they are compared.
QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// Chosen to exercise formatting: Total is the largest 32-bit unsigned value, 4/3 needs rounding,
// and ChangesAvgTimeBetween is large enough that formatting it as a real number would switch to
// exponent form.
sync::DailyData sampleDay()
{
    sync::DailyData day;
    day.date = QDate(2024, 3, 5);
    day.complete = true;
    day.usage.Date = day.date;
    day.usage.BelowSitting = 1;
    day.usage.ExactSitting = 5400;
    day.usage.Total = 4294967295U;
    day.breaks.Date = day.date;
    day.breaks.Breaks = 3;
    day.breaks.ChangesAvgPerHour = 4.0 / 3.0;
    day.breaks.ChangesAvgTimeBetween = 1234567;
    day.breaks.ReminderLevel = 1;
    return day;
}

// Recurses only into nested objects, so a number, bool, null or array at any depth fails the
// check, and the offending key is the failure message.
void verifyAllStrings(const QJsonObject& object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject())
            verifyAllStrings(it.value().toObject());
        else
            QVERIFY2(it.value().isString(), qPrintable(it.key()));
    }
}
} // namespace

class TestSyncRequests : public QObject
{
    Q_OBJECT

private slots:
    void valueFormats_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("C") << "C";
        // A system language with other separators and digits changes nothing.
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Arabic") << "ar_EG";
    }

    // The old default locale is captured before the row's locale is set and is put back at the
    // end, so the other test functions see the previous default.
    void valueFormats()
    {
        QFETCH(QString, language);
        const QLocale previous;
        QLocale::setDefault(QLocale(language));
        QCOMPARE(counterText(0), QStringLiteral("0"));
        QCOMPARE(counterText(5400), QStringLiteral("5400"));
        QCOMPARE(counterText(4294967295U), QStringLiteral("4294967295"));
        // Real values keep six significant digits with trailing zeros dropped: 0.0 gives "0", and
        // 4/3 = 1.333333... gives "1.33333".
        QCOMPARE(realText(0.0), QStringLiteral("0"));
        QCOMPARE(realText(2.5), QStringLiteral("2.5"));
        QCOMPARE(realText(4.0 / 3.0), QStringLiteral("1.33333"));
        // 1234567 has seven integer digits, more than the six significant digits kept, so the text
        // switches to exponent form and rounds to 1.23457e+06.
        QCOMPARE(realText(1234567.0), QStringLiteral("1.23457e+06"));
        // The 870 milliseconds are dropped rather than rounded up, so 14:07:09.870 stays 14:07:09.
        QCOMPARE(dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 870))),
                 QStringLiteral("2024-03-05T14:07:09"));
        QCOMPARE(dateText(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QLocale::setDefault(previous);
    }

    void authenticationBodies()
    {
        // The client authentication request carries no fields at all.
        QVERIFY(authenticateClient().isEmpty());
        const QJsonObject check = authenticationCheck(QStringLiteral("tok"), QStringLiteral("machine"));
        QCOMPARE(check, (QJsonObject{{"Token", "tok"}, {"MachineId", "machine"}}));
    }

    void helloBody()
    {
        // The same time fills both DateTimeStamp_Client and LastSync_Client.
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
        const QJsonObject body = hello(QStringLiteral("tok"), QStringLiteral("machine"), QStringLiteral("1.0.0"), now);
        QCOMPARE(body, (QJsonObject{{"Token", "tok"},
                                    {"MachineId", "machine"},
                                    {"Client", "PTA"},
                                    {"ClientVersion", "1.0.0"},
                                    {"DataVersion", "1"},
                                    {"ProtocolVersion", "1"},
                                    {"DateTimeStamp_Client", "2024-03-05T14:07:09"},
                                    {"LastSync_Client", "2024-03-05T14:07:09"}}));
    }

    void dataSendBody_data()
    {
        // The bool complete is sent as the string "1" or "0", not as a JSON bool.
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("sent");
        QTest::newRow("past day") << true << "1";
        QTest::newRow("today") << false << "0";
    }

    void dataSendBody()
    {
        QFETCH(bool, complete);
        QFETCH(QString, sent);
        sync::DailyData day = sampleDay();
        day.complete = complete;
        // The send time is the day after the data's day, which shows that DataDate comes from the
        // day's own date and DateTimeStamp_Client comes from now.
        const QDateTime now(QDate(2024, 3, 6), QTime(8, 0, 1));
        const QJsonObject body =
            dataSend(QStringLiteral("tok"), QStringLiteral("machine"), QStringLiteral("1.0.0"), now, day);
        // The exact key set rules out extra keys. Unlike the hello body, this one names the client
        // under Source, not Client.
        QCOMPARE(sorted(body.keys()),
                 sorted({"Token", "MachineId", "Source", "ClientVersion", "DataVersion", "ProtocolVersion",
                         "DateTimeStamp_Client", "DataDate", "DataComplete", "Data"}));
        verifyAllStrings(body);
        QCOMPARE(body.value("Source").toString(), QStringLiteral("PTA"));
        QCOMPARE(body.value("DataDate").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(body.value("DataComplete").toString(), sent);
        QCOMPARE(body.value("DateTimeStamp_Client").toString(), QStringLiteral("2024-03-06T08:00:01"));

        const QJsonObject data = body.value("Data").toObject();
        QCOMPARE(sorted(data.keys()), sorted({"Usage", "Breaks"}));
        const QJsonObject usage = data.value("Usage").toObject();
        // All seventeen usage counters are present even though sampleDay sets only three, and
        // unset ones such as Standby are sent as "0".
        QCOMPARE(sorted(usage.keys()),
                 sorted({"BelowSitting", "ExactSitting", "AboveSitting", "InBetween", "BelowStanding", "ExactStanding",
                         "AboveStanding", "Unknown", "Sitting", "Standing", "StandbyRDP", "Standby", "ManualSitting",
                         "ManualStanding", "TotalSitting", "TotalStanding", "Total"}));
        QCOMPARE(usage.value("BelowSitting").toString(), QStringLiteral("1"));
        QCOMPARE(usage.value("ExactSitting").toString(), QStringLiteral("5400"));
        QCOMPARE(usage.value("Total").toString(), QStringLiteral("4294967295"));
        QCOMPARE(usage.value("Standby").toString(), QStringLiteral("0"));
        const QJsonObject breaks = data.value("Breaks").toObject();
        QCOMPARE(sorted(breaks.keys()),
                 sorted({"Breaks", "Prompts", "ChangesPrompted", "ChangesVoluntary", "ChangesPostural",
                         "ChangesHardware", "ChangesSoftware", "ChangesUnknown", "ChangesNoAutoMove", "ChangesAutoMove",
                         "ChangesShortcut", "ChangesTotal", "ChangesAvgPerHour", "ChangesAvgTimeBetween", "Calories",
                         "Ignores", "QuitCount", "ReminderLevel"}));
        QCOMPARE(breaks.value("Breaks").toString(), QStringLiteral("3"));
        QCOMPARE(breaks.value("ChangesAvgPerHour").toString(), QStringLiteral("1.33333"));
        // Although the field is stored in a double, it reads "1234567" rather than the realText
        // form "1.23457e+06", so this field is written as a whole-number counter.
        QCOMPARE(breaks.value("ChangesAvgTimeBetween").toString(), QStringLiteral("1234567"));
        QCOMPARE(breaks.value("ReminderLevel").toString(), QStringLiteral("1"));
    }

    // A severity is read only from a JSON number that is an integer within int range, and an
    // absent severity counts as 0. Activated counts as on only for a nonzero number, so 1 and 2
    // are activated, while 0, a missing key and the JSON value true are not.
    void answerReaders_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<int>("severity");
        QTest::addColumn<bool>("activated");
        QTest::newRow("plain") << QByteArray(R"({"severity":0,"data":{"Activated":1}})") << true << 0 << true;
        QTest::newRow("missing severity") << QByteArray(R"({"data":{"Activated":0}})") << true << 0 << false;
        QTest::newRow("re-authenticate") << QByteArray(R"({"severity":1,"data":{"Activated":2}})") << true << 1 << true;
        QTest::newRow("server error") << QByteArray(R"({"severity":-7,"data":{}})") << true << -7 << false;
        QTest::newRow("Activated true reads as not activated")
            << QByteArray(R"({"severity":0,"data":{"Activated":true}})") << true << 0 << false;
        // No severity can be read from these: the answer is not the server's.
        QTest::newRow("severity a string") << QByteArray(R"({"severity":"0","data":{}})") << false << 0 << false;
        QTest::newRow("severity a fraction") << QByteArray(R"({"severity":0.5,"data":{}})") << false << 0 << false;
        QTest::newRow("severity out of range") << QByteArray(R"({"severity":1e300,"data":{}})") << false << 0 << false;
        // 2147483648 is one past the largest 32-bit int, so it is rejected rather than wrapped.
        QTest::newRow("severity past int") << QByteArray(R"({"severity":2147483648,"data":{}})") << false << 0 << false;
        QTest::newRow("severity null") << QByteArray(R"({"severity":null,"data":{}})") << false << 0 << false;
        QTest::newRow("severity true") << QByteArray(R"({"severity":true,"data":{}})") << false << 0 << false;
    }

    void answerReaders()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, wellFormed);
        QFETCH(int, severity);
        QFETCH(bool, activated);
        const QJsonObject answer = QJsonDocument::fromJson(json).object();
        // 99 matches no expected severity, so a passing well-formed row proves readSeverity wrote
        // the value. For malformed rows the value is not checked.
        int read = 99;
        QCOMPARE(readSeverity(answer, read), wellFormed);
        if (wellFormed)
            QCOMPARE(read, severity);
        // The server error row has an empty data object, so it also reads as not activated.
        QCOMPARE(isActivated(sync::request::data(answer)), activated);
    }

    void datesInAnswers()
    {
        // A timestamp without a zone gives a local-time value, while a trailing Z gives a UTC
        // value. These are different QDateTime values even though the date and time are the same.
        const QJsonObject d{{"Expiry", "2024-03-05T14:07:09"}, {"LastSyncDate", "2024-03-04"}};
        QCOMPARE(expiry(d), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        QCOMPARE(expiry(QJsonObject{{"Expiry", "2024-03-05T14:07:09Z"}}),
                 QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        QCOMPARE(lastSyncDate(d), QDate(2024, 3, 4));
        // A missing Expiry gives an invalid QDateTime, and a date that is not in year-month-day
        // form gives a null QDate. Neither case throws.
        QVERIFY(!expiry(QJsonObject{}).isValid());
        QVERIFY(lastSyncDate(QJsonObject{{"LastSyncDate", "04.03.2024"}}).isNull());
    }
};

POSTURA_TEST_CORE_MAIN(TestSyncRequests)
#include "test_sync_requests.moc"
