// The server client against an in-process reporting server on loopback: what it sends, in which
// order, and what it leaves in the data file.
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/RecordingDesktop.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"
#include "support/sync/FakeReportingServer.h"
#include "sync/ClientController.h"
#include "sync/WebApi.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

using support::sync::FakeReportingServer;
using support::sync::Reply;
using sync::ClientController_;

Q_DECLARE_METATYPE(Reply)

namespace {
constexpr const char* kStoredToken = "stored-token-71b3";
// Far longer than any answer here takes to come, even on a loaded machine: where a rule other
// than the time-out is to end a request, the clock must not get there first.
constexpr int kGenerousTimeoutMs = 120000;

QDate today()
{
    return QDate::currentDate();
}

data::record::daily::Usage usageRow(const QDate& date, unsigned int total)
{
    data::record::daily::Usage row;
    row.Date = date;
    row.Sitting = total / 2;
    row.Total = total;
    return row;
}

data::record::daily::Breaks breaksRow(const QDate& date, unsigned int breaks)
{
    data::record::daily::Breaks row;
    row.Date = date;
    row.Breaks = breaks;
    row.ChangesAvgPerHour = 2.5;
    return row;
}
} // namespace

class TestSyncClient : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<support::TempInstall> m_install;
    std::unique_ptr<FakeReportingServer> m_server;
    std::unique_ptr<support::FakeClock> m_clock;
    QDateTime m_start;
    std::unique_ptr<ClientController_> m_client;
    sync::ClientIntervals m_intervals;

    static QString dataFile() { return data::Database::dataFilePath(); }
    QStringList rows(const QString& sql) const { return support::data::inspectRows(dataFile(), sql); }

    void configure(const QString& syncUrl, unsigned int interval = 60)
    {
        m_install->writeFile(QStringLiteral("configuration.ini"),
                             QStringLiteral("VantorSyncUrl=%1\nVantorPortalUrl=https://portal.example/vantor\n"
                                            "SynchronizeInterval=%2\n")
                                 .arg(syncUrl)
                                 .arg(interval)
                                 .toUtf8());
        // The INI reader caches by time and size: a rewrite of the same length within one second
        // would read as unchanged.
        static int rewrites = 0;
        QFile file(m_install->filePath(QStringLiteral("configuration.ini")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(++rewrites),
                                 QFileDevice::FileModificationTime));
        file.close();
        data::configuration(true);
    }

    void storeToken(const QString& token)
    {
        data::Database db(dataFile());
        QVERIFY(db.open());
        QVERIFY(db.insertUserInformation(
            {QStringLiteral("id-1"), QStringLiteral("Old Name"), QStringLiteral("old@example.org"), token}));
    }

    // Three past days and today, each with both rows, none sent.
    void seedFourDays()
    {
        data::Database db(dataFile());
        QVERIFY(db.open());
        for (int back = 3; back >= 0; --back) {
            QVERIFY(db.insertDailyUsage(usageRow(today().addDays(-back), 1000 + unsigned(back))));
            QVERIFY(db.insertDailyBreaks(breaksRow(today().addDays(-back), 10 + unsigned(back))));
        }
    }

    ClientController_& client()
    {
        if (!m_client)
            m_client = std::make_unique<ClientController_>(m_intervals);
        return *m_client;
    }

    // Starts a run and waits for its end; false when none came.
    bool run(int timeoutMs = 10000)
    {
        QSignalSpy ended(&client(), &ClientController_::synchronized);
        if (!client().synchronize())
            return false;
        return ended.wait(timeoutMs);
    }

    QString storedToken() const { return rows(QStringLiteral("SELECT Token FROM UserInformation")).value(0); }

