#include "data/SettingsDataStore.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "data/UserId.h"
#include "platform/file/SafeFile.h"
#include "platform/lock/FileLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <atomic>

namespace data {

namespace {
const core::Log log("data.SettingsDataStore");

const QString kUserIdKey = QStringLiteral("Settings/UserId");
// Another instance holds the lock only for one read and write of the file. Waited for on the
// settings location's executor, never on the GUI thread.
constexpr int kLockWaitMs = 2000;
const QString kStateMachineKey = QStringLiteral("State/StateMachine");
const QString kSurveysKey = QStringLiteral("State/Surveys");

// The keys read and written one by one, beside the record.
bool isByteKey(const QString& key)
{
    return key.endsWith(QLatin1String("/geometry")) || key == kStateMachineKey || key == kSurveysKey;
}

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
    v.flag("State/NotificationAreaNoticeDisplay", s.NotificationAreaNoticeDisplay,
           &Settings::setNotificationAreaNoticeDisplay, true);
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

// The record's stored fields by key, as they are written.
struct Collector
{
    QHash<QString, QVariant>& values;

    void number(const char* key, unsigned int& value, void (Settings::*)(unsigned int), unsigned int) const
    {
        values.insert(QLatin1String(key), value);
    }
    void flag(const char* key, bool& value, void (Settings::*)(bool), bool) const
    {
        values.insert(QLatin1String(key), value);
    }
    void text(const char* key, QString& value, void (Settings::*)(const QString&)) const
    {
        values.insert(QLatin1String(key), value);
    }
};

// Puts the given fields' values into the record, as they were collected from one.
struct Applier
{
    const QHash<QString, QVariant>& values;

    void number(const char* key, unsigned int& value, void (Settings::*)(unsigned int), unsigned int) const
    {
        const auto found = values.constFind(QLatin1String(key));
        if (found != values.cend())
            value = found->toUInt();
    }
    void flag(const char* key, bool& value, void (Settings::*)(bool), bool) const
    {
        const auto found = values.constFind(QLatin1String(key));
        if (found != values.cend())
            value = found->toBool();
    }
    void text(const char* key, QString& value, void (Settings::*)(const QString&)) const
    {
        const auto found = values.constFind(QLatin1String(key));
        if (found != values.cend())
            value = found->toString();
    }
};

QHash<QString, QVariant> recordValues(Settings settings)
{
    QHash<QString, QVariant> values;
    visitKeys(settings, Collector{values});
    return values;
}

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

namespace detail {

// What a read or a write of the file found, handed back to the GUI thread.
struct SettingsAnswer
{
    enum class Kind
    {
        Read,
        Write
    };
    Kind kind = Kind::Read;
    // Read: the number of the last change made in memory when it was asked for.
    quint64 changes = 0;
    // Read: the file was read. Write: everything that was handed over was written.
    bool done = false;
    // Write: another instance held the lock all the wait; soon it will not.
    bool retry = false;
    bool droppedLegacyGoals = false;
    Settings settings;
    QHash<QString, QByteArray> bytes;
    QByteArray legacyGoals;
    bool hasLegacyGoals = false;
    bool shareGone = false;
    std::shared_ptr<core::FileCheck> writeCheck;
    QString writeFailure;
};

// What waits to be written: the keys the program changed, each with its last value, and the
// record's values for the keys that the file lacks.
struct SettingsOutbox
{
    QHash<QString, QVariant> values;
    QHash<QString, QVariant> record;
    bool dropLegacyGoals = false;

    bool isEmpty() const { return values.isEmpty() && record.isEmpty() && !dropLegacyGoals; }
    bool hasRecord() const
    {
        return !record.isEmpty() ||
               std::any_of(values.keyBegin(), values.keyEnd(), [](const QString& key) { return !isByteKey(key); });
    }
};

// settings.ini itself. Used on the settings location's executor only (and by the first load,
// before the executor has any of its work): every call may wait as long as the file's share does.
class SettingsFile
{
public:
    SettingsFile(const QString& filePath, const QString& dataFolder)
        : m_filePath(filePath)
        , m_dataFolder(dataFolder)
    {
    }

