#include "core/Environment.h"

#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "core/NativePaths.h"
#include "core/SystemSignals.h"
#include "platform/file/SafeFile.h"
#include "platform/network/NetworkLocation.h"
#include "platform/session/RemoteSession.h"
#include "platform/session/UserIdentity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace core {

namespace {
constexpr int kPollIntervalMs = 2000;
// How long the start waits for the mounts of its locations to answer its first look.
constexpr int kShareAnswerMs = 20000;

QString firstLocation(QStandardPaths::StandardLocation type)
{
    const QStringList locations = QStandardPaths::standardLocations(type);
    return locations.isEmpty() ? QString() : locations.first();
}

bool endsInSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

const char kByteOrderMark[] = "\xEF\xBB\xBF";

QString localeEncoding()
{
    const QTextCodec* codec = QTextCodec::codecForLocale();
    return codec ? QString::fromLatin1(codec->name()) : QStringLiteral("?");
}

// A value of environment.ini as the path the system's bytes name. The INI reader takes the bytes
// of a file without a byte order mark as Latin-1 characters: where the file holds such bytes
// they are the path's own bytes, in the system's encoding, as every path the program finds.
// False where they are no text in it (a Latin-1 "\xE9" in a UTF-8 system), or where a file with
// the mark held bytes that are no UTF-8: such a folder would be another than the one meant. The
// value is then spelt out for the log.
bool readAsPath(bool rawBytes, QString& value)
{
    if (value.contains(QChar::ReplacementCharacter))
        return false;
    const bool latin1 = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!rawBytes || !latin1)
        return true;
    const QByteArray bytes = value.toLatin1();
    if (!survivesDecoding(bytes)) {
        value = spelledOut(bytes);
        return false;
    }
    value = QFile::decodeName(bytes);
    return true;
}

// The first look at a location, on that location's thread: a share resolved to where it is
// mounted (empty when no mount holds it), and a look into the folder, which a mount whose server
// does not answer never returns from, whatever the location's spelling (NFS and sshfs mounts are
// named by plain paths).
QFuture<QString> firstLook(Location where, const QString& location,
                           const std::shared_ptr<const platform::ShareResolver>& resolver)
{
    return run(where, [location, resolver]() {
        QString local = location;
        if (platform::isNetworkLocation(location))
            local = resolver ? resolver->resolve(location) : QString();
        if (!local.isEmpty())
            QFileInfo::exists(local);
        return local;
    });
}

// Waits for a first look until the deadline. The start runs before the program's event loop, and
// nothing but the look runs on the location's thread yet; what comes meanwhile from outside (a
// SIGTERM, another start's message) waits for the loop that follows.
bool answeredBy(Location where, const QFuture<QString>& look, const QDeadlineTimer& deadline)
{
    if (!look.isFinished())
        executor(where).waitForDone(int(qMax<qint64>(0, deadline.remainingTime())));
    return look.isFinished();
}

} // namespace

Environment_& Environment_::instance()
{
    static Environment_ environment;
    return environment;
}

