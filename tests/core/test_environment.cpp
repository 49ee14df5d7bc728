/*
 * Tests Environment_, a single shared instance that works out the user's name and the data,
 * settings, configuration, presets and surveys locations. It takes these from an environment list
 * and from an environment.ini in an install folder. Each test writes that file into a temporary
 * install folder and calls initialize() again, which recomputes the locations and the failure
 * lines; init() deletes the file first, so each test starts from the defaults. The instance
 * outlives every test, so tests that swap its share resolver put the platform's one back with
 * createShareResolver(). Free helpers that name paths whose bytes do not survive decoding are
 * tested alongside.
 */
#include "core/Environment.h"
#include "core/NativePaths.h"
#include "support/Fakes.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

using core::Environment_;

class TestEnvironment : public QObject
{
    Q_OBJECT

private:
    // Serves as the install folder for every test of the class and is removed when the test object
    // is destroyed.
    QTemporaryDir m_install;

    // The install folder with one trailing slash, in the form Environment_ reports its locations.
    QString installFolder() const { return m_install.path() + QLatin1Char('/'); }
    // The first app data path plus a slash; this is the default for the data and settings
    // locations.
    QString appData() const { return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).first() + '/'; }

    void writeEnvironmentIni(const QByteArray& content)
    {
        // Truncate, so that shorter content leaves no tail of an earlier file behind.
        QFile file(installFolder() + QStringLiteral("environment.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The default environment carries a login name, so the user comes from the list rather than
    // from another source.
    Environment_& initialize(const QStringList& environment = {QStringLiteral("USER=alice")})
    {
        Environment_& env = Environment_::instance();
        env.initialize(environment, m_install.path());
        return env;
    }

private slots:
    // A path is the program's only when the bytes it reads it from come back from its decoding.
    void pathsThatDoNotSurviveTheirDecodingAreNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("survives");
        QTest::addColumn<QString>("spelled"); // as the message names it
        QTest::newRow("plain") << QByteArray("/home/alice") << true << "/home/alice";
        QTest::newRow("UTF-8 letters") << QByteArray("/home/j\xc3\xbcrgen/\xe2\x82\xac") << true
                                       << QString::fromUtf8("/home/j\xc3\xbcrgen/\xe2\x82\xac");
        // Bytes that decode to no character are spelled as upper-case \xHH. Characters that do
        // decode are kept, as the last row shows.
        QTest::newRow("bytes of no character") << QByteArray("/home/x/bad\xff\xfe") << false << "/home/x/bad\\xFF\\xFE";
        QTest::newRow("a cut character") << QByteArray("/home/\xc3") << false << "/home/\\xC3";
        QTest::newRow("a lone continuation byte") << QByteArray("/h\x80me") << false << "/h\\x80me";
        QTest::newRow("an overlong slash") << QByteArray("/a\xc0\xaf") << false << "/a\\xC0\\xAF";
        QTest::newRow("good letters beside bad bytes")
            << QByteArray("/\xc3\xa9\xff") << false << QString::fromUtf8("/\xc3\xa9\\xFF");
    }

    void pathsThatDoNotSurviveTheirDecodingAreNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, survives);
        QFETCH(QString, spelled);
        // The locale codec is set for the three calls only and restored before any comparison. A
        // failing QCOMPARE returns at once and would otherwise leave the codec changed for later
        // tests.
        QTextCodec* const locale = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        const bool survived = core::survivesDecoding(bytes);
        const QString message = core::unreadablePathsMessage(
            {{QStringLiteral("TMPDIR"), QByteArray("/tmp")}, {QStringLiteral("HOME"), bytes}});
        const QString spelledOut = core::spelledOut(bytes);
        QTextCodec::setCodecForLocale(locale);

        QCOMPARE(survived, survives);
        // The message is empty exactly when the path survives. Only failing entries are listed, so
        // the plain TMPDIR entry never appears.
        QCOMPARE(message.isEmpty(), survives);
        if (!survives) {
            QCOMPARE(spelledOut, spelled);
            QVERIFY2(message.contains(QStringLiteral("\nHOME: %1\n").arg(spelled)), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("(UTF-8)")), qPrintable(message));
            QVERIFY2(!message.contains(QStringLiteral("TMPDIR")), qPrintable(message));
        }
    }

    // The paths checked are the environment's that are set, in their bytes, and the executable's.
    void nativePathsAreTheEnvironmentsAndTheExecutables()
    {
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        // HOME gets bytes that decode to no character and XDG_DATA_HOME is removed. Both are
        // restored right after the call, before any assert can return.
        qputenv("HOME", "/home/x/bad\xff\xfe");
        qunsetenv("XDG_DATA_HOME");
        const QList<core::NativePath> paths = core::nativePaths();
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);

        QStringList origins;
        for (const core::NativePath& path : paths)
            origins << path.origin;
        QVERIFY2(origins.contains(QStringLiteral("HOME")), qPrintable(origins.join(' ')));
        // An unset variable yields no entry at all.
        QVERIFY(!origins.contains(QStringLiteral("XDG_DATA_HOME")));
        QCOMPARE(paths.at(origins.indexOf(QStringLiteral("HOME"))).bytes, QByteArray("/home/x/bad\xff\xfe"));
        // The executable's path comes last, in the bytes that QFile::encodeName gives for it.
        QCOMPARE(paths.last().bytes, QFile::encodeName(QCoreApplication::applicationFilePath()));
    }

    // Runs before each test function, so initialize() sees no environment.ini unless the test
    // writes one.
    void init() { QFile::remove(installFolder() + QStringLiteral("environment.ini")); }

    void defaultsWithoutEnvironmentIni()
    {
        const Environment_& env = initialize();
        QCOMPARE(env.installFolder(), installFolder());
        // Without the file, data and settings live in app data, while configuration, presets and
        // surveys live in the install folder; the file paths append fixed names to these.
        QCOMPARE(env.appDataLocation(), appData());
        QCOMPARE(env.dataLocation(), appData());
        QCOMPARE(env.settingsLocation(), appData());
        QCOMPARE(env.configurationLocation(), installFolder());
        QCOMPARE(env.presetsLocation(), installFolder());
        QCOMPARE(env.surveysLocation(), installFolder());
        QCOMPARE(env.settingsFilePath(), appData() + QStringLiteral("settings.ini"));
        QCOMPARE(env.configurationFilePath(), installFolder() + QStringLiteral("configuration.ini"));
        QCOMPARE(env.presetsFilePath(), installFolder() + QStringLiteral("presets.xml"));
        QCOMPARE(env.surveysFilePath(), installFolder() + QStringLiteral("surveys.xml"));
        QVERIFY(!env.hasRemoteConfigurationLocation());
        QVERIFY(env.remoteConfigurationFilePath().isEmpty());
        // initialize() creates the app data folder.
        QVERIFY(QDir(appData()).exists());
    }

    void locationsFromEnvironmentIni()
    {
        const QString data = m_install.path() + QStringLiteral("/per user/data");
        // PresetsLocation has an empty value and counts as not given. $Home and $AppInstall are
        // replaced as expandVariables does.
        writeEnvironmentIni(QStringLiteral("DataLocation=%1\nSettingsLocation=$Home/.postura\nPresetsLocation=\n"
                                           "SurveysLocation=$AppInstall\n")
                                .arg(data)
                                .toUtf8());
        const Environment_& env = initialize();
        QCOMPARE(env.dataLocation(), data + '/');
        QVERIFY(QDir(data).exists()); // data and settings folders are created
        QCOMPARE(env.settingsLocation(), QDir::homePath() + QStringLiteral("/.postura/"));
        QCOMPARE(env.presetsLocation(), installFolder()); // present without a value: default
        QCOMPARE(env.surveysLocation(), installFolder()); // exactly one trailing slash
    }

    // As a Windows editor saves it: a byte order mark, then a comment, then the locations.
    void locationsAfterAByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("mark and comment") << QByteArray("\xEF\xBB\xBF; where the history is kept\r\n");
        QTest::newRow("mark and blank line") << QByteArray("\xEF\xBB\xBF\r\n");
        QTest::newRow("mark alone") << QByteArray("\xEF\xBB\xBF");
    }

    void locationsAfterAByteOrderMark()
    {
        QFETCH(QByteArray, start);
        const QString data = m_install.path() + QStringLiteral("/shared data");
        // The lines end in CRLF. The mark must not become part of the first key's name, or
        // DataLocation would not be found.
        writeEnvironmentIni(start + QStringLiteral("DataLocation=%1\r\n").arg(data).toUtf8());
        QCOMPARE(initialize().dataLocation(), data + '/');
    }

    void commasInValuesAreKept()
    {
        // The whole value must come back, not just the part before the comma that an INI reader
        // may take as a list separator.
        const QString folder = m_install.path() + QStringLiteral("/a,b");
        writeEnvironmentIni(QStringLiteral("DataLocation=%1\n").arg(folder).toUtf8());
        QCOMPARE(initialize().dataLocation(), folder + '/');
    }

    void shareLocationsUseLocalCopies_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("remote");
        QTest::newRow("forward slashes") << "//fs01/it/postura"
                                         << "//fs01/it/postura/";
        // In C++ these are escaped backslashes in the INI text, and they read back as a backslash
        // share path. Both spellings must give the same forward-slash path with one trailing
        // slash.
        QTest::newRow("backslashes") << "\\\\\\\\fs01\\\\it\\\\postura\\\\"
                                     << "//fs01/it/postura/";
    }

    void shareLocationsUseLocalCopies()
    {
        QFETCH(QString, written);
        QFETCH(QString, remote);
        // The presets value is quoted; without its quotes it names the same share and counts as
        // remote too.
        writeEnvironmentIni(QStringLiteral("ConfigurationLocation=%1\nPresetsLocation=\"%1\"\n").arg(written).toUtf8());
        const Environment_& env = initialize();
        QCOMPARE(env.remoteConfigurationLocation(), remote);
        // With a share as the configuration location, the local configuration location becomes the
        // settings location, so configuration.ini is kept in app data apart from the share.
        QCOMPARE(env.configurationLocation(), env.settingsLocation());
        QCOMPARE(env.configurationFilePath(), appData() + QStringLiteral("configuration.ini"));
        QVERIFY(env.hasRemoteConfigurationLocation());
        QVERIFY(env.hasRemotePresetsLocation());
        // SurveysLocation is not given, so it stays local.
        QVERIFY(!env.hasRemoteSurveysLocation());
        // Not mounted: no path at all, so reading it finds nothing.
        QVERIFY(env.remoteConfigurationFilePath().isEmpty());
    }

    // Linux reads a leading "//" as "/": a share with no mount behind it must not name the local
    // folder of that spelling, which here exists.
    void sharePathsResolveOnlyThroughAMount_data()
    {
        QTest::addColumn<QString>("path");     // %1: a local folder that looks like the share
        QTest::addColumn<QString>("resolved"); // MOUNT, GVFS: where the fake mounts are
        QTest::newRow("cifs mount") << "//fs01/it/postura/configuration.ini"
                                    << "MOUNT/postura/configuration.ini";
        QTest::newRow("gvfs mount") << "\\\\printsrv\\docs\\surveys.xml"
                                    << "GVFS/smb-share:server=printsrv,share=docs/surveys.xml";
        // lookAlike is absolute, so "/%1" yields a path that starts with "//", which Linux would
        // open as the existing local folder. The row expects no result anyway.
        QTest::newRow("not mounted, a local look-alike") << "/%1/surveys.xml"
                                                         << "";
        QTest::newRow("not mounted") << "//nowhere-mounted/share/postura/"
                                     << "";
        QTest::newRow("a local path is itself") << "%1/surveys.xml"
                                                << "%1/surveys.xml";
    }

    void sharePathsResolveOnlyThroughAMount()
    {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        QTemporaryDir dir;
        const QString mount = dir.filePath(QStringLiteral("mnt"));
        const QString gvfs = dir.filePath(QStringLiteral("gvfs"));
        const QString lookAlike = dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(gvfs + QStringLiteral("/smb-share:server=printsrv,share=docs")));
        QVERIFY(QDir().mkpath(lookAlike));
        QFile surveys(lookAlike + QStringLiteral("/surveys.xml"));
        QVERIFY(surveys.open(QIODevice::WriteOnly));
        surveys.close();
        QFile mountInfo(dir.filePath(QStringLiteral("mountinfo")));
        QVERIFY(mountInfo.open(QIODevice::WriteOnly));
        // A fake mount table in mountinfo form: after " - " come the file system type and the
        // source. The second line mounts the cifs share at the mnt folder.
        mountInfo.write("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n40 22 0:35 / " + mount.toUtf8() +
                        " rw - cifs //fs01/it rw\n");
        mountInfo.close();
        Environment_& env = Environment_::instance();
        // The resolver reads this table and the gvfs folder. It is replaced right after the one
        // call, before any comparison, so a failure does not leave it in place.
        env.setShareResolver(std::make_unique<platform::MountTableShareResolver>(mountInfo.fileName(), gvfs));
        // In the cifs row, the share part of the path is replaced by the mount folder and
        // postura/configuration.ini stays beneath it. In the gvfs row, the server and share become
        // the name of a folder under gvfs.
        const QString found = env.resolveNetworkPath(QString(path).replace(QStringLiteral("%1"), lookAlike));
        env.setShareResolver(platform::createShareResolver());
        QCOMPARE(found, resolved.replace(QStringLiteral("MOUNT"), mount)
                            .replace(QStringLiteral("GVFS"), gvfs)
                            .replace(QStringLiteral("%1"), lookAlike));
    }

    void mountedShareResolvesToItsFolder()
    {
        QTemporaryDir share;
        auto resolver = std::make_unique<support::FakeShareResolver>();
        resolver->mount(QStringLiteral("//fs01/it"), share.path());
        Environment_& env = Environment_::instance();
        env.setShareResolver(std::move(resolver));
        // The server is written in capitals but mounted in lower case; the expected path requires
        // a match regardless of case, with configuration.ini appended.
        writeEnvironmentIni("ConfigurationLocation=//FS01/it/postura\n");
        initialize();
        QCOMPARE(env.remoteConfigurationFilePath(), share.path() + QStringLiteral("/postura/configuration.ini"));
        env.setShareResolver(platform::createShareResolver());
    }

    void shareDataAndSettingsLocationsAreReadWhereMounted()
    {
        QTemporaryDir share;
        auto resolver = std::make_unique<support::FakeShareResolver>();
        resolver->mount(QStringLiteral("//fs01/home"), share.path());
        Environment_& env = Environment_::instance();
        env.setShareResolver(std::move(resolver));
        // SettingsLocation uses escaped backslashes and DataLocation uses forward slashes; both
        // must resolve under the same mount.
        writeEnvironmentIni("DataLocation=//fs01/home/alice/data\nSettingsLocation=\\\\\\\\fs01\\\\home\\\\alice\n");
        initialize();
        // The resolver is restored right after initialize(), because the locations are computed
        // then; the comparisons read the stored values.
        env.setShareResolver(platform::createShareResolver());
        QCOMPARE(env.dataLocation(), share.path() + QStringLiteral("/alice/data/"));
        QCOMPARE(env.settingsLocation(), share.path() + QStringLiteral("/alice/"));
        QCOMPARE(env.settingsFilePath(), share.path() + QStringLiteral("/alice/settings.ini"));
        // The data folder is created inside the mounted folder.
        QVERIFY(QDir(share.path() + QStringLiteral("/alice/data")).exists());
        QVERIFY(env.locationFailures().isEmpty());
    }

    void locationsThatCannotBeMadeAreReported()
    {
        const QString plainFile = installFolder() + QStringLiteral("plain");
        QFile file(plainFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A path part is a plain file, so the data folder cannot be created; the failure line
        // names the location with its trailing slash.
        writeEnvironmentIni(QStringLiteral("DataLocation=%1/data\n").arg(plainFile).toUtf8());
        QCOMPARE(initialize().locationFailures(),
                 QStringList{QStringLiteral("The data location %1/data/ cannot be created.").arg(plainFile)});
        // A share that no mount holds is named as written; the start ends on it, so no folder is
        // made at all: neither a local one of the share's name nor the data folder.
        const QString dataFolder = installFolder() + QStringLiteral("data-new");
        writeEnvironmentIni(QStringLiteral("DataLocation=%1\nSettingsLocation=//nowhere-mounted/share/postura\n")
                                .arg(dataFolder)
                                .toUtf8());
        const Environment_& env = initialize();
        QCOMPARE(env.locationFailures(),
                 QStringList{QStringLiteral("The settings location //nowhere-mounted/share/postura/ is on a share "
                                            "that is not mounted on this computer.")});
        // The unreachable share is given as written, without the trailing slash the failure line
        // adds. The data share stays empty because the data location is local.
        QCOMPARE(env.unreachableSettingsShare(), QStringLiteral("//nowhere-mounted/share/postura"));
        QCOMPARE(env.unreachableDataShare(), QString());
        QVERIFY(!QDir(QStringLiteral("/nowhere-mounted")).exists());
        QVERIFY(!QFileInfo::exists(dataFolder));
        QFile::remove(plainFile);
        // An empty environment.ini clears the failures and the unreachable share, since each
        // initialize() starts over.
        writeEnvironmentIni(QByteArray());
        QVERIFY(initialize().locationFailures().isEmpty());
        QVERIFY(!initialize().hasUnreachableShare());
    }

    // Each gets one line saying what is used instead; none of them stops the start.
    void unusableEnvironmentIsReported_data()
    {
        QTest::addColumn<QByteArray>("content"); // %1 install folder; "folder": environment.ini is a folder
        QTest::addColumn<QString>("presets");    // the presets location that results; %1 install folder
        QTest::addColumn<QString>("line");       // %1 install folder
        QTest::newRow("misspelt variable")
            << QByteArray("PresetsLocation=$AppInstal/presets\n") << "%1"
            << "The environment file %1environment.ini gives PresetsLocation with the unknown variable $AppInstal; "
               "the standard location $AppInstall is used instead.";
        QTest::newRow("environment.ini is a folder")
            << QByteArray("folder") << "%1"
            << "The environment file %1environment.ini is not used: it is a folder, not a file; the standard "
               "locations are used.";
        QTest::newRow("presets location is a file")
            << QByteArray("PresetsLocation=%1plain\n") << "%1plain/"
            << "The presets location %1plain/ is not a folder; no presets file is read from it.";
    }

    void unusableEnvironmentIsReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, presets);
        QFETCH(QString, line);
        QFile plain(installFolder() + QStringLiteral("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The "folder" row makes environment.ini a directory. The rmdir below removes it after
        // initialize(), before any comparison.
        if (content == "folder")
            QVERIFY(QDir().mkpath(installFolder() + QStringLiteral("environment.ini")));
        else
            writeEnvironmentIni(QString::fromUtf8(content).replace(QStringLiteral("%1"), installFolder()).toUtf8());
        const Environment_& env = initialize();
        QDir().rmdir(installFolder() + QStringLiteral("environment.ini"));
        QFile::remove(plain.fileName());
        QCOMPARE(env.presetsLocation(), QString(presets).replace(QStringLiteral("%1"), installFolder()));
        QCOMPARE(env.locationFailures(), QStringList{line.replace(QStringLiteral("%1"), installFolder())});
    }

    // A value that is no text in the system's encoding would name another folder than the one
    // meant: one line, and nothing is made for it. A file that is no INI text at all gets one line.
    void valuesThatCannotBeReadMakeNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // %1 install folder
        QTest::addColumn<QString>("data");       // the data location that results; %1 install folder
        QTest::addColumn<QString>("line");       // empty: none; %1 install folder, %2 the locale's encoding
        const QString standard = QStringLiteral("The environment file %1environment.ini gives DataLocation as %3, "
                                                "which is no text in the system's character encoding (%2); nothing "
                                                "is made there, and the standard location $AppData is used instead.");
        // A lone byte that is no UTF-8 makes the data location fall back to app data, and the line
        // spells the byte out as hex.
        QTest::newRow("a Latin-1 byte") << QByteArray("DataLocation=%1d\xe9\n") << "$AppData/"
                                        << QString(standard).replace(QStringLiteral("%3"), QStringLiteral("%1d\\xE9"));
        // After a byte order mark the value is decoded as UTF-8, so the bad byte appears as the
        // replacement character rather than as hex.
        QTest::newRow("no UTF-8 after a byte order mark")
            << QByteArray("\xEF\xBB\xBF" "DataLocation=%1d\xe9\n") << "$AppData/"
            << QString(standard).replace(QStringLiteral("%3"),
                                         QStringLiteral("%1d") + QChar(QChar::ReplacementCharacter));
        QTest::newRow("UTF-8 without a byte order mark")
            << QByteArray("DataLocation=%1d\xc3\xa9\n") << QString::fromUtf8("%1d\xc3\xa9/") << QString();
        // An escape written into the INI text gives the same location as the UTF-8 row, and no
        // line.
        QTest::newRow("a written escape")
            << QByteArray("DataLocation=%1d\\xe9\n") << QString::fromUtf8("%1d\xc3\xa9/") << QString();
        // Bytes from a fixed seed: no line of them is a key and a value.
        QByteArray noise;
        // Each step multiplies the seed, adds a constant and takes a byte from the bits above the
        // lowest 23. Every '=' becomes '#', so no line can hold a key and a value. The fixed seed
        // gives the same 600 bytes on each run.
        quint32 seed = 49;
        for (int i = 0; i < 600; ++i) {
            seed = seed * 1103515245u + 12345u;
            const char byte = char(seed >> 23);
            noise += byte == '=' ? '#' : byte;
        }
        QTest::newRow("random bytes") << noise << "$AppData/"
                                      << "The environment file %1environment.ini is not a valid INI file; the "
                                         "locations it does not give take their standard values.";
    }

    void valuesThatCannotBeReadMakeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, data);
        QFETCH(QString, line);
        // The rows assume the locale encoding that the skip message names, which the expected
        // lines write in place of %2.
        if (!QTextCodec::codecForLocale() || QTextCodec::codecForLocale()->mibEnum() != 106)
            QSKIP("The rows are written for a UTF-8 system.");
        // %1 becomes the install folder in file system bytes, so only the byte under test can fail
        // to decode.
        writeEnvironmentIni(content.replace("%1", QFile::encodeName(installFolder())));
        // Entries listed before initialize() let the ones it creates be found and removed. They
        // are removed, and the file emptied, before the comparisons, so a failure leaves nothing
        // behind.
        const QStringList before = QDir(installFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Environment_& env = initialize();
        QStringList made = QDir(installFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& entry : before)
            made.removeOne(entry);
        for (const QString& entry : qAsConst(made))
            QDir(installFolder() + entry).removeRecursively();
        writeEnvironmentIni(QByteArray());
        QCOMPARE(env.dataLocation(), QString(data)
                                         .replace(QStringLiteral("%1"), installFolder())
                                         .replace(QStringLiteral("$AppData/"), appData()));
        const QStringList lines = line.isEmpty()
                                      ? QStringList()
                                      : QStringList{line.replace(QStringLiteral("%1"), installFolder())
                                                        .replace(QStringLiteral("%2"), QStringLiteral("UTF-8"))};
        QCOMPARE(env.locationFailures(), lines);
        // Rows whose location lies in the install folder must create exactly that one folder
        // there; rows that fall back must create nothing in it.
        QCOMPARE(made, data.startsWith(QLatin1String("%1"))
                           ? QStringList{QFileInfo(env.dataLocation().chopped(1)).fileName()}
                           : QStringList());
    }

    void user_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("user");
        // USERNAME and USERDOMAIN combine as domain, backslash and user, all in lower case.
        // Variable names match in any case and in any order; USER serves when they are absent, and
        // LOGNAME when USER is empty.
        QTest::newRow("domain and user") << QStringList{QStringLiteral("USERNAME=Alice"),
                                                        QStringLiteral("USERDOMAIN=CORP")}
                                         << "corp\\alice";
        QTest::newRow("domain first, names in any case")
            << QStringList{QStringLiteral("UserDomain=CORP"), QStringLiteral("PATH=/bin"),
                           QStringLiteral("username=Alice")}
            << "corp\\alice";
        QTest::newRow("user only") << QStringList{QStringLiteral("USERNAME=Bob")} << "bob";
        QTest::newRow("Linux login name") << QStringList{QStringLiteral("USER=Carol")} << "carol";
        QTest::newRow("LOGNAME when USER is empty")
            << QStringList{QStringLiteral("USER="), QStringLiteral("LOGNAME=dave")} << "dave";
    }

    void user()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, user);
        const Environment_& env = initialize(environment);
        QCOMPARE(env.user(), user);
        // The hash is the hex SHA-1 of the user name's Latin-1 bytes.
        QCOMPARE(env.userHash(),
                 QString::fromLatin1(QCryptographicHash::hash(user.toLatin1(), QCryptographicHash::Sha1).toHex()));
    }

    void noNameInEnvironmentFallsBackToPasswordDatabase()
    {
        // With no name in the list, a name is still found; its hash must differ from the hash of
        // an empty name.
        const Environment_& env = initialize({QStringLiteral("PATH=/bin")});
        QVERIFY(!env.user().isEmpty());
        QVERIFY(env.userHash() != QString::fromLatin1(QCryptographicHash::hash("", QCryptographicHash::Sha1).toHex()));
    }

    void expandVariables_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("install folder") << "$AppInstall" << true << installFolder();
        // The folder flag adds exactly one trailing slash, even when the path already ends in one.
        QTest::newRow("folder flag appends a slash") << "$Home/x" << true << home + "/x/";
        QTest::newRow("no double slash") << "$Home/x/" << true << home + "/x/";
        QTest::newRow("file path left alone") << "$Home/x.log" << false << home + "/x.log";
        // Variables are replaced as plain substrings, without their trailing slash: $AppData
        // inside $AppDataBackup becomes the app data path minus its slash, followed by Backup.
        QTest::newRow("plain substring replacement") << "$AppDataBackup" << false << appData().chopped(1) + "Backup";
        QTest::newRow("every occurrence") << "$Home:$Home" << false << home + ":" + home;
        // Names are case-sensitive, so "$home" is left as written.
        QTest::newRow("case-sensitive") << "$home/x" << false << "$home/x";
        // In C++ this is a backslash share path. Its backslashes become forward slashes, and the
        // folder flag adds the trailing slash.
        QTest::newRow("share path keeps forward slashes") << "\\\\srv\\share" << true << "//srv/share/";
    }

    void expandVariables()
    {
        QFETCH(QString, path);
        QFETCH(bool, folder);
        QFETCH(QString, expected);
        QCOMPARE(initialize().expandVariables(path, folder), expected);
    }

    void expandFilePathCreatesTheFolder()
    {
        // expandFilePath expands the path like a file path and creates the folders above the file.
        const QString file = initialize().expandFilePath(QStringLiteral("$AppData/deep/er/pta.log"));
        QCOMPARE(file, appData() + QStringLiteral("deep/er/pta.log"));
        QVERIFY(QDir(appData() + QStringLiteral("deep/er")).exists());
    }
};

POSTURA_TEST_CORE_MAIN(TestEnvironment)
#include "test_environment.moc"
