#pragma once

#include "sync/CollectedRows.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QTimer>

#include "core/Executor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace data {
class Database;
}

namespace sync {

// Keeps the local copies of the configuration, presets and surveys files in step with a network
// folder (a newer remote file replaces the local one) and pushes the data file to the collection
// folder every sixth pass. A pass that changed something emits synchronized(). With a location, the
// copies of the three files, which reach the share, run on its executor and the pass ends when they
// are done. The push runs on the collection folder's and the data file's executors, and emits
// synchronized() when it has put the data file in place.
class Controller_ : public QObject
{
    Q_OBJECT

public:
    // Passes between two data-file copies; the first pass at start-up counts.
    static constexpr int kPassesPerDataCopy = 6;

    static Controller_& instance();
    explicit Controller_(QObject* parent = nullptr);
    ~Controller_() override;

    // Without one the copies run at once, on the caller's thread.
    void setLocation(core::Location location) { m_location = location; }

    // One pass at once when anything is to be synchronised; otherwise no pass ever runs.
    void initialize();
    bool isActive() const { return m_timer->isActive(); }
    int interval() const { return m_timer->interval(); }
    int passCount() const { return m_passCount; }
    bool isPushing() const { return m_pushing; }

    // Makes the figures of the days a push took rows in for again, in the push's transaction, on
    // the data file's executor: no day's figures are ever older than its rows, and the data file
    // goes out in the same pass. Without one, rowsCollected() asks for them, and the file goes out
    // at the next pass.
    void setFiguresRemaker(std::function<bool(data::Database&, const QList<QDate>&)> remaker);

signals:
    void synchronized();
    // Rows that another computer of this user pushed were taken into the data file; the days they
    // belong to, in date order, need their figures made again.
    void rowsCollected(const QList<QDate>& days);
    // A collected file that cannot be taken in, and is therefore not replaced: said once, in words
    // for the user, until a push succeeds again.
    void collectedFileRefused(const QString& message);

public slots:
    // One pass.
    void onTimerTimeout();

private slots:
    // A push that still waits for the collection folder or the data file is left to end on its own.
    void onAboutToQuit();

private:
    void startPush(const QString& remoteLocation, const QString& userId, bool pushTaken);
    // The push's steps, each the answer to the one before.
    void mergeCollected(const QString& target, const QString& copy, bool pushTaken);
    void putSnapshot(const QString& target, const QString& snapshot);
    void endPush(const QString& error, Refusal refusal = Refusal::None);
    // The user's words for a refused collected file, with what to do.
    QString refusalMessage(Refusal refusal) const;

    // Off the GUI thread: they use nothing of the controller's.
    static bool synchronizeConfigurationFile();
    static bool synchronizePresetsFile();
    static bool synchronizeSurveysFile();
    bool synchronizeDataFile();
    void runPass(bool offThread);
    // The rest of a pass, once the three files are done.
    void finishPass(bool changed, bool offThread);
    void endPass(bool changed);

    QTimer* m_timer;
    int m_passCount = 0;
    // Set by the program's own tests, which watch passes within seconds; 0 in use.
    int m_testIntervalMs = 0;
    bool m_pushing = false;
    // The collection folder of the push on its way, as configured.
    QString m_pushLocation;
    bool m_pushAtNextPass = false;
    std::function<bool(data::Database&, const QList<QDate>&)> m_figuresRemaker;
    // Set at the quit: a push that takes rows in stops before its next step.
    std::shared_ptr<std::atomic<bool>> m_quitting = std::make_shared<std::atomic<bool>>(false);
    // The refusal the user has been told of since the last push that succeeded.
    Refusal m_toldRefusal = Refusal::None;
    std::optional<core::Location> m_location;
    bool m_copying = false;
};

} // namespace sync
