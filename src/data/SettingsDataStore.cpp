#include "data/SettingsDataStore.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "data/UserId.h"
#include "platform/file/SafeFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>
#include <QVariant>
#include <algorithm>

namespace data {

namespace {
const core::Log log("data.SettingsDataStore");

const QString kUserIdKey = QStringLiteral("Settings/UserId");
// Another instance holds the lock only for one read and write of the file.
constexpr int kLockWaitMs = 2000;

// Calls the visitor once per stored field of the record, in file order, with the key, the
// field, its setter and the value used when the key is absent.
template <typename Visitor>
void visitKeys(Settings& s, Visitor&& v)
{
    v.number("Settings/DeskControllerId", s.DeskControllerId, &Settings::setDeskControllerId, 0);
    v.flag("Settings/ConnectedDesk", s.ConnectedDesk, &Settings::setConnectedDesk, false);
    v.flag("Settings/DeskHasDisplay", s.DeskHasDisplay, &Settings::setDeskHasDisplay, true);
    v.flag("Settings/DeskHasPresets", s.DeskHasPresets, &Settings::setDeskHasPresets, true);
    v.number("Settings/DeskAutoAdjust", s.DeskAutoAdjust, &Settings::setDeskAutoAdjust, 1);
    v.flag("Settings/DisplayDeskHeight", s.DisplayDeskHeight, &Settings::setDisplayDeskHeight, false);
    v.number("Settings/SittingDuration", s.SittingDuration, &Settings::setSittingDuration, 1);
    v.number("Settings/StandingDuration", s.StandingDuration, &Settings::setStandingDuration, 1);
    v.number("Settings/SittingPosition", s.SittingPosition, &Settings::setSittingPosition, 0);
    v.number("Settings/StandingPosition", s.StandingPosition, &Settings::setStandingPosition, 0);
    v.number("Settings/StartPosition", s.StartPosition, &Settings::setStartPosition, 0);
    v.number("Settings/SittingPositionDisplay", s.SittingPositionDisplay, &Settings::setSittingPositionDisplay, 0);
    v.number("Settings/StandingPositionDisplay", s.StandingPositionDisplay, &Settings::setStandingPositionDisplay, 0);
    v.number("Settings/DisplayUnit", s.DisplayUnit, &Settings::setDisplayUnit, 1);
    v.number("Settings/DisplayUnitDesk", s.DisplayUnitDesk, &Settings::setDisplayUnitDesk, 1);
    v.number("Settings/DeskBaseHeight", s.DeskBaseHeight, &Settings::setDeskBaseHeight, 0);
    v.number("Settings/TimerMode", s.TimerMode, &Settings::setTimerMode, 1);
    v.number("Settings/Postpones", s.Postpones, &Settings::setPostpones, 2);
    v.number("Settings/PostponeDuration", s.PostponeDuration, &Settings::setPostponeDuration, 1);
    v.flag("Settings/AlwaysIgnoreDeskError", s.AlwaysIgnoreDeskError, &Settings::setAlwaysIgnoreDeskError, false);
    v.number("Settings/UserWeight", s.UserWeight, &Settings::setUserWeight, 75);
    v.flag("Settings/HotkeyEnabled", s.HotkeyEnabled, &Settings::setHotkeyEnabled, false);
    v.text("Settings/Hotkey", s.Hotkey, &Settings::setHotkey);
    v.number("Settings/Language", s.Language, &Settings::setLanguage, 0);
    v.number("State/ConfigurationProgress", s.ConfigurationProgress, &Settings::setConfigurationProgress, 0);
    v.number("State/ConfigurationVersion", s.ConfigurationVersion, &Settings::setConfigurationVersion, 0);
    v.flag("State/ConfigurationConnectedDesk", s.ConfigurationConnectedDesk, &Settings::setConfigurationConnectedDesk,
           false);
    v.flag("State/DisplayStatusPanel", s.DisplayStatusPanel, &Settings::setDisplayStatusPanel, true);
    v.number("State/StatisticsDaysToDisplay", s.StatisticsDaysToDisplay, &Settings::setStatisticsDaysToDisplay, 0);
    v.number("State/StatisticsDataToDisplay", s.StatisticsDataToDisplay, &Settings::setStatisticsDataToDisplay, 0);
    v.flag("State/TakingHelpDisplay", s.TakingHelpDisplay, &Settings::setTakingHelpDisplay, true);
    v.number("State/WarningHelpDisplayCount", s.WarningHelpDisplayCount, &Settings::setWarningHelpDisplayCount, 3);
    v.flag("State/DeskAutoAdjustNoticeDisplay", s.DeskAutoAdjustNoticeDisplay,
           &Settings::setDeskAutoAdjustNoticeDisplay, true);
    v.number("State/ReminderLevel", s.ReminderLevel, &Settings::setReminderLevel, 1);
}

struct Loader
{
    const core::IniSettings& ini;
    Settings& settings;

