/*
 * Tests the program's command-line parsing and its single-instance check, in which the first
 * instance listens on a local socket in a private folder and a later instance connects there and
 * sends a short text message. Every test works through the one Application that app() returns, so
 * initialize(), stopServer() and the environment variables a test changes carry over into later
 * tests unless the test undoes them. Other tests build a LocalServer of their own to probe
 * refusals by user, message size, silence, stale socket files and over-long paths. The folder for
 * the socket is chosen in order from XDG_RUNTIME_DIR, a folder under the home's .cache and a
 * folder in TMPDIR. Tests that move those variables save them first and put them back before their
 * first check that can fail.
 */
#include "core/Environment.h"
#include "gui/Application.h"
#include "gui/LocalServer.h"
#include "support/LogCapture.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempInstall.h"
#include "support/gui/AppTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using gui::Application;
using gui::detail::LocalServer;

// The private slots run in the order they are declared, all against the same Application, which is
// why a test that needs the server's name free calls stopServer() before it listens itself.
class TestApp : public QObject
{
    Q_OBJECT

private:
    support::TempInstall m_install;

    // Precondition: an Application exists for the whole run, because current() is dereferenced
    // without a check.
    static Application& app() { return *Application::current(); }

    static QString expectedServerName()
    {
        // The name is a fixed braced identifier with the user's name added, so two users get
        // different names and each user gets the same name on every run; tests look for a socket
        // file of exactly this name in each candidate folder.
        return QStringLiteral("{6b1e0c3f-27a4-4d95-8c60-f2a9e4713b58}.%1").arg(core::Environment_::instance().user());
    }

    // What another program of the same user would send: the bytes, then the end of the connection.
    static void sendRaw(const QString& path, const QByteArray& bytes)
    {
        // A failed QVERIFY in this helper returns only from the helper; QtTest still marks the
        // calling test as failed, but the caller goes on running.
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        socket.write(bytes);
        // The wait lets the whole message leave before the disconnect, so the server sees all the
        // bytes and then the end of the connection, which marks where the message ends.
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }

    // A socket file whose server is gone, as a crash leaves it.
    static void leaveStaleSocket(const QString& path)
    {
        // Binding a Unix socket creates its file, and closing the socket without ever listening
        // leaves that file with nothing serving it.
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(descriptor >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        // sun_path has to hold the path and its terminating NUL, so the encoded length must be
        // strictly less than the field's size.
        QVERIFY(encoded.size() < static_cast<int>(sizeof(address.sun_path)));
        ::memcpy(address.sun_path, encoded.constData(), encoded.size() + 1);
        // This fails if anything already exists at the path, so callers remove any earlier socket
        // file first.
        QCOMPARE(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(descriptor);
        QVERIFY(QFileInfo::exists(path));
    }

private slots:
    // The options column is a bit set: dialog 1, input 2, multi 4, quit 8, uninstall 16, nic 32.
    // Combined options add up, so quit and uninstall give 8 + 16 = 24, and all six give 63.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<uint>("options");
        QTest::addColumn<QString>("error");

        QTest::newRow("no option") << QStringList() << true << 0u << QString();
        QTest::newRow("--dialog") << QStringList{"--dialog"} << true << 1u << QString();
        QTest::newRow("-d") << QStringList{"-d"} << true << 1u << QString();
        QTest::newRow("--input") << QStringList{"--input"} << true << 2u << QString();
        QTest::newRow("-m") << QStringList{"-m"} << true << 4u << QString();
        QTest::newRow("--quit") << QStringList{"--quit"} << true << 8u << QString();
        QTest::newRow("-q") << QStringList{"-q"} << true << 8u << QString();
        QTest::newRow("--uninstall") << QStringList{"--uninstall"} << true << 16u << QString();
        QTest::newRow("-n") << QStringList{"-n"} << true << 32u << QString();
        QTest::newRow("quit and uninstall") << QStringList{"-q", "--uninstall"} << true << 24u << QString();
        // Short options may be grouped, so "-qu" sets quit and uninstall, 8 + 16 = 24.
        QTest::newRow("short options together") << QStringList{"-qu"} << true << 24u << QString();
        QTest::newRow("all six") << QStringList{"-d", "-i", "--multi", "-q", "-u", "--nic"} << true << 63u << QString();
        // Naming the same option twice sets its bit once, which leaves 4.
        QTest::newRow("option twice") << QStringList{"-m", "--multi"} << true << 4u << QString();
        QTest::newRow("no help option") << QStringList{"--help"} << false << 0u
                                        << QStringLiteral("Unknown option 'help'.");
        QTest::newRow("unknown short") << QStringList{"-x"} << false << 0u << QStringLiteral("Unknown option 'x'.");
        // A long name after a single dash is read as grouped short options, q, u and i, and
        // parsing stops at the first letter that has no option, 't'.
        QTest::newRow("long name with one dash")
            << QStringList{"-quit"} << false << 0u << QStringLiteral("Unknown option 't'.");
        // A long option that takes no value is refused when it is written with "=".
        QTest::newRow("value given") << QStringList{"--quit=now"} << false << 0u
                                     << QStringLiteral("Unexpected value after '--quit'.");
    }

    // Every row parses on the same Application, so the 0 expected for rejected rows also checks
    // that each parse starts from no options and no error.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        QFETCH(uint, options);
        QFETCH(QString, error);

        // parseCommandLine takes the program name as its first element, in the way argv does.
        arguments.prepend(QStringLiteral("postura"));
        QCOMPARE(app().parseCommandLine(arguments), accepted);
        QCOMPARE(app().options(), options);
        QCOMPARE(app().commandLineError(), error);
    }