    void setShare(const QString& share) { m_share = share; }
    void beginQuit() { m_quitting = true; }

    SettingsAnswer read(const Settings& held);
    SettingsAnswer write();

    // The outbox and whether a write that will take it is already asked for.
    QMutex mutex;
    SettingsOutbox outbox;
    bool writePosted = false;

private:
    bool isShareGone() const;
    core::FileCheck writeCheck() const { return core::FileCheck(m_filePath, core::kTextFileLimit, true); }
    core::FileCheck readFile(QByteArray& text) const;
    bool reportUnusable(const core::FileCheck& check);
    bool writeFile(core::IniContent& content) { return writeFile(content, m_filePath); }
    bool writeFile(core::IniContent& content, const QString& path);
    std::unique_ptr<core::IniContent> setUnreadableFileAside(const QByteArray& text, const core::IniContent& damaged);
    void keepCopyWithoutUserId(const QByteArray& text) const;
    QString lostUserId(const Settings& held, bool& generated) const;
    bool checkWritable();
    bool reportShareGone();
    bool mayWrite(const platform::FileLock& lock);
    void takeLock(platform::FileLock& lock);
    QString lockPath() const;
    void fillState(SettingsAnswer& answer);

    const QString m_filePath;
    const QString m_dataFolder;
    QString m_share;
    std::atomic<bool> m_quitting{false};
    bool m_reportedUnusable = false;
    bool m_reportedReadOnly = false;
    bool m_reportedShareGone = false;
    bool m_reportedNoLocks = false;
    bool m_reportedHeldAtQuit = false;
    bool m_lockMissedAtQuit = false;
    bool m_shareGone = false;
    QString m_writeFailure;
};

bool SettingsFile::isShareGone() const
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

bool SettingsFile::reportShareGone()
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
    m_shareGone = gone;
    return gone;
}

bool SettingsFile::checkWritable()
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

QString SettingsFile::lockPath() const
{
    const QString target = QFileInfo(m_filePath).canonicalFilePath();
    return target.isEmpty() ? m_filePath : target;
}

void SettingsFile::takeLock(platform::FileLock& lock)
{
    // Not waited for when the file cannot be written anyway.
    if (isShareGone() || writeCheck().isUnusable())
        return;
    // A holder that kept it through a whole wait is stopped or hung: the quit's other writes do not
    // wait for it again.
    if (!lock.tryLock(m_lockMissedAtQuit ? 0 : kLockWaitMs) && m_quitting &&
        lock.failure() == platform::FileLock::Failure::Held)
        m_lockMissedAtQuit = true;
}

bool SettingsFile::mayWrite(const platform::FileLock& lock)
{
    if (!checkWritable())
        return false;
    if (lock.isLocked())
        return true;
    // Where there is no place for locks of this user's own, the executor still keeps this process's
    // writes apart, and each write replaces the file whole.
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

core::FileCheck SettingsFile::readFile(QByteArray& text) const
{
    core::FileCheck check = core::FileCheck::openForReading(m_filePath, core::kTextFileLimit);
    text.clear();
    if (check.isUsable())
        check.readAll(text);
    return check;
}

bool SettingsFile::reportUnusable(const core::FileCheck& check)
{
    const bool unusable = check.isUnusable();
    if (unusable && !m_reportedUnusable)
        log.error(check.line("settings file", "the settings are neither read nor saved"));
    m_reportedUnusable = unusable;
    return unusable;
}

bool SettingsFile::writeFile(core::IniContent& content, const QString& path)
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

void SettingsFile::fillState(SettingsAnswer& answer)
{
    answer.shareGone = m_shareGone;
    answer.writeCheck = std::make_shared<core::FileCheck>(writeCheck());
    answer.writeFailure = m_writeFailure;
}

SettingsAnswer SettingsFile::read(const Settings& held)
{
    log.debug("Loading settings.");
    SettingsAnswer answer;
    answer.kind = SettingsAnswer::Kind::Read;
    answer.settings = held;
    Settings& settings = answer.settings;
    // Not parsed: the user's real settings must not be taken for a first run and overwritten. The
    // start-up check refuses to start on it.
    platform::FileLock lock(lockPath());
    takeLock(lock);
    QByteArray text;
    // Where the share was there is no file, or another one: the settings in memory stay.
    const bool gone = reportShareGone();
    if (gone || reportUnusable(readFile(text))) {
        // Only in memory, so that nothing else takes the history for that of a new user.
        if (!isUserId(settings.UserId))
            settings.UserId = recoverUserId(m_dataFolder);
        fillState(answer);
        return answer;
    }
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
        const bool heldId = isUserId(held.UserId);
        userId = lostUserId(held, generated);
        if (writable) {
            ini.setValue(kUserIdKey, userId);
            // A file prepared without an id, with no history to take one from, is a first run's.
            // Kept only once the id is written: until then the file stays as it is.
            if (writeFile(*content) && !keptAside && (invalid || (!generated && !heldId)))
                keepCopyWithoutUserId(text);
        }
    }
    settings.UserId = userId;
    visitKeys(settings, Loader{ini, settings});
    for (const QString& key : ini.allKeys()) {
        if (isByteKey(key))
            answer.bytes.insert(key, ini.value(key).toByteArray());
    }
    const unsigned int time = core::iniText(ini, kLegacyTimeGoalKey).toUInt();
    const unsigned int percentage = core::iniText(ini, kLegacyPercentageGoalKey).toUInt();
    answer.hasLegacyGoals = ini.contains(kLegacyTimeGoalKey) || ini.contains(kLegacyPercentageGoalKey);
    if (time != 0 && percentage != 0)
        answer.legacyGoals =
            QStringLiteral("%1,%2").arg(std::min(time - 1, 11U)).arg(std::min(percentage - 1, 17U)).toLatin1();
    answer.done = true;
    fillState(answer);
    return answer;
}

std::unique_ptr<core::IniContent> SettingsFile::setUnreadableFileAside(const QByteArray& text,
                                                                       const core::IniContent& damaged)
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

void SettingsFile::keepCopyWithoutUserId(const QByteArray& text) const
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

QString SettingsFile::lostUserId(const Settings& held, bool& generated) const
{
    generated = false;
    // An id this process already holds stays, so a file that cannot be written does not scatter
    // the history over a new data file at every reload.
    if (isUserId(held.UserId))
        return held.UserId;
    // A lost or damaged settings file must not orphan the history in the data folder.
    const QString recovered = recoverUserId(m_dataFolder);
    if (!recovered.isEmpty())
        return recovered;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    log.debug("New user id generated. %1", id);
    generated = true;
    return id;
}

SettingsAnswer SettingsFile::write()
{
    SettingsOutbox out;
    {
        const QMutexLocker locker(&mutex);
        std::swap(out, outbox);
        writePosted = false;
    }
    SettingsAnswer answer;
    answer.kind = SettingsAnswer::Kind::Write;
    if (out.isEmpty()) {
        answer.done = true;
        return answer;
    }
    if (out.hasRecord())
        log.debug("Saving settings.");
    // The file is read again and only the keys the program changed are replaced: what another
    // program wrote meanwhile stays.
    platform::FileLock lock(lockPath());
    takeLock(lock);
    QByteArray text;
    bool written = false;
    if (mayWrite(lock) && !reportUnusable(readFile(text))) {
        core::IniContent content(text);
        reportUnreadable(content.settings(), m_filePath);
        core::IniSettings& ini = content.settings();
        for (auto it = out.record.cbegin(); it != out.record.cend(); ++it) {
            if (!ini.contains(it.key()))
                ini.setValue(it.key(), it.value());
        }
        for (auto it = out.values.cbegin(); it != out.values.cend(); ++it)
            ini.setValue(it.key(), it.value());
        if (out.dropLegacyGoals) {
            content.settings().remove(kLegacyTimeGoalKey);
            content.settings().remove(kLegacyPercentageGoalKey);
        }
        // A save that changes nothing leaves the file as it is.
        QByteArray unchanged;
        written = (content.text(unchanged) && unchanged == text) || writeFile(content);
    }
    answer.retry = !written && !m_quitting && lock.failure() == platform::FileLock::Failure::Held;
    if (written) {
        answer.done = true;
        answer.droppedLegacyGoals = out.dropLegacyGoals;
    } else {
        // Back in the outbox, behind anything newer handed over meanwhile.
        const QMutexLocker locker(&mutex);
        outbox.dropLegacyGoals = outbox.dropLegacyGoals || out.dropLegacyGoals;
        if (outbox.record.isEmpty())
            outbox.record = out.record;
        for (auto it = out.values.cbegin(); it != out.values.cend(); ++it) {
            if (!outbox.values.contains(it.key()))
                outbox.values.insert(it.key(), it.value());
        }
    }
    fillState(answer);
    return answer;
}

} // namespace detail

SettingsDataStore_& SettingsDataStore_::instance()
{
    const core::Environment_& environment = core::Environment_::instance();
    static SettingsDataStore_ store(environment.settingsFilePath(), environment.dataLocation());
    // Once, with the store: the location is fixed for the run.
    [[maybe_unused]] static const bool shared =
        (store.setShare(environment.settingsShare()), store.setLocation(core::Location::Settings), true);
    return store;
}

SettingsDataStore_::SettingsDataStore_(const QString& filePath, const QString& dataFolder, int loadExpiryMs,
                                       int saveDebounceMs)
    : StoreBase(loadExpiryMs, saveDebounceMs)
    , m_filePath(filePath)
    , m_file(std::make_shared<detail::SettingsFile>(filePath, dataFolder))
    , m_silence(new QTimer(this))
{
    m_silence->setSingleShot(true);
    m_silence->setInterval(kNoAnswerMs);
    connect(m_silence, SIGNAL(timeout()), this, SLOT(onSilenceTimeout()));
}

SettingsDataStore_::~SettingsDataStore_()
{
    // The process's last write: nothing tries it again. A quit that has already waited for a
    // share that does not answer does not wait again; answers that come later are dropped.
    handOverWrites();
    if (location())
        core::executor(*location()).waitForDone(m_quitWaitMissed ? 0 : kQuitWriteWaitMs);
}

void SettingsDataStore_::setShare(const QString& share)
{
    m_share = share;
    m_file->setShare(share);
}

void SettingsDataStore_::beginQuit()
{
    m_file->beginQuit();
}

Settings SettingsDataStore_::settings(bool force)
{
    const core::TraceScope trace(log, "settings");
    ensureLoaded(force);
    return m_settings;
}

void SettingsDataStore_::setSettings(const Settings& settings, bool immediate)
{
    const core::TraceScope trace(log, "setSettings");
    // Only what differs from the record held is a change of the program's: the rest of the file
    // stays as it is, whoever wrote it.
    const QHash<QString, QVariant> before = recordValues(m_settings);
    const QHash<QString, QVariant> after = recordValues(settings);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            noteChange(it.key());
    }
    m_settings = settings;
    replaceContent(immediate);
}

