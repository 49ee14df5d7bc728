#pragma once

#include "core/FileCheck.h"
#include "core/IniText.h"
#include "data/Settings.h"
#include "data/StoreBase.h"
#include "platform/lock/FileLock.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace data {

// The per-user settings record and "settings.ini". The same file holds window geometries and
// the state blobs of other parts of the program; those are read and written key by key, never
// through the record, and every save leaves them in place.
class SettingsDataStore_ : public StoreBase
{
    Q_OBJECT

public:
    static SettingsDataStore_& instance();

    // dataFolder is searched for the user's data file when the stored user id is lost.
    explicit SettingsDataStore_(const QString& filePath, const QString& dataFolder = QString(),
                                int loadExpiryMs = kLoadExpiryMs, int saveDebounceMs = kSaveDebounceMs);
    ~SettingsDataStore_() override;

    const QString& filePath() const { return m_filePath; }
    // Whether settings.ini can be read as it stands now; a missing file can (a first run).
    core::FileCheck fileCheck() const;
    // Whether changes can be written to it; a missing file can be made.
    core::FileCheck writeCheck() const;
    // The file's folder is where this share was mounted when the program started; from then on
    // the file is read and written only while the share is mounted there.
    void setShare(const QString& share) { m_share = share; }
    const QString& share() const { return m_share; }
    // Whether the share is no longer mounted there: what lies at the path now is a local folder.
    bool isShareGone() const;

    Settings settings(bool force);
    void setSettings(const Settings& settings, bool immediate);

    QByteArray geometry(const QString& name) const;
    void setGeometry(const QString& name, const QByteArray& bytes);
    QByteArray stateMachineState() const;
    void setStateMachineState(const QByteArray& bytes);
    QByteArray surveysState() const;
    void setSurveysState(const QByteArray& bytes);
    // The goal pair an older version stored ("hours,percent" as indexes), once per load. The keys are
    // removed by the next save of the record, so the goals converted from them are never lost
    // between two writes.
    QByteArray takeLegacyGoals();
    // The process is ending, and no later save tries again: a lock another process holds is waited
    // for once, and what is written after that goes without it.
    void beginQuit() { m_quitting = true; }
    // Why the last write of the file failed, as the system says it (untranslated); empty when none
    // has failed since the last that worked.
    const QString& writeFailure() const { return m_writeFailure; }

signals:
    // A change could not be written to the file (the record stays in memory and is tried again).
    void notSaved();

protected:
    void load() override;
    void save() override;

private:
    // settings.ini as it is now, read from the very file that was checked; a missing file reads as
    // empty.
    core::FileCheck readFile(QByteArray& text) const;
    // Whether the file cannot be used; the first time, one line says so.
    bool reportUnusable(const core::FileCheck& check);
    // Puts the content in place of the file, without ever opening what is there; false, and one
    // line says so, when it cannot.
    bool writeFile(core::IniContent& content) const { return writeFile(content, m_filePath); }
    bool writeFile(core::IniContent& content, const QString& path) const;
    // A text QSettings cannot parse is kept aside and replaced by what could be read of it, which
    // is returned.
    std::unique_ptr<core::IniContent> setUnreadableFileAside(const QByteArray& text,
                                                             const core::IniContent& damaged) const;
    void keepCopyWithoutUserId(const QByteArray& text) const;
    // The id to use when the file holds none: the one in use, one recovered from the data
    // folder, or a new one (generated true).
    QString lostUserId(bool& generated) const;
    // Whether changes can be written now; the first time they cannot, one line says so.
    bool checkWritable() const;
    // Whether the share is gone; the first time, one line says so.
    bool reportShareGone() const;
    // Whether the file may be written now: it can be, and this process holds its lock, so that
    // no other instance writes between its read and its write.
    bool mayWrite(const platform::FileLock& lock) const;
    // Taken before the file is read for a change, and held until the change is written.
    void takeLock(platform::FileLock& lock);
    // For save(): the record waits in memory, and the rest of the program hears of it.
    void saveFailed();
    // The file the path leads to, which is the one both instances write: its folder is locked.
    QString lockPath() const;
    QByteArray readBytes(const QString& key) const;
    void writeBytes(const QString& key, const QByteArray& bytes);

    const QString m_filePath;
    const QString m_dataFolder;
    QString m_share;
    Settings m_settings;
    bool m_legacyGoalsTaken = false;
    bool m_dropLegacyGoals = false;
    bool m_reportedUnusable = false;
    mutable bool m_reportedReadOnly = false;
    mutable bool m_reportedShareGone = false;
    mutable bool m_reportedNoLocks = false;
    mutable bool m_reportedHeldAtQuit = false;
    bool m_quitting = false;
    bool m_lockMissedAtQuit = false;
    mutable QString m_writeFailure;
};

Settings settings(bool force = false);
void setSettings(const Settings& settings, bool immediate = false);

} // namespace data
