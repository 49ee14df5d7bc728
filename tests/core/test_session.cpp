/*
 * Qt Test cases for session handling: remote-session polling and end-of-session handling in
 * core::Environment_, the Linux signal watcher, settling the local time zone, and parsing of
 * display names, network locations, mount tables and login names. Most cases give a
 * core::Environment_ a fake probe or fake end-session source, drive it with direct onTimerTimeout
 * or request calls, and count the signals it emits with QSignalSpy. Table cases take their rows
 * from the matching _data slot. TZ is saved and put back inside its case, and SSH_CONNECTION is
 * unset at the end of its case.
 */
#include "core/Environment.h"
#include "core/SystemSignals.h"
#include "platform/network/NetworkLocation.h"
#include "platform/session/EndSession.h"
#include "platform/session/RemoteSession.h"
#include "platform/session/UserIdentity.h"
#include "platform/time/LocalTimeZone.h"
#include "support/Fakes.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <ctime>

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void remotePollEmitsOnChangeOnly()
    {
        // The shared bool lets the test change what the fake probe reports after the environment
        // has taken ownership of the probe.
        auto remote = std::make_shared<bool>(false);
        core::Environment_ environment;
        environment.setRemoteSessionProbe(std::make_unique<support::FakeRemoteSession>(remote));
        QSignalSpy local(&environment, &core::Environment_::desktopLocal);
        QSignalSpy remoteSpy(&environment, &core::Environment_::desktopRemote);

        environment.onTimerTimeout(); // the first poll always reports
        QCOMPARE(local.count(), 1);
        // A second poll with the same answer emits nothing, so the count stays at 1.
        environment.onTimerTimeout();
        QCOMPARE(local.count(), 1);
        QVERIFY(!environment.isDesktopRemote());

        *remote = true;
        environment.onTimerTimeout();
        QCOMPARE(remoteSpy.count(), 1);
        QVERIFY(environment.isDesktopRemote());
        *remote = false;
        // Going back to local emits desktopLocal a second time while desktopRemote stays at 1, so
        // signals follow changes of state, not polls.
        environment.onTimerTimeout();
        QCOMPARE(local.count(), 2);
        QCOMPARE(remoteSpy.count(), 1);
    }

    // Where the answer cannot change during the session it is read once and nothing polls.
    void remoteSessionReadOnceWhereItCannotChange_data()
    {
        QTest::addColumn<bool>("canChange");
        QTest::newRow("answer may change") << true;
        QTest::newRow("answer fixed for the session") << false;
    }

    void remoteSessionReadOnceWhereItCannotChange()
    {
        QFETCH(bool, canChange);
        auto remote = std::make_shared<bool>(false);
        core::Environment_ environment;
        // The second argument tells the fake whether its answer may change during the session.
        auto probe = std::make_unique<support::FakeRemoteSession>(remote, canChange);
        const support::FakeRemoteSession* fake = probe.get();
        environment.setRemoteSessionProbe(std::move(probe));
        QSignalSpy local(&environment, &core::Environment_::desktopLocal);
        environment.onTimerTimeout();
        QCOMPARE(local.count(), 1);
        // The first poll reads the probe exactly once.
        QCOMPARE(fake->reads(), 1);
        bool polling = false;
        // Any active QTimer child of the environment counts as polling, and polling is expected
        // only when the answer may change.
        for (const QTimer* timer : environment.findChildren<QTimer*>())
            polling = polling || timer->isActive();
        QCOMPARE(polling, canChange);
    }

    // Without TZ the zone file is named once; its rules still give each season its offset. A TZ
    // the user set stays as it is.
    void localTimeZoneIsSettled_data()
    {
        QTest::addColumn<QByteArray>("userZone");
        QTest::newRow("TZ unset") << QByteArray();
        QTest::newRow("TZ set") << QByteArrayLiteral("UTC");
    }

    void localTimeZoneIsSettled()
    {
        QFETCH(QByteArray, userZone);
        const QByteArray saved = qgetenv("TZ");
        QTemporaryDir folder;
        const QString zone = folder.filePath(QStringLiteral("localtime"));
        // The Berlin rules are copied to a temporary path so the settled TZ can be told apart from
        // the system zone; the case needs the system zoneinfo database to be present.
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"), zone));
        if (userZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", userZone);
        platform::settleLocalTimeZone(zone);
        // TZ is read here, before it is restored below.
        const QByteArray settled = qgetenv("TZ");
        // Berlin is UTC+1 in January (3600 s) and UTC+2 in July (7200 s), so two seasons show that
        // the file's daylight-saving rules apply rather than one fixed offset.
        const int winter = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc();
        const int summer = QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC).toLocalTime().offsetFromUtc();
        qputenv("TZ", saved);
        // tzset makes the C library read the restored TZ again, so later cases do not keep the
        // Berlin zone.
        tzset();
        if (userZone.isEmpty()) {
            // The expected value is ":" followed by the encoded file path.
            QCOMPARE(settled, QByteArray(":") + QFile::encodeName(zone));
            QCOMPARE(winter, 3600);
            QCOMPARE(summer, 7200);
        } else {
            // A TZ of "UTC" that the user set comes back unchanged, with a zero offset in both
            // seasons.
            QCOMPARE(settled, userZone);
            QCOMPARE(winter, 0);
            QCOMPARE(summer, 0);
        }
    }

    void pollTimerRunsEveryTwoSeconds()
    {
        auto remote = std::make_shared<bool>(false);
        core::Environment_ environment;
        environment.setRemoteSessionProbe(std::make_unique<support::FakeRemoteSession>(remote));
        QSignalSpy remoteSpy(&environment, &core::Environment_::desktopRemote);
        // This direct poll settles the local state first, so a later desktopRemote can come only
        // from the timer; the 3000 ms wait leaves one second of margin over a two-second interval.
        environment.onTimerTimeout();
        *remote = true;
        QVERIFY(remoteSpy.wait(3000)); // picked up by the timer, not by a direct call
    }

    void endSessionBecomesShutdown()
    {
        support::LogCapture capture;
        core::Environment_ environment;
        auto source = std::make_unique<support::FakeEndSession>();
        auto* fake = source.get();
        environment.startSystemSignals(std::move(source));
        QSignalSpy shutdown(&environment, &core::Environment_::shutdown);
        fake->request(QStringLiteral("PrepareForShutdown"));
        fake->request(QStringLiteral("SIGTERM")); // a second request while the first runs is normal
        // Each request gives its own shutdown emission; two requests give a count of 2.
        QCOMPARE(shutdown.count(), 2);
        const QStringList messages = capture.messages();
        QVERIFY(messages.contains(QStringLiteral("core.SystemSignals: Configuring SystemSignals. PTA_SystemSignals")));
        QVERIFY(messages.contains(QStringLiteral("core.SystemSignals: Emitting shutdown signal.")));
    }

    void setupFailureIsLogged()
    {
        support::LogCapture capture;
        auto source = std::make_unique<support::FakeEndSession>();
        source->addSetupError(QStringLiteral("sigaction: Invalid argument"));
        // Setup errors are logged while the watcher is being constructed, so no further call is
        // needed before the check.
        core::detail::SystemSignals watcher(nullptr, std::move(source));
        QVERIFY(capture.contains(QStringLiteral(
            "core.SystemSignals: Error registering PTA_SystemSignals class. sigaction: Invalid argument")));
    }

    void sigtermReachesTheLinuxWatcher()
    {
        platform::LinuxEndSessionSource source;
        QSignalSpy requested(&source, &platform::EndSessionSource::endSessionRequested);
        // The signal is raised in the test process itself; it must reach the watcher's handler,
        // because the default action for SIGTERM ends the process.
        std::raise(SIGTERM);
        // The request arrives asynchronously, so the spy waits on the event loop.
        QVERIFY(requested.wait(2000));
        // The request's first argument is the name of the signal.
        QCOMPARE(requested.first().first().toString(), QStringLiteral("SIGTERM"));
        std::raise(SIGHUP);
        QVERIFY(requested.wait(2000));
        QCOMPARE(requested.last().first().toString(), QStringLiteral("SIGHUP"));
    }

    void onlyOneWatcherOwnsTheSignals()
    {
        platform::LinuxEndSessionSource first;
        platform::LinuxEndSessionSource second;
        // While the first watcher is alive, the second one reports setup errors.
        QVERIFY(!second.setupErrors().isEmpty());
    }

    void displayIsRemote_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("remote");
        // Empty, ":"-prefixed, "unix:" and own-host names in any case count as local, as does a
        // socket path before the colon; other hosts and addresses count as remote.
        QTest::newRow("none") << "" << false;
        QTest::newRow("local socket") << ":0" << false;
        QTest::newRow("screen number") << ":1.0" << false;
        QTest::newRow("unix") << "unix:0" << false;
        QTest::newRow("own host") << "workstation:0" << false;
        QTest::newRow("own host any case") << "WorkStation:0" << false;
        QTest::newRow("socket path") << "/tmp/launch-x/org.xquartz:0" << false;
        QTest::newRow("other host") << "thinclient7:0" << true;
        QTest::newRow("address") << "10.1.2.3:0.0" << true;
    }

    void displayIsRemote()
    {
        QFETCH(QString, display);
        QFETCH(bool, remote);
        QCOMPARE(platform::displayIsRemote(display, QStringLiteral("workstation")), remote);
    }

    void sshSessionIsRemote()
    {
        // The value follows the SSH layout of client address, client port, server address and
        // server port.
        qputenv("SSH_CONNECTION", "10.0.0.5 51000 10.0.0.9 22");
        platform::LinuxRemoteSessionProbe probe;
        QVERIFY(probe.isRemote());
        qunsetenv("SSH_CONNECTION");
    }

    void networkLocationRules_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("slashes") << "//srv/share/x" << true << "//srv/share/x";
        // Backslashes become forward slashes, and the trailing separator is kept.
        QTest::newRow("backslashes") << "\\\\srv\\share\\x\\" << true << "//srv/share/x/";
        QTest::newRow("local absolute") << "/srv/share" << false << "/srv/share";
        // A drive-letter path is not a network location and comes back unchanged.
        QTest::newRow("drive letter") << "C:\\data" << false << "C:\\data";
        QTest::newRow("empty") << "" << false << "";
    }

    void networkLocationRules()
    {
        QFETCH(QString, location);
        QFETCH(bool, network);
        QFETCH(QString, normalized);
        QCOMPARE(platform::isNetworkLocation(location), network);
        QCOMPARE(platform::normalizeNetworkLocation(location), normalized);
    }

    void mountTableResolver_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        // Share names match without regard to case ("IT" against "it"), and the trailing slash
        // carries over to the local path.
        QTest::newRow("cifs mount") << "//fs01/IT/postura/"
                                    << "/mnt/it/postura/";
        QTest::newRow("server case-insensitive") << "//FS01/it/a b"
                                                 << "/mnt/it/a b";
        // This location matches both //fs01/it and //fs01/it/deep, and the longer source wins,
        // giving "/media/deep space/x".
        QTest::newRow("sub-folder mount is the longer match") << "//fs01/it/deep/x"
                                                              << "/media/deep space/x";
        QTest::newRow("smb3 mount") << "//nas/home/bob"
                                    << "/home/bob/nas/bob";
        // The resolver finds this share through the gvfs directory that is created below, not
        // through the mount table.
        QTest::newRow("gvfs mount") << "//printsrv/docs/postura/configuration.ini"
                                    << "GVFS/smb-share:server=printsrv,share=docs,user=bob/postura/configuration.ini";
        QTest::newRow("not mounted") << "//other/share/x"
                                     << "";
        // A server with no share part resolves to nothing.
        QTest::newRow("server only") << "//fs01"
                                     << "";
        // The nfs4 entry has the source "nfs:/export", so //nfs/export/x is not treated as a
        // share.
        QTest::newRow("nfs is not a share") << "//nfs/export/x"
                                            << "";
    }

    void mountTableResolver()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString mountInfo = dir.filePath(QStringLiteral("mountinfo"));
        QFile file(mountInfo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // In each line, the file system type and the source follow the " - " separator, and "\040"
        // in the mount point stands for a space; the line "garbage line" must be skipped without
        // error.
        file.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                   "40 22 0:35 / /mnt/it rw,relatime shared:20 - cifs //fs01/it rw,vers=3.0\n"
                   "41 22 0:36 / /media/deep\\040space rw,relatime - cifs //fs01/it/deep rw\n"
                   "42 22 0:37 / /home/bob/nas rw - smb3 //nas/home rw\n"
                   "43 22 0:38 / /mnt/nfs rw - nfs4 nfs:/export rw\n"
                   "garbage line\n");
        file.close();
        const QString gvfs = dir.filePath(QStringLiteral("gvfs"));
        QDir().mkpath(gvfs + QStringLiteral("/smb-share:server=printsrv,share=docs,user=bob"));
        const platform::MountTableShareResolver resolver(mountInfo, gvfs);
        // The GVFS placeholder in the expected value is replaced with the temporary gvfs root.
        QCOMPARE(resolver.resolve(location), QString(expected).replace(QStringLiteral("GVFS"), gvfs));
    }

    void loginUserNameFallsBack()
    {
        // USER is used ahead of LOGNAME when both are set.
        QCOMPARE(platform::loginUserName({QStringLiteral("USER=erin"), QStringLiteral("LOGNAME=x")}),
                 QStringLiteral("erin"));
        // LOGNAME is used when USER is missing.
        QCOMPARE(platform::loginUserName({QStringLiteral("LOGNAME=frank")}), QStringLiteral("frank"));
        QVERIFY(!platform::loginUserName({}).isEmpty()); // from the password database
    }
};

POSTURA_TEST_MAIN(TestSession)
#include "test_session.moc"