void SettingsDataStore_::noteChange(const QString& key)
{
    m_changed.insert(key, ++m_changes);
    if (!isByteKey(key))
        m_unsent.insert(key);
}

core::FileCheck SettingsDataStore_::fileCheck() const
{
    return core::FileCheck(m_filePath, core::kTextFileLimit);
}

core::FileCheck SettingsDataStore_::writeCheck() const
{
    if (location() && m_writeCheck)
        return *m_writeCheck;
    return core::FileCheck(m_filePath, core::kTextFileLimit, true);
}

void SettingsDataStore_::load()
{
    if (!m_everLoaded || !location()) {
        // The first read, at the start: nothing runs yet that the wait could hold up, and the rest
        // of the start needs the user id.
        m_everLoaded = true;
        detail::SettingsAnswer answer = m_file->read(m_settings);
        answer.changes = m_changes;
        takeAnswerFromFile(answer);
        return;
    }
    // What was read last serves until the file answers.
    if (m_reloadPosted)
        return;
    m_reloadPosted = true;
    const std::shared_ptr<detail::SettingsFile> file = m_file;
    const Settings held = m_settings;
    const quint64 changes = m_changes;
    core::runThenCallback(
        *location(), [file, held]() { return file->read(held); }, this,
        [this, changes](detail::SettingsAnswer answer) {
            answer.changes = changes;
            takeAnswerFromFile(answer);
        });
}

