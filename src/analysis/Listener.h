#pragma once

#include "analysis/event/Base.h"
#include "analysis/handler/Base.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <map>
#include <memory>

class QTimer;

namespace data {
class Database;
}

namespace analysis {

// Collects usage events in memory through one handler per event type, and persists them now
// and then into the user's data file with the daily figures they change. GUI thread only.
class Listener_ : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMinimumPersistSeconds = 60;
    static constexpr int kMaximumPersistSeconds = 360;

    static Listener_& instance();

    // An empty path means the user's data file (data::Database::dataFilePath) at each persist.
    explicit Listener_(const QString& dataFilePath = QString());
    ~Listener_() override;

    void setHandler(int type, std::shared_ptr<handler::Base> handler);
    std::shared_ptr<handler::Base> handler(int type) const;
    // Restarts the repeating persist timer; the interval is kept within 60..360 s.
    void setPersistInterval(int seconds);
    int persistInterval() const;

    // Each makes one event stamped now and handles it at once.
    void computerUse(int deskPosition);
    void deskUse(int eventType, int controller, int method, int position, int positionHeight);
    void settingChanged(int setting, const QString& oldValue, const QString& newValue);
    void settingChanged(int setting, int oldValue, int newValue);

    // Writes the collected rows and recomputes the daily figures of every day that needs it.
    void persist();
    bool hasSettingsChanges() const;

public slots:
    void onEvent(const analysis::EventPtr& event);
    void onPersistTimerTimeout();

private:
    std::shared_ptr<data::Database> openDataFile() const;
    void persistUserInformation(data::Database& database) const;
    // The dates whose rows were just inserted.
    QSet<QDate> persistRows(data::Database& database);
    // The days without figures and today, with the late days among the inserted ones (which
    // already have figures but just received rows), in date order.
    QList<QDate> datesToRecompute(data::Database& database, const QSet<QDate>& insertedDates,
                                  QSet<QDate>& lateDates) const;
    void recompute(data::Database& database, const QDate& date, bool late) const;

    std::map<int, std::shared_ptr<handler::Base>> m_handlers;
    QTimer* m_persistTimer;
    const QString m_dataFilePath;
};

} // namespace analysis