    void testOptionNeedsEveryBit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("both");
        QTest::newRow("quit only") << QStringList{"postura", "-q"} << false;
        QTest::newRow("uninstall only") << QStringList{"postura", "-u"} << false;
        QTest::newRow("both") << QStringList{"postura", "-q", "-u"} << true;
    }

    // testOption is true only when every bit in the mask is set. With "-q" alone the options are
    // 8, the mask is 8 | 16 = 24, and the result is false. An empty mask is true whatever the
    // options are.
    void testOptionNeedsEveryBit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, both);
        QVERIFY(app().parseCommandLine(arguments));
        QCOMPARE(app().testOption(Application::OptionQuit | Application::OptionUninstall), both);
        QVERIFY(app().testOption(0));
    }

    // A bad command line ends initialize() before any server starts, so nothing is listening and
    // the server path stays empty. The log line quotes the parser's error, and the help text can
    // still be read afterwards.
    void unknownOptionEndsInitialisationBeforeTheInstanceCheck()
    {
        support::LogCapture capture;
        QVERIFY(!app().initialize({QStringLiteral("postura"), QStringLiteral("--bogus")}));
        QVERIFY(!app().isServing());
        QVERIFY(app().serverPath().isEmpty());
        QVERIFY(capture.contains(QStringLiteral("gui.Application: Command line rejected: Unknown option 'bogus'.")));
        QVERIFY(app().commandLineHelp().contains(QStringLiteral("Quit an already running instance.")));
    }

    void firstInstanceListensInThePrivateRuntimeFolder()
    {
        QVERIFY(app().initialize({QStringLiteral("postura")}));
        QVERIFY(!app().otherInstanceRunning());
        QVERIFY(app().isServing());
        QCOMPARE(app().serverName(), expectedServerName());
        // With a usable XDG_RUNTIME_DIR, the socket sits directly in that folder under the
        // server's name.
        QCOMPARE(app().serverPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + expectedServerName());
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(app().serverPath()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        // The socket file must grant read, write and execute to the owner only, 0700, with no bits
        // for group or others.
        QCOMPARE(info.st_mode & 0777, static_cast<mode_t>(S_IRWXU));
    }

    // Only the exact bytes count: "PTA_QUIT" maps to 1 and "PTA_UNINSTALL" to 2. A change of
    // letter case, extra characters or a trailing NUL gives 0, meaning no signal is emitted.
    void messagesReachTheFirstInstance_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("id");
        QTest::newRow("quit") << QByteArray("PTA_QUIT") << 1;
        QTest::newRow("uninstall") << QByteArray("PTA_UNINSTALL") << 2;
        QTest::newRow("other letter case") << QByteArray("pta_quit") << 0;
        QTest::newRow("longer text") << QByteArray("PTA_QUIT_NOW") << 0;
        QTest::newRow("other text") << QByteArray("hello") << 0;
        QTest::newRow("quit and a NUL byte") << QByteArray("PTA_QUIT\0", 9) << 0;
        QTest::newRow("uninstall, NUL, more") << QByteArray("PTA_UNINSTALL\0more", 18) << 0;
    }

    void messagesReachTheFirstInstance()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, id);
        // initialize() is called again even though earlier tests may have left the server running;
        // the test needs only that the Application ends up serving.
        QVERIFY(app().initialize({QStringLiteral("postura")}));
        QVERIFY(app().isServing());
        support::LogCapture capture;
        QSignalSpy received(&app(), SIGNAL(messageReceived(ushort)));

        sendRaw(app().serverPath(), bytes);
        // The log writes a NUL byte as an escape, so that an entry stays one line.
        const QString text =
            QString::fromUtf8(bytes.constData(), bytes.size()).replace(QChar(0), QLatin1String("\\x00"));
        const QString logged = QStringLiteral("gui.Application: Receiving application message %1.").arg(text);
        // Every message is logged on arrival, recognised or not, so the log line is how the test
        // knows the server has read the bytes.
        QTRY_VERIFY_WITH_TIMEOUT(capture.contains(logged), 3000);
        // Processing events once more lets a signal queued after the log line reach the spy before
        // the count is checked.
        QCoreApplication::processEvents();
        if (id == 0) {
            QCOMPARE(received.count(), 0);
        } else {
            QCOMPARE(received.count(), 1);
            QCOMPARE(received.at(0).at(0).value<ushort>(), static_cast<ushort>(id));
        }
    }

    void secondInstanceFindsTheFirstAndSendsItsMessage_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("quit") << 1 << QStringLiteral("PTA_QUIT");
        QTest::newRow("uninstall") << 2 << QStringLiteral("PTA_UNINSTALL");
    }

    void secondInstanceFindsTheFirstAndSendsItsMessage()
    {
        QFETCH(int, message);
        QFETCH(QString, text);
        // stopServer() frees the socket name, so the LocalServer below can play the first instance
        // at the very path the Application will look for.
        app().stopServer();
        // The first instance, as another process of this user runs it.
        LocalServer first(LocalServer::socketPath(expectedServerName()), nullptr);
        first.start();
        QVERIFY(first.isListening());
        QSignalSpy data(&first, SIGNAL(dataReceived(QString)));

        support::LogCapture capture;
        QElapsedTimer timer;
        timer.start();
        // With another instance listening, initialize() still succeeds but does not serve. The
        // check must take less than a second.
        QVERIFY(app().initialize({QStringLiteral("postura"), QStringLiteral("-q")}));
        QVERIFY(app().otherInstanceRunning());
        QVERIFY(!app().isServing());
        QVERIFY(timer.elapsed() < 1000);

        // The message number is cast to Application::Message: 1 sends "PTA_QUIT" and 2 sends
        // "PTA_UNINSTALL", which is the text the listener's dataReceived signal passes on.
        app().sendMessage(static_cast<Application::Message>(message));
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, 3000);
        QCOMPARE(data.at(0).at(0).toString(), text);
        QVERIFY(capture.contains(QStringLiteral("gui.Application: Sending application message %1.").arg(text)));
        QVERIFY(capture.contains(QStringLiteral("gui.detail.LocalServer: Emitting data received signal.")));
    }

    void messageFromAnotherUserIsRefused()
    {
        const QString path = LocalServer::socketPath(QStringLiteral("foreign"));
        // The third argument is the user id the server accepts. Setting it to the current id plus
        // one makes the test's own connection come from a user the server refuses, and the log
        // names the current id.
        LocalServer server(path, nullptr, LocalServer::currentUid() + 1);
        server.start();
        QSignalSpy data(&server, SIGNAL(dataReceived(QString)));
        support::LogCapture capture;

        sendRaw(path, "PTA_QUIT");
        const QString refused =
            QStringLiteral("gui.detail.LocalServer: Refused an application message from user id %1.")
                .arg(LocalServer::currentUid());
        QTRY_VERIFY_WITH_TIMEOUT(capture.contains(refused), 3000);
        // The short wait after the refusal is logged gives a late dataReceived time to show up in
        // the count.
        QTest::qWait(50);
        QCOMPARE(data.count(), 0);
    }

    void messageSizeIsCapped_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        // The first row checks that a message of exactly kMaxMessageBytes is still delivered; the
        // next two check that anything longer is refused.
        QTest::newRow("at the cap") << LocalServer::kMaxMessageBytes << true;
        QTest::newRow("one byte over") << LocalServer::kMaxMessageBytes + 1 << false;
        QTest::newRow("a megabyte") << 1024 * 1024 << false;
    }

    void messageSizeIsCapped()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        const QString path = LocalServer::socketPath(QStringLiteral("capped"));
        LocalServer server(path, nullptr);
        server.start();
        QSignalSpy data(&server, SIGNAL(dataReceived(QString)));
        support::LogCapture capture;

        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        // The whole payload is written before any check, so in the refused rows the server has
        // already crossed the cap while the client still holds the connection open.
        socket.write(QByteArray(size, 'A'));
        socket.flush();
        const QString refused =
            QStringLiteral("gui.detail.LocalServer: Refused an application message longer than %1 bytes.")
                .arg(LocalServer::kMaxMessageBytes);
        if (accepted) {
            // In the accepted case the end of the connection marks the end of the message, and
            // only then is dataReceived expected.
            socket.disconnectFromServer();
            QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, 3000);
            QCOMPARE(data.at(0).at(0).toString(), QString(size, QLatin1Char('A')));
        } else {
            // Refused as soon as the cap is passed, without waiting for the sender to finish.
            QTRY_VERIFY_WITH_TIMEOUT(capture.contains(refused), 3000);
            QCOMPARE(data.count(), 0);
        }
    }

    // The client connects and never writes. The server must close the connection itself within 3
    // seconds, which means its read time has to be shorter than that, and it must emit no data.
    void silentConnectionIsDroppedAfterTheReadTime()
    {
        const QString path = LocalServer::socketPath(QStringLiteral("silent"));
        LocalServer server(path, nullptr);
        server.start();
        QSignalSpy data(&server, SIGNAL(dataReceived(QString)));
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 3000);
        QCOMPARE(data.count(), 0);
    }

    void staleSocketOfACrashedInstanceIsReplaced()
    {
        const QString path = LocalServer::socketPath(expectedServerName());
        // Clearing the path first lets the bind in leaveStaleSocket succeed even when an earlier
        // test left a socket file there.
        QLocalServer::removeServer(path);
        leaveStaleSocket(path);
        QVERIFY(LocalServer::isStale(path));

        QElapsedTimer timer;
        timer.start();
        QVERIFY(app().initialize({QStringLiteral("postura")}));
        // A leftover socket file that nothing serves must be replaced rather than waited on, and
        // within 2 seconds, after which the Application becomes the first instance at the same
        // path.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!app().otherInstanceRunning());
        QVERIFY(app().isServing());
        QSignalSpy received(&app(), SIGNAL(messageReceived(ushort)));
        sendRaw(path, "PTA_QUIT");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
    }

    void listeningGivesUpAfterBoundedRetries()
    {
        // Too long for a socket address: listening can never succeed.
        const QString path = LocalServer::privateFolder() + QLatin1Char('/') + QString(200, QLatin1Char('x'));
        // The path is far longer than sun_path allows, so every attempt to listen fails. The test
        // checks that the server gives up within 2 seconds and logs the failure once it has.
        LocalServer server(path, nullptr);
        support::LogCapture capture;
        QElapsedTimer timer;
        timer.start();
        server.start();
        QVERIFY(!server.isListening());
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(capture.contains(QStringLiteral("gui.detail.LocalServer: LocalServer failed to start.")));
    }

    // The fallback folder when there is no private runtime folder.
    static QString fallbackFolder(const QString& home)
    {
        // Example: with home "/h" on a machine named "box", the folder is "/h/.cache/postura-box".
        return QStringLiteral("%1/.cache/postura-%2").arg(home, QSysInfo::machineHostName());
    }

    // Lays out a folder as found: "none", a mode such as "0755", "symlink" (to a private folder),
    // "other owner" (private, but another user's) or "file".
    static bool makeFolder(const QString& path, const QString& state)
    {
        // "none" lays out nothing and counts as success, so the code under test finds no folder
        // there at all.
        if (state == QLatin1String("none"))
            return true;
        const QByteArray encoded = QFile::encodeName(path);
        // The parent is made first so that each state below can create its entry directly at the
        // path.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        if (state == QLatin1String("file"))
            return QFile(path).open(QIODevice::WriteOnly);
        // The target is a private folder, so the only thing wrong with the path is that it is a
        // link.
        if (state == QLatin1String("symlink")) {
            const QString target = path + QStringLiteral(".target");
            return QDir().mkpath(target) && ::chmod(QFile::encodeName(target).constData(), 0700) == 0 &&
                   QFile::link(target, path);
        }
        if (!QDir().mkpath(path))
            return false;
        // Giving a folder to user and group 65534 needs root, which is why callers skip the rows
        // that ask for it when not running as root.
        if (state == QLatin1String("other owner"))
            return ::chmod(encoded.constData(), 0700) == 0 && ::chown(encoded.constData(), 65534, 65534) == 0;
        bool ok = false;
        // The state is read as octal, so "0755" gives mode 0755. A state that is not a number sets
        // ok to false and the layout fails.
        const mode_t mode = static_cast<mode_t>(state.toUInt(&ok, 8));
        return ok && ::chmod(encoded.constData(), mode) == 0;
    }

    // The folder in the temporary folder, the last place for the socket.
    static QString temporaryFolder(const QString& tmp)
    {
        // Example: with TMPDIR "/t" and user id 1000, the folder is "/t/postura-1000".
        return QStringLiteral("%1/postura-%2").arg(tmp).arg(LocalServer::currentUid());
    }

    void privateFolderMustBeOursAndClosed_data()
    {
        QTest::addColumn<int>("runtimeMode");       // -1: XDG_RUNTIME_DIR unset
        QTest::addColumn<QString>("fallbackState"); // see makeFolder; "read-only home": no .cache, home read-only
        QTest::addColumn<QString>("tmpState");      // see makeFolder
        QTest::addColumn<QString>("expected");      // "runtime", "fallback", "tmp" or ""
        QTest::addColumn<QString>("refused");       // what the refusals say, in order
        // Another user got there first: the temporary folder's obvious name is taken and open.
        const QString claimed = QStringLiteral("0777");
        // An empty refused string is contained in any text, so rows that give one check only which
        // folder is chosen.
        QTest::newRow("private runtime folder") << 0700 << "none" << claimed << "runtime" << QString();
        QTest::newRow("runtime folder open to others") << 0777 << "none" << claimed << "fallback"
                                                       << "runtime: its mode is 0777, not 0700";
        QTest::newRow("runtime folder unset") << -1 << "none" << claimed << "fallback"
                                              << "XDG_RUNTIME_DIR is not set";
        QTest::newRow("fallback folder existing and private") << -1 << "0700" << claimed << "fallback" << QString();
        QTest::newRow("fallback folder open to others")
            << -1 << "0755" << claimed << ""
            << "fallback: its mode is 0755, not 0700; tmp: its mode is 0777, not 0700";
        QTest::newRow("fallback folder open to the group") << -1 << "0750" << claimed << "" << QString();
        QTest::newRow("fallback folder open to all") << -1 << "0777" << claimed << "" << QString();
        QTest::newRow("fallback folder not writable") << -1 << "0500" << claimed << "" << QString();
        QTest::newRow("fallback folder a link") << -1 << "symlink" << claimed << ""
                                                << "fallback: it is a link, not a folder";
        QTest::newRow("fallback folder a file") << -1 << "file" << claimed << ""
                                                << "fallback: it is a file, not a folder";
        QTest::newRow("fallback folder of another user") << -1 << "other owner" << claimed << ""
                                                         << "fallback: it belongs to user id 65534";
        // Where the home's folder cannot be had, the temporary folder's serves if it is ours alone.
        QTest::newRow("read-only home, temporary folder free") << -1 << "read-only home"
                                                               << "none"
                                                               << "tmp"
                                                               << "fallback: it cannot be made: ";
        // Once the home's folder is refused, a temporary folder that does not yet exist is made
        // private and used.
        QTest::newRow("fallback folder open, temporary folder free") << -1 << "0755"
                                                                     << "none"
                                                                     << "tmp" << QString();
        // A temporary folder that already exists and is 0700 and the user's own is also accepted.
        QTest::newRow("fallback folder a file, temporary folder private") << -1 << "file"
                                                                          << "0700"
                                                                          << "tmp" << QString();
        QTest::newRow("temporary folder of another user") << -1 << "read-only home"
                                                          << "other owner"
                                                          << ""
                                                          << "tmp: it belongs to user id 65534";
        QTest::newRow("temporary folder open to the group") << -1 << "read-only home"
                                                            << "0750"
                                                            << ""
                                                            << "tmp: its mode is 0750, not 0700";
        QTest::newRow("temporary folder a link") << -1 << "read-only home"
                                                 << "symlink"
                                                 << ""
                                                 << "tmp: it is a link";
        QTest::newRow("temporary folder a file") << -1 << "read-only home"
                                                 << "file"
                                                 << ""
                                                 << "tmp: it is a file";
    }

    void privateFolderMustBeOursAndClosed()
    {
        QFETCH(int, runtimeMode);
        QFETCH(QString, fallbackState);
        QFETCH(QString, tmpState);
        QFETCH(QString, expected);
        QFETCH(QString, refused);
        // The rows with another user's folder need chown, which only root may do; any other user
        // skips them.
        if ((fallbackState == QLatin1String("other owner") || tmpState == QLatin1String("other owner")) &&
            ::geteuid() != 0)
            QSKIP("Giving a folder to another user needs root.");
        QTemporaryDir temp;
        const QString runtime = temp.filePath(QStringLiteral("runtime"));
        const QString tmp = temp.filePath(QStringLiteral("tmp"));
        const QString home = temp.filePath(QStringLiteral("home"));
        const QString fallback = fallbackFolder(home);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(QDir().mkpath(home));
        // The temporary folder is laid out before HOME is touched, and before the home may be made
        // read-only.
        QVERIFY(makeFolder(temporaryFolder(tmp), tmpState));
        std::unique_ptr<support::ReadOnlyFolder> readOnlyHome;
        if (fallbackState == QLatin1String("read-only home")) {
            // A home that cannot be made read-only, for example when running as root, skips the
            // row instead of testing something else.
            readOnlyHome = std::make_unique<support::ReadOnlyFolder>(home);
            if (!readOnlyHome->failure().isEmpty())
                QSKIP(qPrintable(readOnlyHome->failure()));
        } else {
            QVERIFY(makeFolder(fallback, fallbackState));
        }
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("HOME", QFile::encodeName(home));
        if (runtimeMode >= 0) {
            ::chmod(QFile::encodeName(runtime).constData(), static_cast<mode_t>(runtimeMode));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }

        QStringList refusals;
        const QString folder = LocalServer::privateFolder(&refusals);
        // The variables are put back straight after the call, because a failing QCOMPARE below
        // returns from the test at once and would leave them changed for the tests that follow.
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        qputenv("HOME", savedHome);

        const QString wanted = expected == QLatin1String("runtime")    ? runtime
                               : expected == QLatin1String("fallback") ? fallback
                               : expected == QLatin1String("tmp")      ? temporaryFolder(tmp)
                                                                       : QString();
        QCOMPARE(folder, wanted);
        if (!wanted.isEmpty()) {
            struct stat info = {};
            // lstat is used instead of stat so that a link is judged as a link and is not followed
            // to its target.
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_mode & 0777, static_cast<mode_t>(0700));
            // Whatever folder is chosen must be a real directory with mode 0700 that belongs to
            // the current user.
            QCOMPARE(info.st_uid, static_cast<uid_t>(LocalServer::currentUid()));
        }
        // Each place passed over is named with the reason that holds for it.
        QString said = refusals.join(QStringLiteral("; "));
        // Each full path is replaced with a short name so the expected refusal text does not
        // depend on where QTemporaryDir put its files.
        said.replace(fallback, QStringLiteral("fallback")).replace(temporaryFolder(tmp), QStringLiteral("tmp"));
        said.replace(runtime, QStringLiteral("runtime"));
        // If the check fails, every refusal that was collected is printed.
        QVERIFY2(said.contains(refused), qPrintable(said));
    }

    // Whatever holds the socket's name in a private folder stays, and the socket goes to the next
    // place; where every place is held there is no instance check, and the log says why once.
    void socketNameTakenMovesToTheNextPlace_data()
    {
        QTest::addColumn<QString>("kind");  // what holds the name: "folder", "file", "FIFO", "link"
        QTest::addColumn<QString>("where"); // "runtime", "runtime and home", "everywhere"
        QTest::addColumn<QString>("expected");
        // A name taken only in the runtime folder sends the socket on to the home's folder,
        // whatever kind of entry took it.
        for (const char* kind : {"folder", "file", "FIFO", "link"})
            QTest::newRow(qPrintable(QStringLiteral("a %1 in the runtime folder").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << "runtime"
                << "fallback";
        QTest::newRow("a folder in the runtime and the home folder") << "folder"
                                                                     << "runtime and home"
                                                                     << "tmp";
        QTest::newRow("a folder everywhere") << "folder"
                                             << "everywhere"
                                             << "";
        QTest::newRow("a file everywhere") << "file"
                                           << "everywhere"
                                           << "";
    }

    void socketNameTakenMovesToTheNextPlace()
    {
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(QString, expected);
        QTemporaryDir temp;
        const QString runtime = temp.filePath(QStringLiteral("runtime"));
        const QString tmp = temp.filePath(QStringLiteral("tmp"));
        const QString home = temp.filePath(QStringLiteral("home"));
        // All three places start out private, so only the entries that hold the name can push the
        // socket away.
        QVERIFY(makeFolder(runtime, QStringLiteral("0700")));
        QVERIFY(makeFolder(fallbackFolder(home), QStringLiteral("0700")));
        QVERIFY(makeFolder(temporaryFolder(tmp), QStringLiteral("0700")));
        const QString name = expectedServerName();
        QStringList held = {runtime + QLatin1Char('/') + name};
        if (where != QLatin1String("runtime"))
            held << fallbackFolder(home) + QLatin1Char('/') + name;
        if (where == QLatin1String("everywhere"))
            held << temporaryFolder(tmp) + QLatin1Char('/') + name;
        // A folder gets something inside it so the test can show afterwards that it was not
        // cleared out. The link points at a path that does not exist.
        for (const QString& path : held) {
            const QByteArray native = QFile::encodeName(path);
            if (kind == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
            else if (kind == QLatin1String("FIFO"))
                QCOMPARE(::mkfifo(native.constData(), 0600), 0);
            else if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(temp.filePath(QStringLiteral("elsewhere")), path));
            else
                QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        }
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("HOME", QFile::encodeName(home));
        support::LogCapture capture;
        // Both calls run while the test's variables are set; only the result of the first call is
        // checked.
        const bool initialized = app().initialize({QStringLiteral("postura")});
        // A second probe, as a start that takes over from an earlier instance makes.
        app().initialize({QStringLiteral("postura")});
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        qputenv("HOME", savedHome);
        QVERIFY(initialized);

        const QString wanted = expected == QLatin1String("fallback") ? fallbackFolder(home) + QLatin1Char('/') + name
                               : expected == QLatin1String("tmp")    ? temporaryFolder(tmp) + QLatin1Char('/') + name
                                                                     : QString();
        QCOMPARE(app().serverPath(), wanted);
        QCOMPARE(app().isServing(), !wanted.isEmpty());
        // A failure text is present exactly when no server runs.
        QCOMPARE(app().instanceCheckFailure().isEmpty(), !wanted.isEmpty());
        if (!wanted.isEmpty()) {
            // A message sent to the chosen path must reach the Application, which proves the
            // server really listens there.
            sendRaw(wanted, "PTA_QUIT");
            QSignalSpy received(&app(), SIGNAL(messageReceived(ushort)));
            QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
        }
        for (const QString& path : held)
            QVERIFY2(QFileInfo(path).isSymLink() || QFileInfo::exists(path), qPrintable(path));
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo::exists(held.first() + QStringLiteral("/inside")));
        const QStringList off = capture.messages().filter(QStringLiteral("gui.Application: No instance check: "));
        // Even though initialize() ran twice, a run where every place is taken logs "No instance
        // check" exactly once.
        QCOMPARE(off.size(), wanted.isEmpty() ? 1 : 0);
        if (wanted.isEmpty()) {
            // Only folders and plain files are used in the "everywhere" rows, so the message names
            // one of those two.
            const QString what =
                kind == QLatin1String("folder") ? QStringLiteral("a folder") : QStringLiteral("a file");
            for (const QString& path : held)
                QVERIFY2(off.first().contains(QStringLiteral("%1 is taken by %2").arg(path, what)),
                         qPrintable(off.first()));
        }
        // Stopping the server frees the name for the tests that follow.
        app().stopServer();
    }

    // A deep home makes the fallback folder long; the socket must still fit a socket address.
    void socketInADeepHomeStillListens()
    {
        QTemporaryDir temp;
        // A home name 40 characters long makes the folder under .cache long enough to put the
        // socket path at risk of not fitting.
        const QString home = temp.filePath(QString(40, QLatin1Char('h')));
        QVERIFY(QDir().mkpath(home));
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedHome = qgetenv("HOME");
        // With the runtime folder unset, the path has to come from the home's folder.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("HOME", QFile::encodeName(home));
        const QString path = LocalServer::socketPath(expectedServerName());
        // The same name must always map to the same path, and a different name to a different
        // path; that is how a client finds the path the server chose.
        const QString again = LocalServer::socketPath(expectedServerName());
        const QString other = LocalServer::socketPath(expectedServerName() + QStringLiteral("x"));
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("HOME", savedHome);

        QVERIFY(path.startsWith(fallbackFolder(home) + QLatin1Char('/')));
        QCOMPARE(again, path);
        QVERIFY(other != path);
        LocalServer server(path, nullptr);
        server.start();
        QVERIFY(server.isListening());
    }

    // A place whose socket path would not fit a socket address is passed over, and the home's
    // folder for it is not even made; server and clients find the same next place.
    void socketGoesToThePlaceWhereItsPathFits_data()
    {
        QTest::addColumn<int>("runtimeLength"); // characters of the runtime folder's name; 0: unset
        QTest::addColumn<int>("homeLength");    // likewise of the home's name
        QTest::addColumn<QString>("expected");  // "runtime", "fallback" or "tmp"
        QTest::newRow("runtime folder usable") << 8 << 8 << "runtime";
        QTest::newRow("runtime folder too long") << 100 << 8 << "fallback";
        QTest::newRow("runtime folder too long, home too long") << 100 << 100 << "tmp";
        QTest::newRow("no runtime folder, home too long") << 0 << 100 << "tmp";
        QTest::newRow("no runtime folder, home long, its hashed name fits") << 0 << 40 << "fallback";
    }

    void socketGoesToThePlaceWhereItsPathFits()
    {
        QFETCH(int, runtimeLength);
        QFETCH(int, homeLength);
        QFETCH(QString, expected);
        QTemporaryDir temp;
        // qMax keeps the folder name at least one character long even in the rows where the
        // runtime folder is left unset.
        const QString runtime = temp.filePath(QString(qMax(runtimeLength, 1), QLatin1Char('r')));
        const QString home = temp.filePath(QString(homeLength, QLatin1Char('h')));
        const QString tmp = temp.filePath(QStringLiteral("tmp"));
        QVERIFY(makeFolder(runtime, QStringLiteral("0700")));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        const QByteArray savedHome = qgetenv("HOME");
        if (runtimeLength > 0)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("HOME", QFile::encodeName(home));
        QStringList refusals;
        // The path is worked out before initialize(), just as a client would work it out, and then
        // compared with the path the server actually chose.
        const QString path = LocalServer::socketPath(expectedServerName(), &refusals);
        support::LogCapture capture;
        QVERIFY(app().initialize({QStringLiteral("postura")}));
        const QString served = app().serverPath();
        const bool serving = app().isServing();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTmp);
        qputenv("HOME", savedHome);

        const QString folder = expected == QLatin1String("runtime")    ? runtime
                               : expected == QLatin1String("fallback") ? fallbackFolder(home)
                                                                       : temporaryFolder(tmp);
        QVERIFY2(path.startsWith(folder + QLatin1Char('/')),
                 qPrintable(path + QLatin1Char('\n') + refusals.join('\n')));
        // The chosen path, together with its NUL, must fit in sun_path.
        QVERIFY(QFile::encodeName(path).size() < static_cast<int>(sizeof(sockaddr_un::sun_path)));
        QCOMPARE(served, path);
        QVERIFY(serving);
        QVERIFY(capture.messages().filter(QStringLiteral("No instance check")).isEmpty());
        // When the socket ends up in the temporary folder, the home's folder, whose path would not
        // fit, must not have been created at all.
        if (expected == QLatin1String("tmp"))
            QVERIFY2(!QFileInfo::exists(fallbackFolder(home)), "the unusable folder was made");
        // The running instance is reached there.
        QSignalSpy received(&app(), SIGNAL(messageReceived(ushort)));
        sendRaw(path, "PTA_QUIT");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 3000);
        app().stopServer();
    }

    // Whoever made the server's folder, it only listens where no other user can reach the socket.
    void listeningNeedsAPrivateFolder_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("listens");
        QTest::newRow("private") << "0700" << true;
        QTest::newRow("open to others") << "0755" << false;
        QTest::newRow("open to all") << "0777" << false;
        QTest::newRow("a link to a private folder") << "symlink" << false;
        QTest::newRow("another user's") << "other owner" << false;
    }

    void listeningNeedsAPrivateFolder()
    {
        QFETCH(QString, state);
        QFETCH(bool, listens);
        if (state == QLatin1String("other owner") && ::geteuid() != 0)
            QSKIP("Giving a folder to another user needs root.");
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("run"));
        // Whoever made the folder, the server must check it for itself before it listens.
        QVERIFY(makeFolder(folder, state));
        const QString path = folder + QStringLiteral("/server");
        support::LogCapture capture;
        LocalServer server(path, nullptr);
        server.start();
        QCOMPARE(server.isListening(), listens);
        // When the server refuses, no socket file is left at the path.
        QCOMPARE(QFileInfo::exists(path), listens);
        QCOMPARE(capture.contains(QStringLiteral("gui.detail.LocalServer: LocalServer failed to start.")), !listens);
    }
};

POSTURA_TEST_APP_MAIN(TestApp)
#include "test_app.moc"