void SettingsDataStore_::save()
{
    {
        const QHash<QString, QVariant> values = recordValues(m_settings);
        const QMutexLocker locker(&m_file->mutex);
        for (const QString& key : qAsConst(m_unsent))
            m_file->outbox.values.insert(key, values.value(key));
        m_file->outbox.record = values;
        m_file->outbox.dropLegacyGoals = m_file->outbox.dropLegacyGoals || m_dropLegacyGoals;
    }
    m_unsent.clear();
    postWrite();
}

void SettingsDataStore_::postWrite()
{
    {
        const QMutexLocker locker(&m_file->mutex);
        if (m_file->writePosted || m_file->outbox.isEmpty())
            return;
        m_file->writePosted = true;
    }
    ++m_writesOnTheirWay;
    if (!m_silence->isActive())
        m_silence->start();
    if (!location()) {
        takeAnswerFromFile(m_file->write());
        return;
    }
    const std::shared_ptr<detail::SettingsFile> file = m_file;
    core::runThenCallback(
        *location(), [file]() { return file->write(); }, this,
        [this](const detail::SettingsAnswer& answer) { takeAnswerFromFile(answer); });
}

void SettingsDataStore_::takeAnswerFromFile(const detail::SettingsAnswer& answer)
{
    m_shareGone = answer.shareGone;
    m_writeFailure = answer.writeFailure;
    if (answer.writeCheck)
        m_writeCheck = std::make_unique<core::FileCheck>(*answer.writeCheck);
    if (answer.kind == detail::SettingsAnswer::Kind::Write) {
        --m_writesOnTheirWay;
        m_silence->stop();
        if (m_writesOnTheirWay > 0)
            m_silence->start();
        m_shareSilent = false;
        if (answer.done) {
            m_writeFailed = false;
            if (answer.droppedLegacyGoals)
                m_dropLegacyGoals = false;
            return;
        }
        m_writeFailed = true;
        // Within the save itself where the write ran at once, later where it ran off this thread.
        keepUnsaved();
        markUnsaved();
        emit notSaved();
        // Another instance lets go of the lock in a moment.
        if (answer.retry)
            QTimer::singleShot(kSaveDebounceMs, this, [this]() { postWrite(); });
        return;
    }
    m_reloadPosted = false;
    if (!answer.done) {
        if (!isUserId(m_settings.UserId))
            m_settings.UserId = answer.settings.UserId;
        return;
    }
    // The file as it was read, with the program's own changes that it cannot hold yet: those made
    // since the read was asked for, those not yet handed over, and those that wait for their write.
    QSet<QString> own = m_unsent;
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
        if (it.value() > answer.changes)
            own.insert(it.key());
    }
    {
        const QMutexLocker locker(&m_file->mutex);
        for (auto it = m_file->outbox.values.keyBegin(); it != m_file->outbox.values.keyEnd(); ++it)
            own.insert(*it);
    }
    QHash<QString, QVariant> kept;
    const QHash<QString, QVariant> held = recordValues(m_settings);
    QHash<QString, QByteArray> bytes = answer.bytes;
    for (const QString& key : qAsConst(own)) {
        if (!isByteKey(key))
            kept.insert(key, held.value(key));
        else if (m_bytes.contains(key))
            bytes.insert(key, m_bytes.value(key));
    }
    Settings read = answer.settings;
    visitKeys(read, Applier{kept});
    m_settings = read;
    m_bytes = bytes;
    // What the file holds now decides; the goals of a file read again are taken again, unless
    // their removal still waits for its write.
    if (!m_dropLegacyGoals) {
        m_legacyGoals = answer.legacyGoals;
        m_hasLegacyGoals = answer.hasLegacyGoals;
        m_legacyGoalsTaken = false;
    }
}

