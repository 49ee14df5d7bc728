#pragma once

#include "analysis/event/Base.h"
#include "analysis/handler/Base.h"
#include "data/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>
#include <map>
#include <memory>

class QTimer;

namespace analysis {

namespace detail {
class PersistJob;
}

// Collects usage events in memory through one handler per event type, and persists them now
// and then into the user's data file with the daily figures they change. GUI thread only; each
// persist runs on a thread of its own, so a data folder on a share that does not answer holds up
// neither the coaching nor a quit, and the rows wait in memory until it answers.
class Listener_ : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinimumPersistSeconds = 60;
    static constexpr int kMaximumPersistSeconds = 360;
    // How long one statement of a persist waits for another program's lock; a persist stops at
    // the first statement that fails, so the GUI thread is held for a fraction of a second.
    static constexpr int kPersistBusyTimeoutMs = 200;
    // The same for the last persist before the program ends, which nothing follows: as long as
    // the start waits for the file, time enough for a backup tool or the other instance to let go,
    // and well within what the end of a session allows (systemd stops a session after 90 s).
    static constexpr int kQuitPersistBusyTimeoutMs = 10000;
    // How long the quit waits for its persist (and one still running) before it ends without it.
    static constexpr int kQuitPersistWaitMs = kQuitPersistBusyTimeoutMs + 5000;

    static Listener_& instance();

    // An empty path means the user's data file (data::Database::dataFilePath) at each persist.
    explicit Listener_(const QString& dataFilePath = QString());
    ~Listener_() override;

    void setHandler(int type, std::shared_ptr<handler::Base> handler);
    std::shared_ptr<handler::Base> handler(int type) const;
    // Restarts the repeating persist timer; the interval is kept within 60..360 s.
    void setPersistInterval(int seconds);
    // The same without the range, so the program's own tests see persists within seconds.
    void setPersistIntervalMs(int milliseconds);
    int persistInterval() const;

    // Each makes one event stamped now and handles it at once.
    void computerUse(int deskPosition);
    void deskUse(int eventType, int controller, int method, int position, int positionHeight);
    void settingChanged(int setting, const QString& oldValue, const QString& newValue);
    void settingChanged(int setting, int oldValue, int newValue);

    // Writes the collected rows and recomputes the daily figures of every day that needs it.
    // Rows that could not be committed are kept and written by the next persist.
    void persist();
    // The last persist before the program ends, waited for within kQuitPersistWaitMs: rows it
    // cannot write are lost, and said to be.
    void persistAtQuit();
    // A persist runs on its thread.
    bool isPersisting() const { return m_job != nullptr; }
    bool hasSettingsChanges() const;

signals:
    // Persisting has failed: at once, or for a held file once it has failed for one persist
    // interval; said once until a persist works again.
    void usageNotSaved(const QString& reason);

public slots:
    void onEvent(const analysis::EventPtr& event);
    void onPersistTimerTimeout();
    // Rows of these days came into the data file from elsewhere: their figures are made again now.
    void onRowsCollected(const QList<QDate>& days);

private slots:
    void onPersistJobFinished();

private:
    // What the handlers handed over and no commit has stored yet, and the late days whose
    // figures still wait to be made again.
    struct Unwritten
    {
        QVector<data::record::ComputerUse> computerUse;
        QVector<data::record::DeskUse> deskUse;
        QVector<data::record::SettingChange> settingChanges;
        QSet<QDate> lateDates;
    };

    // The file given at construction, or the user's data file.
    QString dataFilePath() const;
    // Null when the file cannot be opened; then failure says why, in words for the user.
    std::shared_ptr<data::Database> openDataFile(int busyTimeoutMs = data::Database::kBusyTimeoutMs,
                                                 QString* failure = nullptr) const;
    void takeRows();
    void runPersist(int busyTimeoutMs, bool last);
    void persistFailed(const QString& path, const QString& reason, bool last, bool held);
    // Waits for the running persist within the bound and takes its result; false when it has not
    // ended, and is left to end on its own.
    bool finishJob(int waitMs);

    std::map<int, std::shared_ptr<handler::Base>> m_handlers;
    Unwritten m_unwritten;
    detail::PersistJob* m_job = nullptr;
    bool m_jobLast = false;
    QDateTime m_jobStarted;
    bool m_failing = false;
    QDateTime m_failingSince;
    bool m_userTold = false;
    bool m_recording = false;
    QTimer* m_persistTimer;
    const QString m_dataFilePath;
};

} // namespace analysis
