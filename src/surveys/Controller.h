#pragma once

#include "core/Executor.h"
#include "surveys/Survey.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace surveys {

// Offers each questionnaire of "surveys.xml" when it is due, by emitting take(id), at the
// configured interval. What the user decided survives restarts through toByteArray and
// fromByteArray. The scheduler starts ticking only once the stored state has been restored, so
// that no survey is offered before the program knows it was already answered. GUI thread only.
class Controller_ : public QObject
{
    Q_OBJECT

public:
    static Controller_& instance();
    // An empty path means the environment's surveys file.
    explicit Controller_(const QString& filePath = QString(), QObject* parent = nullptr);
    ~Controller_() override;

    // Reads the file and merges it into the surveys already known. With a location, the reads
    // after the first run on its executor and merge once they answer.
    void load();
    void setLocation(core::Location location) { m_location = location; }
    void fromByteArray(const QByteArray& bytes);
    QByteArray toByteArray() const;

    // A copy of the record, "$user" in its address replaced by the user hash.
    Survey survey(const QString& id) const;
    void setNextReminderTime(const QString& id, const QDateTime& time);
    void setCompleted(const QString& id);
    const QMap<QString, Survey>& surveys() const { return m_surveys; }

    // True from an offer until it has been dealt with.
    bool isPrompting() const { return m_prompting; }
    void endPrompting() { m_prompting = false; }
    // Puts the offered survey off until the given time and ends the offer.
    void offerAgainAt(const QDateTime& time);

    bool isActive() const { return m_timer->isActive(); }
    int interval() const { return m_timer->interval(); }

signals:
    void take(const QString& id);

public slots:
    void onTimerTimeout();

private:
    void merge(const QMap<QString, Survey>& read);
    bool hasFutureSurvey() const;
    void startTimer();

    QTimer* m_timer;
    QMap<QString, Survey> m_surveys;
    bool m_prompting = false;
    bool m_restored = false;
    QString m_offered;
    QString m_filePath;
    std::optional<core::Location> m_location;
    bool m_everRead = false;
    // A read asked of the executor whose answer has not come: a later one would only queue behind it.
    bool m_reading = false;
};

// Start-up step: the scheduler with the file loaded (it ticks once the controller restored its state).
void initialize();

} // namespace surveys