    void number(const char* key, unsigned int&, void (Settings::*set)(unsigned int), unsigned int absent) const
    {
        const QString name = QLatin1String(key);
        (settings.*set)(ini.contains(name) ? core::iniText(ini, name).toUInt() : absent);
    }
    void flag(const char* key, bool&, void (Settings::*set)(bool), bool absent) const
    {
        const QString name = QLatin1String(key);
        (settings.*set)(ini.contains(name) ? QVariant(core::iniText(ini, name)).toBool() : absent);
    }
    void text(const char* key, QString&, void (Settings::*set)(const QString&)) const
    {
        (settings.*set)(core::iniText(ini, QLatin1String(key)));
    }
};

struct Saver
{
    core::IniSettings& ini;

    void number(const char* key, unsigned int& value, void (Settings::*)(unsigned int), unsigned int) const
    {
        ini.setValue(QLatin1String(key), value);
    }
    void flag(const char* key, bool& value, void (Settings::*)(bool), bool) const
    {
        ini.setValue(QLatin1String(key), value);
    }
    void text(const char* key, QString& value, void (Settings::*)(const QString&)) const
    {
        ini.setValue(QLatin1String(key), value);
    }
};

const QString kLegacyTimeGoalKey = QStringLiteral("Settings/PosturaTimeGoal");
const QString kLegacyPercentageGoalKey = QStringLiteral("Settings/StandPercentageGoal");

// A text that could not be read whole loses what could not be read when it is written again.
void reportUnreadable(const core::IniSettings& ini, const QString& path)
{
    if (ini.status() == QSettings::FormatError)
        log.error("The settings file %1 could not be read; what could not be read is dropped.", path);
}

// The name a damaged settings file is kept under: beside it, with the date and time.
QString asidePath(const QString& path)
{
    const QFileInfo file(path);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".damaged-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QLatin1Char('.') +
           file.suffix();
}
} // namespace

SettingsDataStore_& SettingsDataStore_::instance()
{
    const core::Environment_& environment = core::Environment_::instance();
    static SettingsDataStore_ store(environment.settingsFilePath(), environment.dataLocation());
    // Once, with the store: the location is fixed for the run.
    [[maybe_unused]] static const bool shared = (store.setShare(environment.settingsShare()), true);
    return store;
}

SettingsDataStore_::SettingsDataStore_(const QString& filePath, const QString& dataFolder, int loadExpiryMs,
                                       int saveDebounceMs)
    : StoreBase(loadExpiryMs, saveDebounceMs)
    , m_filePath(filePath)
    , m_dataFolder(dataFolder)
{
}

SettingsDataStore_::~SettingsDataStore_()
{
    // The process's last write: nothing tries it again.
    beginQuit();
    // Only what waits for its write: a record never loaded holds defaults, and one loaded a while
    // ago would undo changes made to the file since.
    if (!isSaved())
        scheduleSave(true);
}

Settings SettingsDataStore_::settings(bool force)
{
    const core::TraceScope scope(log, "settings");
    ensureLoaded(force);
    return m_settings;
}

void SettingsDataStore_::setSettings(const Settings& settings, bool immediate)
{
    const core::TraceScope scope(log, "setSettings");
    m_settings = settings;
    replaceContent(immediate);
}

core::FileCheck SettingsDataStore_::fileCheck() const
{
    return core::FileCheck(m_filePath, core::kTextFileLimit);
}

core::FileCheck SettingsDataStore_::writeCheck() const
{
    return core::FileCheck(m_filePath, core::kTextFileLimit, true);
}

bool SettingsDataStore_::isShareGone() const
{
    if (m_share.isEmpty())
        return false;
    QString mounted = core::Environment_::instance().resolveNetworkPath(m_share);
    if (mounted.isEmpty())
        return true;
    if (!mounted.endsWith(QLatin1Char('/')))
        mounted += QLatin1Char('/');
    return mounted + QFileInfo(m_filePath).fileName() != m_filePath;
}

bool SettingsDataStore_::reportShareGone() const
{
    const bool gone = isShareGone();
    if (gone) {
        m_writeFailure = QStringLiteral("the network folder %1 cannot be reached").arg(m_share);
        if (!m_reportedShareGone)
            log.error("The settings file %1 is neither read nor saved now: %2; changes to the settings wait in "
                      "memory until it can be reached again.",
                      m_filePath, m_writeFailure);
    }
    m_reportedShareGone = gone;
    return gone;
}

bool SettingsDataStore_::checkWritable() const
{
    // A share that went away leaves its mount point behind: a write would make a local folder
    // there, which the share hides once it is back.
    if (reportShareGone())
        return false;
    const core::FileCheck check = writeCheck();
    const bool writable = !check.isUnusable();
    if (!writable)
        m_writeFailure = check.reason();
    if (!writable && !m_reportedReadOnly) {
        log.error("The settings file %1 cannot be written: %2; changes to the settings are not saved.", m_filePath,
                  check.reason());
    }
    m_reportedReadOnly = !writable;
    return writable;
}

QString SettingsDataStore_::lockPath() const
{
    const QString target = QFileInfo(m_filePath).canonicalFilePath();
    return target.isEmpty() ? m_filePath : target;
}

void SettingsDataStore_::takeLock(platform::FileLock& lock)
{
    // Not waited for when the file cannot be written anyway.
    if (isShareGone() || writeCheck().isUnusable())
        return;
    // As the write does, a missing folder is made; this user's alone.
    platform::makePrivateFolders(lock.path());
    // A holder that kept it through a whole wait is stopped or hung: the quit's other writes do not
    // wait for it again.
    if (!lock.tryLock(m_lockMissedAtQuit ? 0 : kLockWaitMs) && m_quitting &&
        lock.failure() == platform::FileLock::Failure::Held)
        m_lockMissedAtQuit = true;
}

bool SettingsDataStore_::mayWrite(const platform::FileLock& lock) const
{
    if (!checkWritable())
        return false;
    if (lock.isLocked())
        return true;
    // As before there was a lock: where the file system gives none (it keeps none, or fails with an
    // I/O error), nothing can be held anyway.
    if (lock.failure() == platform::FileLock::Failure::NoLocks) {
        if (!m_reportedNoLocks)
            log.error("The settings file %1 is written without a lock: %2.", m_filePath, lock.error());
        m_reportedNoLocks = true;
        return true;
    }
    // A holder only reads and writes the file, in a moment; one that kept it through the whole
    // wait writes, if ever, after this write, so writing drops none of its keys, while not
    // writing would lose this process's last changes.
    if (m_quitting && lock.failure() == platform::FileLock::Failure::Held) {
        if (!m_reportedHeldAtQuit)
            log.error("The settings file %1 is written without its lock at the quit: %2.", m_filePath, lock.error());
        m_reportedHeldAtQuit = true;
        return true;
    }
    m_writeFailure = lock.error();
    log.error("The settings file %1 is not written now: %2.", m_filePath, lock.error());
    return false;
}

void SettingsDataStore_::saveFailed()
{
    keepUnsaved();
    emit notSaved();
}

core::FileCheck SettingsDataStore_::readFile(QByteArray& text) const
{
    core::FileCheck check = core::FileCheck::openForReading(m_filePath, core::kTextFileLimit);
    text.clear();
    if (check.isUsable())
        check.readAll(text);
    return check;
}

bool SettingsDataStore_::reportUnusable(const core::FileCheck& check)
{
    const bool unusable = check.isUnusable();
    if (unusable && !m_reportedUnusable)
        log.error(check.line("settings file", "the settings are neither read nor saved"));
    m_reportedUnusable = unusable;
    return unusable;
}

bool SettingsDataStore_::writeFile(core::IniContent& content, const QString& path) const
{
    QByteArray text;
    QString error;
    // As QSettings does, a missing folder is made; this user's alone.
    platform::makePrivateFolders(QFileInfo(path).absolutePath());
    if (content.text(text) && platform::replaceFile(path, text, error)) {
        m_writeFailure.clear();
        return true;
    }
    m_writeFailure = error;
    if (error.endsWith(QLatin1Char('.')))
        error.chop(1);
    if (error.isEmpty())
        log.error("The settings file %1 could not be written.", path);
    else
        log.error("The settings file %1 could not be written: %2.", path, error);
    return false;
}

void SettingsDataStore_::load()
{
    log.debug("Loading settings.");
    // Not parsed: the user's real settings must not be taken for a first run and overwritten. The
    // start-up check refuses to start on it.
    platform::FileLock lock(lockPath());
    takeLock(lock);
    QByteArray text;
    // Where the share was there is no file, or another one: the settings in memory stay.
    if (reportShareGone() || reportUnusable(readFile(text))) {
        // Only in memory, so that nothing else takes the history for that of a new user.
        if (!isUserId(m_settings.UserId))
            m_settings.UserId = recoverUserId(m_dataFolder);
        return;
    }
    // What the file holds now decides; the goals of a file read again are taken again.
    m_legacyGoalsTaken = false;
    // A file that may not be written is read as it is, and nothing is put in its place.
    const bool writable = mayWrite(lock);
    auto content = std::make_unique<core::IniContent>(text);
    const bool keptAside = writable && content->settings().status() == QSettings::FormatError;
    if (keptAside)
        content = setUnreadableFileAside(text, *content);
    core::IniSettings& ini = content->settings();

    QString userId = core::iniText(ini, kUserIdKey);
    const bool invalid = !userId.isEmpty() && !isUserId(userId);
    if (invalid) {
        log.error("The user id \"%1\" is not valid and is replaced.", userId);
        userId.clear();
    }
    if (userId.isEmpty()) {
        bool generated = false;
        // This process looked at the file when it first took the id; since then only the
        // id's write has failed.
        const bool held = isUserId(m_settings.UserId);
        userId = lostUserId(generated);
        if (writable) {
            ini.setValue(kUserIdKey, userId);
            // A file prepared without an id, with no history to take one from, is a first run's.
            // Kept only once the id is written: until then the file stays as it is.
            if (writeFile(*content) && !keptAside && (invalid || (!generated && !held)))
                keepCopyWithoutUserId(text);
        }
    }
    m_settings.UserId = userId;
    visitKeys(m_settings, Loader{ini, m_settings});
}

std::unique_ptr<core::IniContent> SettingsDataStore_::setUnreadableFileAside(const QByteArray& text,
                                                                             const core::IniContent& damaged) const
{
    // The damaged text is kept whole; what could be read of it goes into a clean file in its place.
    const QString aside = asidePath(m_filePath);
    QString error;
    if (platform::replaceFile(aside, text, error))
        log.error("The settings file %1 could not be read; it is kept as %2.", m_filePath, aside);
    else
        log.error("The settings file %1 could not be read, nor kept as %2.", m_filePath, aside);
    auto clean = std::make_unique<core::IniContent>(QByteArray());
    const core::IniSettings& readable = damaged.settings();
    for (const QString& key : readable.allKeys())
        clean->settings().setValue(key, readable.value(key));
    writeFile(*clean);
    return clean;
}

void SettingsDataStore_::keepCopyWithoutUserId(const QByteArray& text) const
{
    if (text.isEmpty())
        return;
    const QString aside = asidePath(m_filePath);
    QString error;
    if (platform::replaceFile(aside, text, error))
        log.error("The settings file %1 holds no valid user id; a copy is kept as %2.", m_filePath, aside);
    else
        log.error("The settings file %1 holds no valid user id, and no copy could be kept as %2.", m_filePath, aside);
}

QString SettingsDataStore_::lostUserId(bool& generated) const
{
    generated = false;
    // An id this process already holds stays, so a file that cannot be written does not scatter
    // the history over a new data file at every reload.
    if (isUserId(m_settings.UserId))
        return m_settings.UserId;
    // A lost or damaged settings file must not orphan the history in the data folder.
    const QString recovered = recoverUserId(m_dataFolder);
    if (!recovered.isEmpty())
        return recovered;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    log.debug("New user id generated. %1", id);
    generated = true;
    return id;
}

void SettingsDataStore_::save()
{
    log.debug("Saving settings.");
    // The file is read again and only the record's keys are replaced: the rest of it stays.
    platform::FileLock lock(lockPath());
    takeLock(lock);
    QByteArray text;
    if (!mayWrite(lock) || reportUnusable(readFile(text))) {
        saveFailed();
        return;
    }
    core::IniContent content(text);
    reportUnreadable(content.settings(), m_filePath);
    visitKeys(m_settings, Saver{content.settings()});
    if (m_dropLegacyGoals) {
        content.settings().remove(kLegacyTimeGoalKey);
        content.settings().remove(kLegacyPercentageGoalKey);
    }
    if (writeFile(content))
        m_dropLegacyGoals = false;
    else
        saveFailed();
}

QByteArray SettingsDataStore_::readBytes(const QString& key) const
{
    QByteArray text;
    if (isShareGone() || readFile(text).isUnusable())
        return QByteArray();
    return core::IniContent(text).settings().value(key).toByteArray();
}

void SettingsDataStore_::writeBytes(const QString& key, const QByteArray& bytes)
{
    platform::FileLock lock(lockPath());
    takeLock(lock);
    QByteArray text;
    if (!mayWrite(lock) || readFile(text).isUnusable()) {
        emit notSaved();
        return;
    }
    core::IniContent content(text);
    reportUnreadable(content.settings(), m_filePath);
    content.settings().setValue(key, bytes);
    if (!writeFile(content))
        emit notSaved();
}

QByteArray SettingsDataStore_::geometry(const QString& name) const
{
    return readBytes(QStringLiteral("%1/geometry").arg(name));
}

void SettingsDataStore_::setGeometry(const QString& name, const QByteArray& bytes)
{
    writeBytes(QStringLiteral("%1/geometry").arg(name), bytes);
}

QByteArray SettingsDataStore_::stateMachineState() const
{
    return readBytes(QStringLiteral("State/StateMachine"));
}

void SettingsDataStore_::setStateMachineState(const QByteArray& bytes)
{
    writeBytes(QStringLiteral("State/StateMachine"), bytes);
}

QByteArray SettingsDataStore_::surveysState() const
{
    return readBytes(QStringLiteral("State/Surveys"));
}

void SettingsDataStore_::setSurveysState(const QByteArray& bytes)
{
    writeBytes(QStringLiteral("State/Surveys"), bytes);
}

QByteArray SettingsDataStore_::takeLegacyGoals()
{
    QByteArray text;
    if (m_legacyGoalsTaken || readFile(text).isUnusable())
        return QByteArray();
    const core::IniContent content(text);
    const core::IniSettings& ini = content.settings();
    const unsigned int time = core::iniText(ini, kLegacyTimeGoalKey).toUInt();
    const unsigned int percentage = core::iniText(ini, kLegacyPercentageGoalKey).toUInt();
    m_legacyGoalsTaken = true;
    m_dropLegacyGoals = ini.contains(kLegacyTimeGoalKey) || ini.contains(kLegacyPercentageGoalKey);
    if (time == 0 || percentage == 0)
        return QByteArray();
    return QStringLiteral("%1,%2").arg(std::min(time - 1, 11U)).arg(std::min(percentage - 1, 17U)).toLatin1();
}

Settings settings(bool force)
{
    return SettingsDataStore_::instance().settings(force);
}

void setSettings(const Settings& settings, bool immediate)
{
    SettingsDataStore_::instance().setSettings(settings, immediate);
}

} // namespace data
