#pragma once

#include "analysis/event/Base.h"
#include "analysis/handler/Base.h"
#include "data/Database.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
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
// What a persist did.
struct PersistResult
{
    bool ok = false;   // the rows and their figures are committed
    QString reason;    // why not, in words for the user
    bool held = false; // by another program's lock
};
} // namespace detail

// Collects usage events in memory through one handler per event type, and persists them now
// and then into the user's data file with the daily figures they change. GUI thread only; each
// persist runs on the data location's executor, so a data folder on a share that does not answer
// holds up neither the coaching nor a quit, and the rows wait in memory until it answers.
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
    // A persist that has not ended after this waits for a folder that does not answer.
    static constexpr int kHeldPersistMs = 10000;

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
    // A persist runs on the data location's executor.
    bool isPersisting() const;
    bool hasSettingsChanges() const;
    // Makes again, on the data location's executor, the figures of the days whose rows are newer
    // than them (a run that ended between the two), so that a file left so is sound from the start.
    void healDailyFigures();

signals:
    // Persisting has failed: at once, for a folder that does not answer once a persist has waited
    // kHeldPersistMs for it, or for a file held by another program once it has failed for one
    // persist interval; said once until a persist works again.
    void usageNotSaved(const QString& reason);

public slots:
    void onEvent(const analysis::EventPtr& event);
    void onPersistTimerTimeout();
    // Rows came into the data file from elsewhere: the figures they change are made again now.
    void onRowsCollected(const QList<QDate>& days);

private slots:
    void onPersistJobFinished();
    void onPersistHeld();

private:
    // What the handlers handed over and no commit has stored yet.
    struct Unwritten
    {
        QVector<data::record::ComputerUse> computerUse;
        QVector<data::record::DeskUse> deskUse;
        QVector<data::record::SettingChange> settingChanges;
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
    QFuture<detail::PersistResult> m_job;
    bool m_persisting = false;
    QString m_jobPath;
    bool m_jobLast = false;
    bool m_failing = false;
    QDateTime m_failingSince;
    bool m_userTold = false;
    bool m_recording = false;
    QTimer* m_persistTimer;
    QTimer* m_heldTimer;
    QFutureWatcher<detail::PersistResult>* m_jobWatcher;
    const QString m_dataFilePath;
};

} // namespace analysis