private slots:
    void initTestCase()
    {
        // The fake server is on loopback; no proxy may stand between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_install = std::make_unique<support::TempInstall>();
    }

    void init()
    {
        m_start = QDateTime(today(), QTime(10, 0));
        m_clock = std::make_unique<support::FakeClock>(m_start);
        m_server = std::make_unique<FakeReportingServer>();
        m_intervals = sync::ClientIntervals();
        m_intervals.pollMs = 20;
        m_intervals.restartMs = 20;
        m_intervals.requestMs = 2000;
        configure(m_server->baseUrl());
        data::settings(true);
    }

    void cleanup()
    {
        m_client.reset();
        support::data::closeInspector(dataFile());
        QFile::remove(dataFile());
        m_server.reset();
        m_clock.reset();
    }

    void storedTokenUploadsEveryUnsentDayTodayFirst()
    {
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        QSignalSpy starting(&client(), &ClientController_::synchronizing);
        QSignalSpy ended(&client(), &ClientController_::synchronized);
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());

        QCOMPARE(m_server->names(), (QStringList{"Hello", "dataSend", "dataSend", "dataSend", "dataSend"}));
        for (const support::sync::RecordedRequest& request : m_server->requests()) {
            QCOMPARE(request.method, QStringLiteral("POST"));
            QCOMPARE(request.path, QStringLiteral("/api/") + request.name);
            QCOMPARE(request.contentType, QStringLiteral("application/json"));
        }
        QCOMPARE(m_server->requests().at(0).body.value("Token").toString(), QLatin1String(kStoredToken));
        QStringList dates;
        QStringList complete;
        for (const support::sync::RecordedRequest& request : m_server->requests("dataSend")) {
            dates << request.body.value("DataDate").toString();
            complete << request.body.value("DataComplete").toString();
            // The token the handshake handed out is the one used from then on.
            QCOMPARE(request.body.value("Token").toString(), QLatin1String(FakeReportingServer::kSyncToken));
        }
        QStringList expected;
        for (int back = 0; back <= 3; ++back)
            expected << today().addDays(-back).toString(Qt::ISODate);
        QCOMPARE(dates, expected);
        QCOMPARE(complete, (QStringList{"0", "1", "1", "1"}));

        const QString yesterday = today().addDays(-1).toString(Qt::ISODate);
        QCOMPARE(rows("SELECT date(Date), Synchronized FROM DailyUsage ORDER BY Date"),
                 (QStringList{today().addDays(-3).toString(Qt::ISODate) + "|1",
                              today().addDays(-2).toString(Qt::ISODate) + "|1", yesterday + "|1",
                              today().toString(Qt::ISODate) + "|0"}));
        QCOMPARE(rows("SELECT Synchronized FROM DailyBreaks ORDER BY Date"), (QStringList{"1", "1", "1", "0"}));
        // Marking a day as sent keeps its figures.
        QCOMPARE(rows("SELECT Total, Sitting FROM DailyUsage WHERE date(Date) = '" + yesterday + "'"),
                 QStringList{"1001|500"});
        QCOMPARE(rows("SELECT Breaks, ChangesAvgPerHour FROM DailyBreaks WHERE date(Date) = '" + yesterday + "'"),
                 QStringList{"11|2.5"});

        QCOMPARE(rows("SELECT Server, Token, Status, Message FROM SynchronizeLog"),
                 QStringList{m_server->baseUrl().chopped(1) + "||0|Success"});
        QCOMPARE(storedToken(), QLatin1String(FakeReportingServer::kSyncToken));
        QCOMPARE(rows("SELECT Id, Name, EMail FROM UserInformation"), QStringList{"id-1|Ada Lovelace|ada@example.org"});
        QCOMPARE(starting.size(), 1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(progress.first().first().toString(), QStringLiteral("Preparing to synchronize to Vantor."));
        QCOMPARE(progress.last().first().toString(), QStringLiteral("Synchronize completed."));
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
    }

    void noUnsentDaysSendsNothingAfterTheStart()
    {
        storeToken(QLatin1String(kStoredToken));
        QVERIFY(run());
        QVERIFY(m_server->names().isEmpty());
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"), QStringList{"0|"});
    }

    // A read that failed is no success, and no missing account either: nothing is sent and no
    // authorisation is asked for.
    void unreadableDataFileEndsInAnError_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("daily table missing") << "DROP TABLE DailyBreaks";
        QTest::newRow("account table missing") << "DROP TABLE UserInformation";
        QTest::newRow("not a data file") << "";
    }

    void unreadableDataFileEndsInAnError()
    {
        QFETCH(QString, damage);
        support::RecordingDesktop browser;
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        QSignalSpy asking(&client(), &ClientController_::authenticating);
        connect(&client(), &ClientController_::authenticating, &client(),
                [this]() { client().openAuthorizationPage(); });
        client().initialize();
        const int countdown = client().countdown();
        // A success would start the countdown again from the new interval.
        configure(m_server->baseUrl(), 90);
        if (damage.isEmpty()) {
            QFile file(dataFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(100, 'x'));
        } else {
            QCOMPARE(rows(damage), QStringList());
            support::data::closeInspector(dataFile());
        }
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());
        QCOMPARE(m_server->names(), QStringList());
        QCOMPARE(asking.size(), 0);
        QVERIFY(browser.openedUrls.isEmpty());
        QCOMPARE(client().status(), ClientController_::kStatusDataFile);
        QCOMPARE(client().message(), QStringLiteral("The data file could not be read."));
        QCOMPARE(client().countdown(), countdown);
        QVERIFY(progress.contains(QVariantList{QStringLiteral("The data file could not be read.")}));
    }

    void dayWithoutBreaksRowSendsZerosAndIsNotWrittenBack()
    {
        support::LogCapture log;
        storeToken(QLatin1String(kStoredToken));
        {
            data::Database db(dataFile());
            QVERIFY(db.open());
            QVERIFY(db.insertDailyUsage(usageRow(today().addDays(-1), 600)));
        }
        QVERIFY(run());
        const QJsonObject breaks =
            m_server->requests("dataSend").value(0).body.value("Data").toObject().value("Breaks").toObject();
        QCOMPARE(breaks.size(), 18);
        for (const QString& key : breaks.keys())
            QCOMPARE(breaks.value(key).toString(), QStringLiteral("0"));
        QCOMPARE(rows("SELECT Synchronized FROM DailyUsage"), QStringList{"1"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DailyBreaks"), QStringList{"0"});
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"), QStringList{"0|Success"});
        // Writing back a row without a date would fail in the data file.
        QCOMPARE(log.rawLines().filter(QStringLiteral("[ERROR]")), QStringList());
    }

    // A past day is remade while its upload waits for a slow server (rows another computer pushed,
    // late rows): marking it as sent must not put back the figures that were sent. A day whose
    // figures changed stays unsent and goes, with its new figures, at the next run; one whose
    // figures were written again unchanged is marked.
    void dayRemadeWhileItsUploadWaitsKeepsItsNewFigures_data()
    {
        QTest::addColumn<unsigned int>("total");
        QTest::addColumn<unsigned int>("breaks");
        QTest::addColumn<QString>("afterFirstRun");
        QTest::addColumn<int>("sentAgain");
        QTest::newRow("usage remade") << 5400U << 4U << "5400|0 4|0" << 1;
        QTest::newRow("breaks remade") << 500U << 6U << "500|0 6|0" << 1;
        QTest::newRow("written again unchanged") << 500U << 4U << "500|1 4|1" << 0;
    }

    void dayRemadeWhileItsUploadWaitsKeepsItsNewFigures()
    {
        QFETCH(unsigned int, total);
        QFETCH(unsigned int, breaks);
        QFETCH(QString, afterFirstRun);
        QFETCH(int, sentAgain);
        const QDate day = today().addDays(-1);
        // The server takes longer than the default time-out here, but answers.
        m_intervals.requestMs = kGenerousTimeoutMs;
        storeToken(QLatin1String(kStoredToken));
        {
            data::Database db(dataFile());
            QVERIFY(db.open());
            QVERIFY(db.insertDailyUsage(usageRow(day, 500)));
            QVERIFY(db.insertDailyBreaks(breaksRow(day, 4)));
        }
        Reply slow = Reply::json(0, {});
        slow.delayMs = 3000;
        m_server->script("dataSend", slow);
        bool remade = false;
        connect(&client(), &ClientController_::progress, &client(), [&](const QString& text) {
            if (remade || text != QLatin1String("Sending data to Vantor."))
                return;
            remade = true;
            // While the request waits for its answer.
            QTimer::singleShot(0, &client(), [&]() {
                data::Database db(dataFile());
                QVERIFY(db.open());
                QVERIFY(db.insertDailyUsage(usageRow(day, total)));
                QVERIFY(db.insertDailyBreaks(breaksRow(day, breaks)));
            });
        });
        QVERIFY(run(kGenerousTimeoutMs));
        QVERIFY(remade);
        QCOMPARE(client().message(), QStringLiteral("Success"));
        QCOMPARE(m_server->requests("dataSend").size(), 1);
        QCOMPARE(
            m_server->requests("dataSend").at(0).body.value("Data").toObject().value("Usage").toObject().value("Total"),
            QJsonValue(QStringLiteral("500")));
        const QString figures = QStringLiteral("SELECT Total, Synchronized FROM DailyUsage UNION ALL SELECT Breaks, "
                                               "Synchronized FROM DailyBreaks");
        QCOMPARE(rows(figures).join(' '), afterFirstRun);

        m_server->clear();
        QVERIFY(run(kGenerousTimeoutMs));
        const QList<support::sync::RecordedRequest> sent = m_server->requests("dataSend");
        QCOMPARE(sent.size(), sentAgain);
        if (sentAgain > 0) {
            const QJsonObject data = sent.at(0).body.value("Data").toObject();
            QCOMPARE(data.value("Usage").toObject().value("Total"), QJsonValue(QString::number(total)));
            QCOMPARE(data.value("Breaks").toObject().value("Breaks"), QJsonValue(QString::number(breaks)));
        }
        QCOMPARE(rows(figures).join(' '), QStringLiteral("%1|1 %2|1").arg(total).arg(breaks));
    }

    // A day after today (the clock was set back) is not over, nor is it today: it waits.
    void daysAfterTodayAreNeitherSentNorMarked_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("marked");
        QTest::newRow("with a past day and today")
            << QList<int>{-1, 0, 1, 2} << QStringList{"Hello", "dataSend", "dataSend"} << QList<int>{0, -1}
            << "1 0 0 0";
        QTest::newRow("alone") << QList<int>{1} << QStringList() << QList<int>() << "0";
    }

    void daysAfterTodayAreNeitherSentNorMarked()
    {
        QFETCH(QList<int>, days);
        QFETCH(QStringList, requests);
        QFETCH(QList<int>, sent);
        QFETCH(QString, marked);
        storeToken(QLatin1String(kStoredToken));
        {
            data::Database db(dataFile());
            QVERIFY(db.open());
            for (int day : days) {
                QVERIFY(db.insertDailyUsage(usageRow(today().addDays(day), 600)));
                QVERIFY(db.insertDailyBreaks(breaksRow(today().addDays(day), 1)));
            }
        }
        QVERIFY(run());
        QCOMPARE(m_server->names(), requests);
        QStringList sentDates;
        for (const support::sync::RecordedRequest& request : m_server->requests("dataSend"))
            sentDates << request.body.value("DataDate").toString();
        QStringList expected;
        for (int day : sent)
            expected << today().addDays(day).toString(Qt::ISODate);
        QCOMPARE(sentDates, expected);
        QCOMPARE(rows("SELECT Synchronized FROM DailyUsage ORDER BY Date").join(' '), marked);
        QCOMPARE(rows("SELECT Synchronized FROM DailyBreaks ORDER BY Date").join(' '), marked);
    }

    void authorisesInTheBrowserWhenNoTokenIsStored()
    {
        support::LogCapture log;
        support::RecordingDesktop browser;
        seedFourDays();
        m_server->activateAfterChecks = 3;
        QSignalSpy asking(&client(), &ClientController_::authenticating);
        connect(&client(), &ClientController_::authenticating, &client(),
                [this]() { QVERIFY(client().openAuthorizationPage()); });
        QVERIFY(run());

        QCOMPARE(asking.size(), 1);
        QCOMPARE(m_server->names().mid(0, 5), (QStringList{"authenticateClient", "authenticationCheck",
                                                           "authenticationCheck", "authenticationCheck", "Hello"}));
        QCOMPARE(m_server->requests("dataSend").size(), 4);
        QCOMPARE(m_server->requests("authenticateClient").first().rawBody.trimmed(), QByteArray("{\n}"));
        const QJsonObject check = m_server->requests("authenticationCheck").first().body;
        QCOMPARE(check.keys(), (QStringList{"MachineId", "Token"}));
        QCOMPARE(check.value("Token").toString(), QLatin1String(FakeReportingServer::kClientToken));
        QCOMPARE(check.value("MachineId").toString(), data::settings().UserId);

        QCOMPARE(browser.openedUrls.size(), 1);
        const QUrl page = browser.openedUrls.first();
        QCOMPARE(page.scheme(), QStringLiteral("https"));
        QCOMPARE(page.host(), QStringLiteral("portal.example"));
        QCOMPARE(page.path(), QStringLiteral("/vantor/Pages/ActivateClient.aspx"));
        const QUrlQuery query(page);
        QCOMPARE(query.queryItemValue("uniqueid"), QLatin1String(FakeReportingServer::kClientToken));
        QCOMPARE(query.queryItemValue("machineid"), data::settings().UserId);

        QCOMPARE(storedToken(), QLatin1String(FakeReportingServer::kSyncToken));
        QCOMPARE(rows("SELECT Name, EMail FROM UserInformation"), QStringList{"Ada Lovelace|ada@example.org"});
        // Neither token nor the page that carries one is ever logged, at any level.
        const QString logged = log.messages().join('\n');
        QVERIFY(logged.contains("sync.ClientController: Requesting user authentication."));
        for (const char* secret :
             {FakeReportingServer::kClientToken, FakeReportingServer::kSyncToken, "ActivateClient"})
            QVERIFY2(!logged.contains(QLatin1String(secret)), secret);
    }

    // A token the server builds cannot change the page address's shape.
    void authorisationPageKeepsItsShapeWhateverTheToken()
    {
        support::RecordingDesktop browser;
        const QString token = QStringLiteral("a&machineid=evil#x y");
        m_server->script("authenticateClient",
                         Reply::json(0, {{"Token", token}, {"Expiry", m_start.addSecs(60).toString(Qt::ISODate)}}));
        m_server->activateAfterChecks = 1000;
        connect(&client(), &ClientController_::authenticating, &client(), [this]() {
            client().openAuthorizationPage();
            client().cancel();
        });
        QVERIFY(run());
        QCOMPARE(browser.openedUrls.size(), 1);
        const QUrlQuery query(browser.openedUrls.first());
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue("uniqueid", QUrl::FullyDecoded), token);
        QCOMPARE(query.queryItemValue("machineid"), data::settings().UserId);
        QVERIFY(browser.openedUrls.first().fragment().isEmpty());
    }

    // The server withdraws the token, or hands out an empty one: the stored token is cleared at
    // once, and a new run authorises again.
    void serverAsksForANewAuthorisation_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("request");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("names");
        const QString stored = QLatin1String(kStoredToken);
        const QStringList again{"Hello", "authenticateClient", "authenticationCheck", "Hello"};
        QTest::newRow("Hello: severity 1") << stored << "Hello" << Reply::json(1, {{"Info", "Token expired"}}) << again;
        QTest::newRow("Hello: empty token")
            << stored << "Hello" << Reply::json(0, {{"SyncToken", ""}, {"Email", "ada@example.org"}}) << again;
        QTest::newRow("authorisation check: empty token")
            << QString() << "authenticationCheck"
            << Reply::json(0, {{"Activated", 1}, {"SyncToken", ""}, {"Email", "ada@example.org"}})
            << QStringList{"authenticateClient", "authenticationCheck", "authenticateClient", "authenticationCheck",
                           "Hello"};
    }

    void serverAsksForANewAuthorisation()
    {
        QFETCH(QString, token);
        QFETCH(QString, request);
        QFETCH(Reply, reply);
        QFETCH(QStringList, names);
        support::RecordingDesktop browser;
        storeToken(token);
        seedFourDays();
        m_server->script(request, reply);
        QStringList tokensWhenAsked;
        connect(&client(), &ClientController_::authenticating, &client(), [this, &tokensWhenAsked]() {
            tokensWhenAsked << storedToken();
            client().openAuthorizationPage();
        });
        QSignalSpy ended(&client(), &ClientController_::synchronized);
        QVERIFY(run());
        QCOMPARE(m_server->names().mid(0, names.size()), names);
        const int asked = names.count("authenticateClient");
        // Each time the user is asked, no token is stored any more.
        QCOMPARE(tokensWhenAsked.size(), asked);
        for (const QString& stored : tokensWhenAsked)
            QCOMPARE(stored, QString());
        QCOMPARE(browser.openedUrls.size(), asked);
        for (const support::sync::RecordedRequest& hello : m_server->requests("Hello"))
            QVERIFY(!hello.body.value("Token").toString().isEmpty());
        // Only the restarted run ends, once.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"), QStringList{"0|Success"});
        QCOMPARE(storedToken(), QLatin1String(FakeReportingServer::kSyncToken));
    }

    // A handshake answer that is not what the server sends leaves the account and the days alone.
    void malformedHandshakeChangesNothingStored_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("data not an object") << QByteArray(R"({"severity":0,"data":"x"})");
        QTest::newRow("token a number") << QByteArray(R"({"severity":0,"data":{"SyncToken":12345}})");
        QTest::newRow("token missing") << QByteArray(R"({"severity":0,"data":{"Email":"e@x"}})");
        QTest::newRow("severity out of range") << QByteArray(R"({"severity":1e300,"data":{"SyncToken":"t"}})");
        QTest::newRow("severity a fraction") << QByteArray(R"({"severity":0.5,"data":{"SyncToken":"t"}})");
        QTest::newRow("severity a string") << QByteArray(R"({"severity":"0","data":{"SyncToken":"t","Email":"e@x"}})");
    }

    void malformedHandshakeChangesNothingStored()
    {
        QFETCH(QByteArray, body);
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        {
            data::Database db(dataFile());
            QVERIFY(db.open());
            data::record::daily::Usage sent = usageRow(today().addDays(-5), 50);
            sent.Synchronized = true;
            QVERIFY(db.insertDailyUsage(sent));
        }
        const QStringList account = rows(QStringLiteral("SELECT * FROM UserInformation"));
        const QStringList flags = rows(QStringLiteral("SELECT date(Date), Synchronized FROM DailyUsage"));
        m_server->script("Hello", Reply::text(200, body));
        QSignalSpy asking(&client(), &ClientController_::authenticating);
        QVERIFY(run());
        QCOMPARE(m_server->names(), QStringList{"Hello"});
        QCOMPARE(rows(QStringLiteral("SELECT * FROM UserInformation")), account);
        QCOMPARE(rows(QStringLiteral("SELECT date(Date), Synchronized FROM DailyUsage")), flags);
        QCOMPARE(asking.size(), 0);
        QCOMPARE(rows(QStringLiteral("SELECT Status, Message FROM SynchronizeLog")),
                 QStringList{"399|The server's answer is malformed."});
    }

    void failedRequestsKeepTokenAndDays_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        Reply silent;
        silent.silent = true;
        Reply redirect = Reply::text(302, "{\"severity\":0,\"data\":{}}");
        redirect.headers = "Location: http://127.0.0.1:1/elsewhere\r\n";
        QTest::newRow("HTTP 500 on Hello") << "Hello" << Reply::text(500, "{}") << 401 << "";
        QTest::newRow("HTTP 500 on dataSend") << "dataSend" << Reply::text(500, "{}") << 401 << "";
        QTest::newRow("time-out") << "Hello" << silent << 4 << "Operation timeout";
        QTest::newRow("200 that is not JSON") << "Hello" << Reply::text(200, "<html>Log in to the Wi-Fi</html>") << 399
                                              << "The server's answer is not a JSON object.";
        QTest::newRow("200 with a JSON array")
            << "dataSend" << Reply::text(200, "[1]") << 399 << "The server's answer is not a JSON object.";
        QTest::newRow("3xx") << "Hello" << redirect << 399 << "Unexpected answer from the server (HTTP status 302).";
        Reply huge = Reply::json(0, {{"SyncToken", "t"}});
        huge.padding = 300LL << 20;
        huge.declaresLength = false;
        QTest::newRow("300 MiB answer") << "Hello" << huge << 399 << "The server's answer is larger than 1 MiB.";
        QTest::newRow("server error on dataSend")
            << "dataSend" << Reply::json(7, {{"Info", "Quota exceeded"}}) << 7 << "Quota exceeded";
        QTest::newRow("severity out of range on dataSend")
            << "dataSend" << Reply::text(200, R"({"severity":-1e300,"data":{}})") << 399
            << "The server's answer is malformed.";
        QTest::newRow("severity 1 on dataSend is an error")
            << "dataSend" << Reply::json(1, {{"Info", "Not now"}}) << 1 << "Not now";
    }

    void failedRequestsKeepTokenAndDays()
    {
        QFETCH(QString, request);
        QFETCH(Reply, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Only the silent server is waited out.
        m_intervals.requestMs = reply.silent ? 300 : kGenerousTimeoutMs;
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        m_server->script(request, reply);
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());

        QCOMPARE(m_server->names().last(), request);
        QCOMPARE(rows("SELECT COUNT(*) FROM DailyUsage WHERE Synchronized = 1"), QStringList{"0"});
        QCOMPARE(rows("SELECT COUNT(*) FROM DailyBreaks WHERE Synchronized = 1"), QStringList{"0"});
        const QString expectedToken = request == QLatin1String("Hello")
                                          ? QLatin1String(kStoredToken)
                                          : QLatin1String(FakeReportingServer::kSyncToken);
        QCOMPARE(storedToken(), expectedToken);
        const QStringList logRows = rows("SELECT Status, Message FROM SynchronizeLog");
        QCOMPARE(logRows.size(), 1);
        QCOMPARE(logRows.first().section('|', 0, 0).toInt(), status);
        const QString logged = logRows.first().section('|', 1);
        if (!message.isEmpty())
            QCOMPARE(logged, message);
        QVERIFY(!logged.isEmpty());
        QCOMPARE(progress.last().first().toString(), QStringLiteral("Synchronize completed."));
    }

    void answerSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<int>("headerBytes");
        QTest::addColumn<bool>("accepted");
        const qint64 limit = 1 << 20;
        QTest::newRow("at the limit") << limit << true << 0 << true;
        QTest::newRow("one byte past, length declared") << limit + 1 << true << 0 << false;
        QTest::newRow("one byte past, length not declared") << limit + 1 << false << 0 << false;
        // Headers are part of the answer too.
        QTest::newRow("small body, half the limit in headers") << qint64(100) << true << int(limit / 2) << true;
        QTest::newRow("small body, 2 MB of headers") << qint64(100) << true << 2000000 << false;
    }

    void answerSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, declared);
        QFETCH(int, headerBytes);
        QFETCH(bool, accepted);
        Reply reply = Reply::json(0, {});
        reply.padding = size - reply.body.size();
        reply.declaresLength = declared;
        // Lines of 8000 bytes each, as many as it takes.
        for (int line = 0; reply.headers.size() < headerBytes; ++line)
            reply.headers += "X-Filler-" + QByteArray::number(line) + ": " + QByteArray(8000, 'a') + "\r\n";
        m_server->script("Hello", reply);
        sync::WebApi api(kGenerousTimeoutMs);
        const QJsonObject answer = api.post(m_server->baseUrl() + "Hello", {});
        QCOMPARE(api.status(), accepted ? 0 : 399);
        QCOMPARE(api.message(), accepted ? QString() : QStringLiteral("The server's answer is larger than 1 MiB."));
        const QJsonObject expected{{"severity", 0}, {"data", QJsonObject()}};
        QCOMPARE(answer, accepted ? expected : QJsonObject());
    }

    // Headers past the limit stop the request once they are in, not when the body has come.
    void oversizedHeadersStopTheRequest()
    {
        Reply reply = Reply::json(0, {});
        for (int line = 0; line < 250; ++line)
            reply.headers += "X-Filler-" + QByteArray::number(line) + ": " + QByteArray(8000, 'a') + "\r\n";
        // A body that would keep coming for twice the time-out: waiting for it ends in the time-out.
        reply.trickleMs = 20;
        reply.padding = 2 * kGenerousTimeoutMs / reply.trickleMs;
        m_server->script("Hello", reply);
        sync::WebApi api(kGenerousTimeoutMs);
        QElapsedTimer elapsed;
        elapsed.start();
        const QJsonObject answer = api.post(m_server->baseUrl() + "Hello", {});
        QVERIFY2(elapsed.elapsed() < kGenerousTimeoutMs / 2, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(answer.isEmpty());
        QCOMPARE(api.status(), 399);
        QCOMPARE(api.message(), QStringLiteral("The server's answer is larger than 1 MiB."));
    }

    // The time-out counts from the start: an answer that keeps coming slowly is stopped too.
    void tricklingAnswerTimesOut()
    {
        Reply slow = Reply::json(0, {});
        slow.padding = 1000;
        slow.trickleMs = 20;
        m_server->script("Hello", slow);
        sync::WebApi api(300);
        QElapsedTimer elapsed;
        elapsed.start();
        const QJsonObject answer = api.post(m_server->baseUrl() + "Hello", {});
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(answer.isEmpty());
        QCOMPARE(api.status(), sync::WebApi::kStatusTimeout);
        QCOMPARE(api.message(), QStringLiteral("Operation timeout"));
    }

    void refusedConnectionIsAFailedRequest()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        configure(QStringLiteral("http://127.0.0.1:%1/api/").arg(port));
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"), QStringList{"1|Connection refused"});
        QCOMPARE(storedToken(), QLatin1String(kStoredToken));
        QCOMPARE(progress.at(progress.size() - 2).first().toString(), QStringLiteral("Connection refused"));
    }

    // A password in the configured address reaches neither the log row nor any text.
    void addressUserInfoIsNeverWrittenOut()
    {
        support::LogCapture log;
        configure(QStringLiteral("http://robot:hunter2@127.0.0.1:%1/api/").arg(m_server->port()));
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        m_server->script("Hello", Reply::text(500, "{}"));
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());
        const QStringList logRows = rows("SELECT Server, Message FROM SynchronizeLog");
        QCOMPARE(logRows.size(), 1);
        QCOMPARE(logRows.first().section('|', 0, 0), QStringLiteral("http://127.0.0.1:%1/api").arg(m_server->port()));
        QStringList texts = log.messages() + logRows;
        for (const QList<QVariant>& signal : progress)
            texts << signal.first().toString();
        QVERIFY2(!texts.join('\n').contains("hunter2"), qPrintable(texts.join('\n')));
        QVERIFY(!texts.join('\n').contains("robot"));
    }

    void declinedAuthorisationCancelsTheRun()
    {
        support::RecordingDesktop browser;
        seedFourDays();
        connect(&client(), &ClientController_::authenticating, &client(), [this]() { client().cancel(); });
        QVERIFY(run());
        QCOMPARE(m_server->names(), QStringList{"authenticateClient"});
        QVERIFY(browser.openedUrls.isEmpty());
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"), QStringList{"0|Synchronize canceled"});
        QCOMPARE(client().countdown(), ClientController_::kDeclinedCountdown);
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
        QCOMPARE(storedToken(), QString());
    }

    // Without a browser the authorisation cannot come: the run ends as a failure at once, or as
    // soon as a browser that was started reports that it failed.
    void authorisationPageWithoutBrowserEndsTheRun_data()
    {
        QTest::addColumn<bool>("failsLater");
        QTest::newRow("none could be started") << false;
        QTest::newRow("started, then failed") << true;
    }
    void authorisationPageWithoutBrowserEndsTheRun()
    {
        QFETCH(bool, failsLater);
        support::RecordingDesktop browser;
        browser.opens = failsLater;
        browser.failsLater = failsLater;
        seedFourDays();
        client().initialize();
        const int countdown = client().countdown();
        m_server->activateAfterChecks = 1000;
        connect(&client(), &ClientController_::authenticating, &client(),
                [this, failsLater]() { QCOMPARE(client().openAuthorizationPage(), failsLater); });
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run(3000));
        QCOMPARE(browser.openedUrls.size(), 1);
        QCOMPARE(m_server->names(), QStringList{"authenticateClient"});
        const QString text = QStringLiteral("No web browser could be started for the authorisation page.");
        QCOMPARE(rows("SELECT Status, Message FROM SynchronizeLog"),
                 QStringList{QString::number(ClientController_::kStatusNoBrowser) + '|' + text});
        QVERIFY(progress.contains(QVariantList{text}));
        QCOMPARE(client().countdown(), countdown);
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
        QCOMPARE(storedToken(), QString());
    }

    void lapsedAuthorisationEndsTheRun()
    {
        m_server->activateAfterChecks = 1000;
        m_server->script("authenticateClient",
                         Reply::json(0, {{"Token", "t"}, {"Expiry", m_start.addSecs(-1).toString(Qt::ISODate)}}));
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());
        QCOMPARE(m_server->names(), (QStringList{"authenticateClient", "authenticationCheck"}));
        QCOMPARE(rows("SELECT COUNT(*) FROM SynchronizeLog"), QStringList{"1"});
        QCOMPARE(progress.last().first().toString(), QStringLiteral("Client authentication canceled."));
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
    }

    void unusableAuthorisationAnswersEndInAnError_data()
    {
        QTest::addColumn<Reply>("reply");
        const QString later = QDateTime::currentDateTime().addSecs(600).toString(Qt::ISODate);
        QTest::newRow("empty token") << Reply::json(0, {{"Token", ""}, {"Expiry", later}});
        QTest::newRow("no expiry") << Reply::json(0, {{"Token", "t"}});
        QTest::newRow("unreadable expiry") << Reply::json(0, {{"Token", "t"}, {"Expiry", "soon"}});
        QTest::newRow("server error") << Reply::json(3, {{"Info", "Maintenance"}});
        const QByteArray data = "\"data\":{\"Token\":\"t\",\"Expiry\":\"" + later.toLatin1() + "\"}}";
        QTest::newRow("severity a fraction") << Reply::text(200, "{\"severity\":0.5," + data);
        QTest::newRow("severity out of range") << Reply::text(200, "{\"severity\":1e300," + data);
        QTest::newRow("severity a string") << Reply::text(200, "{\"severity\":\"0\"," + data);
    }

    void unusableAuthorisationAnswersEndInAnError()
    {
        QFETCH(Reply, reply);
        support::RecordingDesktop browser;
        m_server->script("authenticateClient", reply);
        QSignalSpy asking(&client(), &ClientController_::authenticating);
        QVERIFY(run());
        QCOMPARE(m_server->names(), QStringList{"authenticateClient"});
        QCOMPARE(asking.size(), 0);
        QVERIFY(browser.openedUrls.isEmpty());
        const QStringList logRows = rows("SELECT Status FROM SynchronizeLog");
        QCOMPARE(logRows.size(), 1);
        QVERIFY(logRows.first() != QLatin1String("0"));
    }

    // An answer to the authorisation check that is not the server's stores nothing and ends the run.
    void unusableAuthorisationChecksChangeNothingStored_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        const QByteArray account = R"("Activated":1,"SyncToken":"t","Email":"e@x","FirstName":"E","LastName":"X"})";
        const QString malformed = QStringLiteral("399|The server's answer is malformed.");
        QTest::newRow("severity a fraction") << R"({"severity":0.5,"data":{)" + account + "}" << malformed;
        QTest::newRow("severity out of range") << R"({"severity":1e300,"data":{)" + account + "}" << malformed;
        QTest::newRow("severity a string") << R"({"severity":"0","data":{)" + account + "}" << malformed;
        QTest::newRow("token a number") << QByteArray(R"({"severity":0,"data":{"Activated":1,"SyncToken":5}})")
                                        << malformed;
        QTest::newRow("server error") << QByteArray(R"({"severity":3,"data":{"Activated":1,"Info":"Maintenance"}})")
                                      << "3|Maintenance";
    }

    void unusableAuthorisationChecksChangeNothingStored()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        support::RecordingDesktop browser;
        storeToken(QString());
        seedFourDays();
        const QStringList account = rows(QStringLiteral("SELECT * FROM UserInformation"));
        m_server->script("authenticationCheck", Reply::text(200, body));
        connect(&client(), &ClientController_::authenticating, &client(),
                [this]() { client().openAuthorizationPage(); });
        QVERIFY(run());
        QCOMPARE(m_server->names(), (QStringList{"authenticateClient", "authenticationCheck"}));
        QCOMPARE(rows(QStringLiteral("SELECT * FROM UserInformation")), account);
        QCOMPARE(rows(QStringLiteral("SELECT Status, Message FROM SynchronizeLog")), QStringList{logged});
    }

    // The account row cannot be read or written at one step of the run: the run ends as a failure
    // with that message, and nothing stored changes, the countdown included.
    void failedAccountAccessEndsTheRunAndChangesNothing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        // The stored row is no longer readable, while a new one can still be written.
        const QString unreadable = QStringLiteral("ALTER TABLE UserInformation ADD COLUMN Unreadable GENERATED ALWAYS "
                                                  "AS (CASE WHEN Id = 'id-1' THEN json(Id) END) VIRTUAL");
        const QString refused = QStringLiteral("CREATE TRIGGER RefuseAccount BEFORE INSERT ON UserInformation BEGIN "
                                               "SELECT RAISE(ABORT, 'refused'); END");
        const QString unread = QStringLiteral("The data file could not be read.");
        const QString unstored = QStringLiteral("The account could not be stored in the data file.");
        const QString stored = QLatin1String(kStoredToken);
        const QString polling = QStringLiteral("Pending client authentication...");
        const QString greeting = QStringLiteral("Connecting to Vantor.");
        const QStringList authorising{"authenticateClient", "authenticationCheck"};
        QTest::newRow("declined, account unreadable")
            << QString() << "decline" << unreadable << QStringList{"authenticateClient"} << unread;
        QTest::newRow("authorised, account unreadable") << QString() << polling << unreadable << authorising << unread;
        QTest::newRow("authorised, account refused") << QString() << polling << refused << authorising << unstored;
        QTest::newRow("handshake, account unreadable")
            << stored << greeting << unreadable << QStringList{"Hello"} << unread;
        QTest::newRow("handshake, account refused")
            << stored << greeting << refused << QStringList{"Hello"} << unstored;
        QTest::newRow("authorise again, account unreadable")
            << stored << "Hello: severity 1" << unreadable << QStringList{"Hello"} << unread;
        QTest::newRow("authorise again, account refused")
            << stored << "Hello: severity 1" << refused << QStringList{"Hello"} << unstored;
    }

    void failedAccountAccessEndsTheRunAndChangesNothing()
    {
        QFETCH(QString, token);
        QFETCH(QString, step);
        QFETCH(QString, damage);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        storeToken(token);
        seedFourDays();
        {
            // A day already sent shows whether the handshake marked the days again.
            data::Database db(dataFile());
            QVERIFY(db.open());
            data::record::daily::Usage sent = usageRow(today().addDays(-5), 50);
            sent.Synchronized = true;
            QVERIFY(db.insertDailyUsage(sent));
        }
        const QString accountQuery = QStringLiteral("SELECT Id, Name, EMail, Token FROM UserInformation");
        const QString daysQuery = QStringLiteral("SELECT date(Date), Synchronized FROM DailyUsage ORDER BY Date");
        const QStringList account = rows(accountQuery);
        const QStringList days = rows(daysQuery);
        client().initialize();
        const int countdown = client().countdown();
        // A success would start the countdown again from the new interval.
        configure(m_server->baseUrl(), 90);

        bool damaged = false;
        const auto spoil = [this, &damage, &damaged]() {
            if (damaged)
                return;
            damaged = true;
            QCOMPARE(rows(damage), QStringList());
            support::data::closeInspector(dataFile());
        };
        if (step == QLatin1String("decline")) {
            connect(&client(), &ClientController_::authenticating, &client(), [this, &spoil]() {
                spoil();
                client().cancel();
            });
        } else if (step == QLatin1String("Hello: severity 1")) {
            m_server->script("Hello", Reply::json(1, {{"Info", "Token expired"}}));
            connect(&client(), &ClientController_::progress, &client(), [&spoil](const QString& text) {
                if (text == QLatin1String("Connecting to Vantor."))
                    spoil();
            });
        } else {
            connect(&client(), &ClientController_::progress, &client(), [&spoil, step](const QString& text) {
                if (text == step)
                    spoil();
            });
        }
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());

        QVERIFY(damaged);
        QCOMPARE(m_server->names(), names);
        QCOMPARE(rows(accountQuery), account);
        QCOMPARE(rows(daysQuery), days);
        QCOMPARE(rows(QStringLiteral("SELECT Status, Message FROM SynchronizeLog")),
                 QStringList{QString::number(ClientController_::kStatusDataFile) + '|' + message});
        QVERIFY(progress.contains(QVariantList{message}));
        QCOMPARE(client().countdown(), countdown);
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
    }

    // The days cannot be marked in the data file, at the handshake or after an upload: the run ends
    // as a failure with that message, no later day is sent, and no day is half marked. The account
    // the handshake handed out stays stored.
    void failedDayMarkingEndsTheRun_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("breaks");
        const auto refuse = [](const char* when, const char* table) {
            return QStringLiteral("CREATE TRIGGER Refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QLatin1String(when), QLatin1String(table));
        };
        const QString greeting = QStringLiteral("Connecting to Vantor.");
        const QString sending = QStringLiteral("Sending data to Vantor.");
        // Flags from five days back to today. The server names no last date: the handshake marks
        // every day unsent, the one five days back too.
        QTest::newRow("handshake, breaks refused")
            << greeting << refuse("UPDATE", "DailyBreaks") << QStringList{"Hello"} << "1 0 0 0 0"
            << "1 0 0 0 0";
        QTest::newRow("handshake, usage refused")
            << greeting << refuse("UPDATE", "DailyUsage") << QStringList{"Hello"} << "1 0 0 0 0"
            << "1 0 0 0 0";
        // Today goes out first and is not marked; yesterday is the first day to mark.
        const QStringList twoSent{"Hello", "dataSend", "dataSend"};
        QTest::newRow("upload, usage refused") << sending << refuse("UPDATE", "DailyUsage") << twoSent << "0 0 0 0 0"
                                               << "0 0 0 0 0";
        QTest::newRow("upload, breaks refused") << sending << refuse("UPDATE", "DailyBreaks") << twoSent << "0 0 0 0 0"
                                                << "0 0 0 0 0";
    }

    void failedDayMarkingEndsTheRun()
    {
        QFETCH(QString, step);
        QFETCH(QString, damage);
        QFETCH(QStringList, names);
        QFETCH(QString, usage);
        QFETCH(QString, breaks);
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        {
            data::Database db(dataFile());
            QVERIFY(db.open());
            data::record::daily::Usage sentUsage = usageRow(today().addDays(-5), 50);
            sentUsage.Synchronized = true;
            QVERIFY(db.insertDailyUsage(sentUsage));
            data::record::daily::Breaks sentBreaks = breaksRow(today().addDays(-5), 5);
            sentBreaks.Synchronized = true;
            QVERIFY(db.insertDailyBreaks(sentBreaks));
        }
        client().initialize();
        const int countdown = client().countdown();
        // A success would start the countdown again from the new interval.
        configure(m_server->baseUrl(), 90);
        bool damaged = false;
        connect(&client(), &ClientController_::progress, &client(), [&](const QString& text) {
            if (damaged || text != step)
                return;
            damaged = true;
            QCOMPARE(rows(damage), QStringList());
            support::data::closeInspector(dataFile());
        });
        QSignalSpy progress(&client(), &ClientController_::progress);
        QVERIFY(run());

        QVERIFY(damaged);
        QCOMPARE(m_server->names(), names);
        QCOMPARE(rows("SELECT Synchronized FROM DailyUsage ORDER BY Date").join(' '), usage);
        QCOMPARE(rows("SELECT Synchronized FROM DailyBreaks ORDER BY Date").join(' '), breaks);
        const QString message = QStringLiteral("Which days have been sent could not be stored in the data file.");
        QCOMPARE(rows(QStringLiteral("SELECT Status, Message FROM SynchronizeLog")),
                 QStringList{QString::number(ClientController_::kStatusDataFile) + '|' + message});
        QVERIFY(progress.contains(QVariantList{message}));
        QCOMPARE(storedToken(), QLatin1String(FakeReportingServer::kSyncToken));
        QCOMPARE(client().countdown(), countdown);
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
    }

    void guards()
    {
        storeToken(QLatin1String(kStoredToken));
        seedFourDays();
        // Cancel while idle must not block later runs.
        client().cancel();
        QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
        // A second request during a run changes nothing.
        connect(&client(), &ClientController_::synchronizing, &client(), [this]() { client().synchronize(); });
        QSignalSpy ended(&client(), &ClientController_::synchronized);
        QVERIFY(run());
        QTest::qWait(100);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(m_server->requests("Hello").size(), 1);

        // Without an acceptable server address nothing runs.
        m_server->clear();
        for (const QString& url : {QString(), QStringLiteral("http://vantor.example/api/")}) {
            configure(url);
            QVERIFY(!client().synchronize());
            QTest::qWait(50);
            QCOMPARE(client().state(), ClientController_::SYNC_IDLE);
        }
        QVERIFY(m_server->names().isEmpty());
    }

    void countdownRunsOnlyWhileEnabled()
    {
        storeToken(QLatin1String(kStoredToken));
        m_intervals.tickMs = 10;
        configure(m_server->baseUrl(), 5);
        client().initialize();
        QCOMPARE(client().countdown(), 5);
        client().disable();
        QSignalSpy ended(&client(), &ClientController_::synchronized);
        // The ticks go on taking minutes off, but nothing starts while disabled.
        QTRY_COMPARE_WITH_TIMEOUT(client().countdown(), 0, 30000);
        QTest::qWait(50);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(client().countdown(), 0);
        client().enable();
        QVERIFY(ended.wait(30000));
        // A successful run starts the countdown again (a tick may already have taken one off).
        QVERIFY2(client().countdown() >= 4, qPrintable(QString::number(client().countdown())));
    }

    // A quit while a request waits ends its loop: the answer is no longer awaited.
    void quitDuringARequestCancelsIt()
    {
        Reply silent;
        silent.silent = true;
        m_server->script("Hello", silent);
        // A time-out far beyond the quit: only the quit can end the request in time.
        sync::WebApi api(120000);
        QJsonObject answer{{"x", 1}};
        QTimer::singleShot(0, [&]() {
            QTimer::singleShot(100, qApp, &QCoreApplication::quit);
            answer = api.post(m_server->baseUrl() + "Hello", {});
        });
        QElapsedTimer elapsed;
        elapsed.start();
        QCoreApplication::exec();
        QVERIFY(elapsed.elapsed() < 60000);
        QVERIFY(answer.isEmpty());
        QCOMPARE(api.status(), 5);
        QCOMPARE(api.message(), QStringLiteral("Operation canceled"));
    }
};

POSTURA_TEST_MAIN(TestSyncClient)
#include "test_sync_client.moc"