void SettingsDataStore_::onSilenceTimeout()
{
    if (m_writesOnTheirWay == 0 || m_shareSilent)
        return;
    m_shareSilent = true;
    m_writeFailure = QStringLiteral("the settings file does not answer");
    log.error("The settings file %1 does not answer; changes to the settings wait in memory until it does.",
              m_filePath);
    emit notSaved();
}

void SettingsDataStore_::handOverWrites()
{
    beginQuit();
    if (!isSaved())
        scheduleSave(true);
    else
        postWrite();
}

bool SettingsDataStore_::reportUnwritten(bool answered)
{
    // A write that failed outright has said so itself, and its keys wait again.
    if (answered) {
        const QMutexLocker locker(&m_file->mutex);
        return m_file->outbox.isEmpty();
    }
    m_quitWaitMissed = true;
    QStringList unwritten;
    {
        const QMutexLocker locker(&m_file->mutex);
        if (m_file->outbox.hasRecord())
            unwritten << QStringLiteral("the settings");
        for (const QString& key : m_file->outbox.values.keys()) {
            if (isByteKey(key))
                unwritten << key;
        }
    }
    if (unwritten.isEmpty())
        unwritten << QStringLiteral("the last changes");
    log.error("The settings file %1 does not answer at the quit; %2 could not be written.", m_filePath,
              unwritten.join(QStringLiteral(", ")));
    return false;
}

