#pragma once

#include "core/FileCheck.h"
#include "core/IniText.h"
#include "data/Settings.h"
#include "data/StoreBase.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class QTimer;

namespace data {

namespace detail {
class SettingsFile;
struct SettingsAnswer;
} // namespace detail

// The per-user settings record and "settings.ini". The same file holds window geometries and
// the state blobs of other parts of the program; those are read and written key by key, never
// through the record, and every save leaves them in place.
//
// The file may lie on a share, whose server can stop answering: after the first load every read
// and write of it runs on the settings location's executor. The program goes on with what was read
// last, and changes wait in memory until the share answers. A write changes in the file only the
// keys the program changed, so what another program wrote there stays.
class SettingsDataStore_ : public StoreBase
{
    Q_OBJECT

public:
    // How long a write may wait for the file before the user is told that the share does not
    // answer, and how long the quit waits for the last writes.
    static constexpr int kNoAnswerMs = 15000;
    static constexpr int kQuitWriteWaitMs = 10000;

    static SettingsDataStore_& instance();

    // dataFolder is searched for the user's data file when the stored user id is lost.
    explicit SettingsDataStore_(const QString& filePath, const QString& dataFolder = QString(),
                                int loadExpiryMs = kLoadExpiryMs, int saveDebounceMs = kSaveDebounceMs);
    ~SettingsDataStore_() override;

    const QString& filePath() const { return m_filePath; }
    // Whether settings.ini can be read as it stands now; a missing file can (a first run). A look at
    // the file itself: for the start, which has just read it.
    core::FileCheck fileCheck() const;
    // Whether changes can be written to it; a missing file can be made. Off this thread, as the last
    // look there found it.
    core::FileCheck writeCheck() const;
    // The file's folder is where this share was mounted when the program started; from then on
    // the file is read and written only while the share is mounted there. Set before the first read.
    void setShare(const QString& share);
    const QString& share() const { return m_share; }
    // Whether the share was no longer mounted there at the last look.
    bool isShareGone() const { return m_shareGone; }
    // Whether a write has waited longer than kNoAnswerMs for the file: the share does not answer.
    bool isShareSilent() const { return m_shareSilent; }

    Settings settings(bool force);
    void setSettings(const Settings& settings, bool immediate);

    QByteArray geometry(const QString& name);
    void setGeometry(const QString& name, const QByteArray& bytes);
    QByteArray stateMachineState();
    void setStateMachineState(const QByteArray& bytes);
    QByteArray surveysState();
    void setSurveysState(const QByteArray& bytes);
    // The goal pair an older version stored ("hours,percent" as indexes), once per load. The keys are
    // removed by the next save of the record, so the goals converted from them are never lost
    // between two writes.
    QByteArray takeLegacyGoals();
    // The process is ending, and no later save tries again: a lock another process holds is waited
    // for once, and what is written after that goes without it.
    void beginQuit();
    // The quit: hands everything that waits to be written to the file's executor, without waiting.
    void handOverWrites();
    // After the quit's wait, whether its executor answered within it: when not, one line says what
    // could not be written. True when everything was written.
    bool reportUnwritten(bool answered);
    // Why the last write of the file failed, as the system says it (untranslated); empty when none
    // has failed since the last that worked.
    const QString& writeFailure() const { return m_writeFailure; }

signals:
    // A change could not be written to the file (the record stays in memory and is tried again).
    void notSaved();

protected:
    void load() override;
    void save() override;

private slots:
    void onSilenceTimeout();

private:
    // Hands the outbox to the executor, unless a write of it is already on its way.
    void postWrite();
    // The program changed the key: it goes into the next write.
    void noteChange(const QString& key);
    friend class detail::SettingsFile;
    void takeAnswerFromFile(const detail::SettingsAnswer& answer);
    QByteArray readBytes(const QString& key);
    void writeBytes(const QString& key, const QByteArray& bytes);

    const QString m_filePath;
    QString m_share;
    std::shared_ptr<detail::SettingsFile> m_file;
    Settings m_settings;
    // The byte-array keys as last read, with the changes made since.
    QHash<QString, QByteArray> m_bytes;
    QByteArray m_legacyGoals;
    bool m_hasLegacyGoals = false;
    bool m_legacyGoalsTaken = true;
    bool m_dropLegacyGoals = false;
    bool m_everLoaded = false;
    bool m_quitWaitMissed = false;
    bool m_reloadPosted = false;
    // Changes made since the start, and the number of the last change of each key: a read asked for
    // before a key's last change leaves that key as the program has it.
    quint64 m_changes = 0;
    QHash<QString, quint64> m_changed;
    // The record's keys changed since the last save handed them over.
    QSet<QString> m_unsent;
    // Writes handed to the executor and not answered yet.
    int m_writesOnTheirWay = 0;
    bool m_writeFailed = false;
    bool m_shareGone = false;
    bool m_shareSilent = false;
    std::unique_ptr<core::FileCheck> m_writeCheck;
    QString m_writeFailure;
    QTimer* m_silence;
};

Settings settings(bool force = false);
void setSettings(const Settings& settings, bool immediate = false);

} // namespace data
