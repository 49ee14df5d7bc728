// The built program on a private X server against the fake reporting server: configured for
// server synchronisation with a stored token and daily rows waiting, it uploads them at start,
// and the end of the session (SIGTERM reaches the same orderly quit as Exit) sends today's
// figures once more and ends.
#include "core/Resources.h"
#include "data/Database.h"
#include "support/ProgramHome.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"
#include "support/recorder/PrivateDisplay.h"
#include "support/sync/FakeReportingServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>

#include <csignal>

using support::sync::FakeReportingServer;

namespace {
constexpr const char* kToken = "stored-token-e2e";
// Exit waits this long at most for the last upload; the test allows start-up and shutdown on top.
constexpr int kQuitBoundMs = 60000;

// QFile::copy refuses to overwrite an existing file, so any earlier copy at the target is removed
// first; the result is only the copy's success.
bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}
} // namespace

class TestSyncApp : public QObject
{
    Q_OBJECT

private slots:
    // Two phases share one running program: the start-up upload is checked first, then SIGTERM
    // ends the session. The server's lastSyncDate is changed between them, so the quit's upload is
    // judged against a server that already holds everything up to yesterday.
    void uploadsAtStartAndQuitsWithinTheBound()
    {
        support::PrivateDisplay display;
        QString reason;
        // Without a private X server the test is skipped, not failed.
        if (!display.start(&reason))
            QSKIP(qPrintable(reason));
        core::Resources_::instance().initialize();
        FakeReportingServer server;

        // The program reads its configuration beside its executable, so it runs from a copy.
        QTemporaryDir install;
        QVERIFY(install.isValid());
        const QString program = install.filePath(QStringLiteral("postura"));
        QVERIFY(copyFile(QStringLiteral(POSTURA_EXECUTABLE), program));
        // The copy may not keep the build's mode bits, so the owner's execute bit is set
        // explicitly before the start.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const char* name : {"ptalog.xml", "presets.xml"})
            QVERIFY(copyFile(support::distFolder() + QLatin1Char('/') + QLatin1String(name),
                             install.filePath(QLatin1String(name))));
        QFile configuration(install.filePath(QStringLiteral("configuration.ini")));
        QVERIFY(configuration.open(QIODevice::WriteOnly));
        configuration.write(QStringLiteral("ForceConfiguration=false\nVantorSyncUrl=%1\n"
                                           "VantorPortalUrl=https://portal.example/vantor/\n")
                                .arg(server.baseUrl())
                                .toUtf8());
        configuration.close();

        // The "xcb" home runs the program on X, on the display started above.
        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));

        const QDate today = QDate::currentDate();
        const QString dataFile = home.dataFilePath();
        {
            // The database lives only in this block, so the test's handle is gone before the
            // program opens the same file.
            data::Database db(dataFile);
            QVERIFY(db.open());
            QVERIFY(db.insertUserInformation({QStringLiteral("id"), QStringLiteral("Ada Lovelace"),
                                              QStringLiteral("ada@example.org"), QLatin1String(kToken)}));
            // Four days, oldest first: back = 3 gives today-3 with Total 14400 s and 3 breaks,
            // back = 0 gives today with 3600 s and 0 breaks.
            for (int back = 3; back >= 0; --back) {
                data::record::daily::Usage usage;
                usage.Date = today.addDays(-back);
                usage.Total = 3600U * unsigned(back + 1);
                QVERIFY(db.insertDailyUsage(usage));
                data::record::daily::Breaks breaks;
                breaks.Date = usage.Date;
                breaks.Breaks = unsigned(back);
                QVERIFY(db.insertDailyBreaks(breaks));
            }
        }

        QProcessEnvironment environment = home.environment();
        // Proxy variables inherited from the runner are dropped so the program's requests go
        // straight to the local fake server.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            environment.remove(QLatin1String(name));
        QProcess postura;
        postura.setProcessEnvironment(environment);
        postura.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        postura.start(program, QStringList());
        QVERIFY2(postura.waitForStarted(5000), qPrintable(postura.errorString()));

        // At start: the handshake with the stored token, then the three days, newest first.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests(QStringLiteral("dataSend")).size() >= 4, 30000);
        QCOMPARE(server.names().first(), QStringLiteral("Hello"));
        QCOMPARE(server.requests(QStringLiteral("Hello")).first().body.value("Token").toString(),
                 QLatin1String(kToken));
        QStringList dates;
        for (const support::sync::RecordedRequest& request : server.requests(QStringLiteral("dataSend"))) {
            QCOMPARE(request.body.value("MachineId").toString(), home.userId());
            const QString date = request.body.value("DataDate").toString();
            // Today's row is left out of the order check; the past days must come newest first,
            // one upload each.
            if (date != today.toString(Qt::ISODate))
                dates << date;
        }
        QCOMPARE(dates, (QStringList{today.addDays(-1).toString(Qt::ISODate), today.addDays(-2).toString(Qt::ISODate),
                                     today.addDays(-3).toString(Qt::ISODate)}));
        // A single row in SynchronizeLog marks the start-up synchronisation as finished; the wait
        // allows for the write landing after the last request.
        QTRY_COMPARE_WITH_TIMEOUT(
            support::data::inspectRows(dataFile, QStringLiteral("SELECT COUNT(*) FROM SynchronizeLog")).value(0),
            QStringLiteral("1"), 10000);
        // The inspector's connection is closed so it does not hold the data file while the program
        // still writes to it.
        support::data::closeInspector(dataFile);

        // The session ends: today's figures go out once more, then the program is gone within the bound.
        // The server now holds every day up to yesterday.
        server.lastSyncDate = today.addDays(-1).toString(Qt::ISODate);
        // Requests from this index on belong to the quit; earlier ones are the start's.
        const int before = server.requests().size();
        QElapsedTimer quitting;
        quitting.start();
        ::kill(static_cast<pid_t>(postura.processId()), SIGTERM);
        // The wait is the upload bound plus 15 s for shutdown, here 75000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(postura.state() == QProcess::NotRunning, kQuitBoundMs + 15000);
        QCOMPARE(postura.exitStatus(), QProcess::NormalExit);
        QCOMPARE(postura.exitCode(), 0);
        QVERIFY(quitting.elapsed() < kQuitBoundMs + 15000);
        QVERIFY(server.requests().size() > before);
        // The quit starts a fresh handshake rather than reusing the start's session.
        QCOMPARE(server.requests().at(before).name, QStringLiteral("Hello"));
        QCOMPARE(server.requests().last().body.value("DataDate").toString(), today.toString(Qt::ISODate));
        // Today's figures go out marked incomplete ("0"), since the day is not over.
        QCOMPARE(server.requests().last().body.value("DataComplete").toString(), QStringLiteral("0"));

        // Only the days before today count: today's row may stay unsynchronised while today's
        // figures are still incomplete.
        QCOMPARE(support::data::inspectRows(dataFile,
                                            QStringLiteral("SELECT COUNT(*) FROM DailyUsage WHERE Synchronized = 1 "
                                                           "AND date(Date) < date('now', 'localtime')")),
                 QStringList{"3"});
        // After the handshake the stored token is replaced by the one the fake server hands out.
        QCOMPARE(support::data::inspectRows(dataFile, QStringLiteral("SELECT Token FROM UserInformation")),
                 QStringList{QLatin1String(FakeReportingServer::kSyncToken)});
        support::data::closeInspector(dataFile);
        const QStringList lines = home.logLines();
        QVERIFY2(lines.join('\n').contains(QStringLiteral("sync.ClientController: Synchronize completed.")),
                 qPrintable(lines.join('\n')));
        // The shutdown line is second to last because the log ends with an empty line.
        QVERIFY(lines.at(lines.size() - 2).endsWith(QStringLiteral("core: Application shutdown.")));
        // Neither the stored token nor the one the server issued may appear anywhere in the log.
        for (const char* secret : {kToken, FakeReportingServer::kSyncToken})
            QVERIFY(!lines.join('\n').contains(QLatin1String(secret)));
    }
};

POSTURA_TEST_CORE_MAIN(TestSyncApp)
#include "test_sync_app.moc"