QByteArray SettingsDataStore_::readBytes(const QString& key)
{
    if (!m_everLoaded)
        ensureLoaded(false);
    return m_bytes.value(key);
}

void SettingsDataStore_::writeBytes(const QString& key, const QByteArray& bytes)
{
    if (!m_everLoaded)
        ensureLoaded(false);
    m_bytes.insert(key, bytes);
    noteChange(key);
    {
        const QMutexLocker locker(&m_file->mutex);
        m_file->outbox.values.insert(key, bytes);
    }
    postWrite();
}

QByteArray SettingsDataStore_::geometry(const QString& name)
{
    return readBytes(QStringLiteral("%1/geometry").arg(name));
}

void SettingsDataStore_::setGeometry(const QString& name, const QByteArray& bytes)
{
    writeBytes(QStringLiteral("%1/geometry").arg(name), bytes);
}

QByteArray SettingsDataStore_::stateMachineState()
{
    return readBytes(kStateMachineKey);
}

void SettingsDataStore_::setStateMachineState(const QByteArray& bytes)
{
    writeBytes(kStateMachineKey, bytes);
}

QByteArray SettingsDataStore_::surveysState()
{
    return readBytes(kSurveysKey);
}

void SettingsDataStore_::setSurveysState(const QByteArray& bytes)
{
    writeBytes(kSurveysKey, bytes);
}

QByteArray SettingsDataStore_::takeLegacyGoals()
{
    if (!m_everLoaded)
        ensureLoaded(false);
    if (m_legacyGoalsTaken)
        return QByteArray();
    m_legacyGoalsTaken = true;
    m_dropLegacyGoals = m_hasLegacyGoals;
    return m_legacyGoals;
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
