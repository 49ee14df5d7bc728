#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QTimer>

#include "core/Executor.h"

#include <memory>
#include <optional>

namespace sync {

class DataPush;

// Keeps the local copies of the configuration, presets and surveys files in step with a network
// folder (a newer remote file replaces the local one) and pushes the data file to the collection
// folder every sixth pass. A pass that changed something emits synchronized(). With a location, the
// copies of the three files, which reach the share, run on its executor and the pass ends when they
// are done.
// The push runs on a thread of its own, and emits synchronized() when it ends.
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
    bool isPushing() const { return m_push != nullptr; }

signals:
    void synchronized();
    // Rows that another computer of this user pushed were taken into the data file; the days they
    // belong to, in date order, need their figures made again.
    void rowsCollected(const QList<QDate>& days);

public slots:
    // One pass.
    void onTimerTimeout();

private slots:
    void onDataPushFinished();
    // A push that still waits for the collection folder is left to end on its own.
    void onAboutToQuit();

private:
    void startPush(const QString& remoteLocation, const QString& userId, bool pushTaken);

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
    DataPush* m_push = nullptr;
    bool m_pushAtNextPass = false;
    std::optional<core::Location> m_location;
    bool m_copying = false;
};

} // namespace sync