Environment_::Environment_()
    : m_pollTimer(new QTimer(this))
    , m_remoteSessionProbe(platform::createRemoteSessionProbe())
    , m_shareResolver(platform::createShareResolver())
{
    m_pollTimer->setSingleShot(false);
    connect(m_pollTimer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
}

Environment_::~Environment_() = default;

void Environment_::initialize()
{
    initialize(QProcess::systemEnvironment(), QCoreApplication::applicationDirPath());
}

void Environment_::initialize(const QStringList& environment, const QString& applicationFolder)
{
    initializeIdentity(environment, applicationFolder);
    readLocations();
}

void Environment_::initializeIdentity()
{
    initializeIdentity(QProcess::systemEnvironment(), QCoreApplication::applicationDirPath());
}

void Environment_::initializeIdentity(const QStringList& environment, const QString& applicationFolder)
{
    QString userName;
    QString domain;
    for (const QString& entry : environment) {
        const QString lower = entry.toLower();
        if (lower.startsWith(QLatin1String("username=")))
            userName = lower.mid(9);
        else if (lower.startsWith(QLatin1String("userdomain=")))
            domain = lower.mid(11);
        if (!userName.isEmpty() && !domain.isEmpty())
            break;
    }
    // Linux sessions rarely carry USERNAME; without this two users would share one empty name.
    if (userName.isEmpty())
        userName = platform::loginUserName(environment).toLower();
    m_user = domain.isEmpty() ? userName : QStringLiteral("%1\\%2").arg(domain, userName);
    m_userHash = QString::fromLatin1(QCryptographicHash::hash(m_user.toLatin1(), QCryptographicHash::Sha1).toHex());

    m_installFolder = applicationFolder;
    if (!endsInSeparator(m_installFolder))
        m_installFolder += QLatin1Char('/');
}

void Environment_::readLocations()
{
    m_locationFailures.clear();
    // A pipe in its place would block the start before any window; such a file gives no keys.
    FileCheck check = FileCheck::openForReading(m_installFolder + QStringLiteral("environment.ini"), kTextFileLimit);
    QByteArray text;
    if (check.isUsable())
        check.readAll(text);
    if (check.isUnusable())
        m_locationFailures << check.line("environment file", "the standard locations are used");
    const IniContent content(text);
    const IniSettings& ini = content.settings();
    if (ini.status() == QSettings::FormatError)
        m_locationFailures << QStringLiteral("The environment file %1 is not a valid INI file; the locations it does "
                                             "not give take their standard values.")
                                  .arg(check.path());
    const bool rawBytes = !text.startsWith(kByteOrderMark) &&
                          std::any_of(text.cbegin(), text.cend(), [](char c) { return uchar(c) >= 0x80; });
    const auto location = [this, &ini, &check, rawBytes](const char* key, const char* fallback) {
        const QString written = iniText(ini, QString::fromLatin1(key));
        if (written.isEmpty())
            return expandVariables(QString::fromLatin1(fallback), true);
        QString value = written;
        if (!readAsPath(rawBytes, value)) {
            m_locationFailures << QStringLiteral("The environment file %1 gives %2 as %3, which is no text in the "
                                                 "system's character encoding (%4); nothing is made there, and the "
                                                 "standard location %5 is used instead.")
                                      .arg(check.path(), QLatin1String(key), value, localeEncoding(),
                                           QLatin1String(fallback));
            return expandVariables(QString::fromLatin1(fallback), true);
        }
        // What is left of a misspelt variable would be taken as a folder name relative to wherever
        // the program was started.
        static const QRegularExpression unknown(QStringLiteral("\\$[A-Za-z]+"));
        const QString expanded = expandVariables(value, true);
        const QRegularExpressionMatch match = unknown.match(expanded);
        if (!match.hasMatch())
            return expanded;
        m_locationFailures << QStringLiteral("The environment file %1 gives %2 with the unknown variable %3; the "
                                             "standard location %4 is used instead.")
                                  .arg(check.path(), QLatin1String(key), match.captured(), QLatin1String(fallback));
        return expandVariables(QString::fromLatin1(fallback), true);
    };
    m_appDataLocation = expandVariables(QStringLiteral("$AppData"), true);
    const QString dataLocation = location("DataLocation", "$AppData");
    const QString settingsLocation = location("SettingsLocation", "$AppData");
    m_settingsShare = platform::isNetworkLocation(settingsLocation) ? settingsLocation : QString();
    // Both looks run side by side, under one bound.
    const QDeadlineTimer deadline(kShareAnswerMs);
    const QFuture<QString> dataLook = firstLook(Location::Data, dataLocation, m_shareResolver);
    const QFuture<QString> settingsLook = firstLook(Location::Settings, settingsLocation, m_shareResolver);
    const bool dataAnswered = answeredBy(Location::Data, dataLook, deadline);
    const bool settingsAnswered = answeredBy(Location::Settings, settingsLook, deadline);
    bool dataReached = false;
    bool settingsReached = false;
    m_dataLocation =
        localFolder(dataLocation, dataAnswered ? dataLook.result() : QString(), dataAnswered, "data", dataReached);
    m_settingsLocation = localFolder(settingsLocation, settingsAnswered ? settingsLook.result() : QString(),
                                     settingsAnswered, "settings", settingsReached);
    m_configurationLocation = location("ConfigurationLocation", "$AppInstall");
    m_presetsLocation = location("PresetsLocation", "$AppInstall");
    m_surveysLocation = location("SurveysLocation", "$AppInstall");
    // Named to the user as written, or as the standard location it stands for.
    const auto unreachable = [&ini](bool reached, const QString& folder, const char* key) {
        if (reached)
            return QString();
        const QString written = iniText(ini, QString::fromLatin1(key));
        return written.isEmpty() ? folder : written;
    };
    m_unreachableDataShare = unreachable(dataReached, dataLocation, "DataLocation");
    m_unreachableSettingsShare = unreachable(settingsReached, settingsLocation, "SettingsLocation");
    // The start ends on it: neither a local folder of the share's spelling (Linux reads "//" as
    // "/") nor the standard one in its place is made, cleaned or read.
    if (hasUnreachableShare())
        return;

    makeFolder(m_appDataLocation, "application data");
    makeFolder(m_dataLocation, "data");
    makeFolder(m_settingsLocation, "settings");
    // What a save killed on the way left beside the settings and the local copies, and a push's
    // snapshot beside the data file: it holds the account token.
    for (const char* name : {"settings.ini", "configuration.ini", "presets.xml", "surveys.xml"})
        platform::removeLeftovers(m_settingsLocation, name);
    platform::removeLeftovers(m_dataLocation, kSnapshotBase);
    checkReadFolder(m_configurationLocation, "configuration");
    checkReadFolder(m_presetsLocation, "presets");
    checkReadFolder(m_surveysLocation, "surveys");

    // Files on a share are used through local copies beside settings.ini, which the
    // network-folder synchronisation keeps current.
    m_remoteConfigurationLocation.clear();
    m_remotePresetsLocation.clear();
    m_remoteSurveysLocation.clear();
    const auto moveRemote = [this](QString& local, QString& remote) {
        if (platform::isNetworkLocation(local)) {
            remote = local;
            local = m_settingsLocation;
        }
    };
    moveRemote(m_configurationLocation, m_remoteConfigurationLocation);
    moveRemote(m_presetsLocation, m_remotePresetsLocation);
    moveRemote(m_surveysLocation, m_remoteSurveysLocation);
}

void Environment_::startSystemSignals(std::unique_ptr<platform::EndSessionSource> source)
{
    delete m_systemSignals;
    m_systemSignals = new detail::SystemSignals(this, std::move(source));
    connect(m_systemSignals, SIGNAL(shutdown()), this, SLOT(onSystemSignalsShutdown()));
}

void Environment_::setRemoteSessionProbe(std::unique_ptr<platform::RemoteSessionProbe> probe)
{
    m_remoteSessionProbe = std::move(probe);
}

void Environment_::setShareResolver(std::unique_ptr<platform::ShareResolver> resolver)
{
    m_shareResolver = std::move(resolver);
}

QString Environment_::expandVariables(const QString& path, bool folder) const
{
    QString result = path;
    result.replace(QLatin1String("$AppInstall"), m_installFolder);
    result.replace(QLatin1String("$AppData"), firstLocation(QStandardPaths::AppDataLocation));
    result.replace(QLatin1String("$AppLocalData"), firstLocation(QStandardPaths::AppLocalDataLocation));
    result.replace(QLatin1String("$AppConfig"), firstLocation(QStandardPaths::ConfigLocation));
    result.replace(QLatin1String("$Home"), firstLocation(QStandardPaths::HomeLocation));
    result.replace(QLatin1String("$Documents"), firstLocation(QStandardPaths::DocumentsLocation));
    result.replace(QLatin1String("$Temp"), firstLocation(QStandardPaths::TempLocation));
    // Share paths keep forward slashes here: Linux paths never use backslashes.
    result = platform::normalizeNetworkLocation(result);
    if (folder && !endsInSeparator(result))
        result += QLatin1Char('/');
    return result;
}

QString Environment_::localFolder(const QString& location, const QString& looked, bool answered, const char* name,
                                  bool& reached)
{
    // A mount heard from within the bound answers the start's other looks; one not heard from is
    // taken as not mounted, and the start ends on it.
    reached = false;
    if (!answered) {
        m_locationFailures << QStringLiteral("The %1 location %2 is on a share that does not answer within %3 s.")
                                  .arg(QLatin1String(name), location)
                                  .arg(kShareAnswerMs / 1000);
        return location;
    }
    if (!platform::isNetworkLocation(location)) {
        reached = true;
        return location;
    }
    QString local = looked;
    if (local.isEmpty()) {
        m_locationFailures << QStringLiteral("The %1 location %2 is on a share that is not mounted on this computer.")
                                  .arg(QLatin1String(name), location);
        return location;
    }
    reached = true;
    if (!endsInSeparator(local))
        local += QLatin1Char('/');
    return local;
}

void Environment_::makeFolder(const QString& folder, const char* name)
{
    // An unresolved share path would be made as a local folder of the same name.
    if (platform::isNetworkLocation(folder))
        return;
    if (!platform::makePrivateFolders(folder)) {
        m_locationFailures << QStringLiteral("The %1 location %2 cannot be created.").arg(QLatin1String(name), folder);
        return;
    }
    const QFileInfo info(folder);
    if (!info.isReadable() || !info.isWritable())
        m_locationFailures << QStringLiteral("The %1 location %2 cannot be used: this user may not read and write "
                                             "in it; no file can be kept there.")
                                  .arg(QLatin1String(name), folder);
}

void Environment_::checkReadFolder(const QString& folder, const char* name)
{
    // Share paths are checked by the network-folder synchronisation, which copies from them.
    if (platform::isNetworkLocation(folder))
        return;
    const QFileInfo info(folder);
    if (!info.isDir())
        m_locationFailures << QStringLiteral("The %1 location %2 is not a folder; no %1 file is read from it.")
                                  .arg(QLatin1String(name), folder);
    else if (!info.isReadable())
        m_locationFailures << QStringLiteral("The %1 location %2 cannot be read by this user; no %1 file is read "
                                             "from it.")
                                  .arg(QLatin1String(name), folder);
}

QString Environment_::expandFilePath(const QString& path) const
{
    const QString result = expandVariables(path, false);
    const QFileInfo info(result);
    platform::makePrivateFolders(info.absolutePath());
    return result;
}

QString Environment_::configurationFilePath() const
{
    return m_configurationLocation + QStringLiteral("configuration.ini");
}

QString Environment_::presetsFilePath() const
{
    return m_presetsLocation + QStringLiteral("presets.xml");
}

QString Environment_::settingsFilePath() const
{
    return m_settingsLocation + QStringLiteral("settings.ini");
}

QString Environment_::surveysFilePath() const
{
    return m_surveysLocation + QStringLiteral("surveys.xml");
}

QString Environment_::resolveNetworkPath(const QString& path) const
{
    if (!platform::isNetworkLocation(path))
        return path;
    // Linux reads a leading "//" as "/": kept as it is, a share path would name a local file.
    return m_shareResolver ? m_shareResolver->resolve(path) : QString();
}

QString Environment_::remoteFilePath(const QString& location, const char* fileName) const
{
    return location.isEmpty() ? QString() : resolveNetworkPath(location + QString::fromLatin1(fileName));
}

QString Environment_::remoteConfigurationFilePath() const
{
    return remoteFilePath(m_remoteConfigurationLocation, "configuration.ini");
}

QString Environment_::remotePresetsFilePath() const
{
    return remoteFilePath(m_remotePresetsLocation, "presets.xml");
}

QString Environment_::remoteSurveysFilePath() const
{
    return remoteFilePath(m_remoteSurveysLocation, "surveys.xml");
}

ushort Environment_::isRemoteSession() const
{
    return m_remoteSessionProbe && m_remoteSessionProbe->isRemote() ? 1 : 0;
}

void Environment_::onTimerTimeout()
{
    m_pollTimer->stop();
    const ushort state = isRemoteSession();
    if (state != m_desktopState) {
        if (state == 1)
            emit desktopRemote();
        else
            emit desktopLocal();
    }
    m_desktopState = state;
    // Where the answer cannot change there is nothing to poll for.
    if (m_remoteSessionProbe && m_remoteSessionProbe->canChange())
        m_pollTimer->start(kPollIntervalMs);
}

void Environment_::onSystemSignalsShutdown()
{
    emit shutdown();
}

ushort isRemoteSession()
{
    return Environment_::instance().isRemoteSession();
}

} // namespace core
