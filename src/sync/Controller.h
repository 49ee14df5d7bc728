#pragma once

#include <QObject>
#include <QTimer>

namespace sync {

// Keeps the local copies of the configuration, presets and surveys files in step with a network
// folder (a newer remote file replaces the local one) and pushes the data file to the collection
// folder every sixth pass. A pass that changed something emits synchronized(). GUI thread only.
class Controller_ : public QObject
{
    Q_OBJECT

public:
    // Passes between two data-file copies; the first pass at start-up counts.
    static constexpr int kPassesPerDataCopy = 6;

    static Controller_& instance();
    explicit Controller_(QObject* parent = nullptr);

    // One pass at once when anything is to be synchronised; otherwise no pass ever runs.
    void initialize();
    bool isActive() const { return m_timer->isActive(); }
    int interval() const { return m_timer->interval(); }
    int passCount() const { return m_passCount; }

signals:
    void synchronized();

public slots:
    // One pass.
    void onTimerTimeout();

private:
    bool synchronizeConfigurationFile();
    bool synchronizePresetsFile();
    bool synchronizeSurveysFile();
    bool synchronizeDataFile();

    QTimer* m_timer;
    int m_passCount = 0;
};

} // namespace sync
