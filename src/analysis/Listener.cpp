#include "analysis/Listener.h"

#include "analysis/Aggregates.h"
#include "analysis/event/ComputerUse.h"
#include "analysis/event/DeskUse.h"
#include "analysis/event/SettingChange.h"
#include "analysis/handler/ComputerUse.h"
#include "analysis/handler/DeskUse.h"
#include "analysis/handler/SettingChange.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <QVector>
#include <algorithm>

namespace analysis {

namespace {
const core::Log log("analysis.Listener");

// Groups the writes of a persist into as few commits as the GUI allows: a transaction must not
// stay open while the event loop runs, since whatever runs there may close the shared connection.
class Batch
{
public:
    explicit Batch(data::Database& database)
        : m_database(database)
    {
    }
    ~Batch() { end(); }

    void begin()
    {
        if (!m_open)
            m_open = m_database.transaction();
    }
    void end()
    {
        if (m_open && !m_database.commit())
            m_database.rollback();
        m_open = false;
    }

private:
    data::Database& m_database;
    bool m_open = false;
};

template <typename Handler>
std::shared_ptr<Handler> handlerOf(const std::map<int, std::shared_ptr<handler::Base>>& handlers, event::Type type)
{
    const auto found = handlers.find(static_cast<int>(type));
    return found == handlers.end() ? nullptr : std::dynamic_pointer_cast<Handler>(found->second);
}

// The rows a handler of the type has collected; none without such a handler.
template <typename Handler, typename Row>
QVector<Row> takeRows(const std::map<int, std::shared_ptr<handler::Base>>& handlers, event::Type type)
{
    QVector<Row> rows;
    if (const std::shared_ptr<Handler> handler = handlerOf<Handler>(handlers, type))
        handler->takeUsageData(rows);
    return rows;
}
} // namespace

Listener_& Listener_::instance()
{
    static Listener_ listener;
    return listener;
}

Listener_::Listener_(const QString& dataFilePath)
    : m_persistTimer(new QTimer(this))
    , m_dataFilePath(dataFilePath)
{
    m_persistTimer->setObjectName(QStringLiteral("persistTimer"));
    connect(m_persistTimer, SIGNAL(timeout()), this, SLOT(onPersistTimerTimeout()));
}

Listener_::~Listener_() = default;

void Listener_::setHandler(int type, std::shared_ptr<handler::Base> handler)
{
    m_handlers[type] = std::move(handler);
}

std::shared_ptr<handler::Base> Listener_::handler(int type) const
{
    const auto found = m_handlers.find(type);
    return found == m_handlers.end() ? nullptr : found->second;
}

void Listener_::setPersistInterval(int seconds)
{
    m_persistTimer->stop();
    m_persistTimer->start(std::clamp(seconds, kMinimumPersistSeconds, kMaximumPersistSeconds) * 1000);
}

int Listener_::persistInterval() const
{
    return m_persistTimer->interval() / 1000;
}

void Listener_::computerUse(int deskPosition)
{
    onEvent(std::make_shared<event::ComputerUse>(deskPosition));
}

void Listener_::deskUse(int eventType, int controller, int method, int position, int positionHeight)
{
    onEvent(std::make_shared<event::DeskUse>(eventType, controller, method, position, positionHeight));
}

void Listener_::settingChanged(int setting, const QString& oldValue, const QString& newValue)
{
    onEvent(std::make_shared<event::SettingChange>(setting, QVariant(oldValue), QVariant(newValue)));
}

void Listener_::settingChanged(int setting, int oldValue, int newValue)
{
    onEvent(std::make_shared<event::SettingChange>(setting, QVariant(oldValue), QVariant(newValue)));
}

void Listener_::onEvent(const EventPtr& event)
{
    if (!event)
        return;
    if (const std::shared_ptr<handler::Base> handler = this->handler(event->type()))
        handler->handle(event);
}

void Listener_::onPersistTimerTimeout()
{
    log.debug("Automatically persisting analysis usageData.");
    persist();
}

std::shared_ptr<data::Database> Listener_::openDataFile() const
{
    if (m_dataFilePath.isEmpty())
        return data::Database::openDataFile();
    auto database = std::make_shared<data::Database>(m_dataFilePath);
    database->open();
    return database;
}

void Listener_::persist()
{
    log.trace("Entering persist.");
    const std::shared_ptr<data::Database> database = openDataFile();
    {
        Batch batch(*database);
        batch.begin();
        persistUserInformation(*database);
        const QSet<QDate> insertedDates = persistRows(*database);

        QSet<QDate> lateDates;
        const QList<QDate> dates = datesToRecompute(*database, insertedDates, lateDates);
        log.debug("Persisting daily usage usageData.");
        for (const QDate& date : dates) {
            batch.begin();
            recompute(*database, date, lateDates.contains(date));
            batch.end();
            QCoreApplication::processEvents();
        }
    }
    database->close();
    log.trace("Leaving persist.");
}

void Listener_::persistUserInformation(data::Database& database) const
{
    log.debug("Persisting user information.");
    data::record::UserInformation user;
    database.selectUserInformation(user);
    data::record::UserInformationBuilder builder(&user);
    builder.setId(data::settings().UserId);
    if (user.Name.isEmpty())
        builder.setName(core::Environment_::instance().userHash());
    database.insertUserInformation(user);
}

QSet<QDate> Listener_::persistRows(data::Database& database)
{
    QSet<QDate> dates;

    log.debug("Persisting computer use usageData.");
    const auto computerUse =
        takeRows<handler::ComputerUse, data::record::ComputerUse>(m_handlers, event::Type::ComputerUse);
    for (const data::record::ComputerUse& row : computerUse) {
        database.insertComputerUse(row);
        dates.insert(row.DateStart.date());
    }

    log.debug("Persisting desk use usageData.");
    const auto deskUse = takeRows<handler::DeskUse, data::record::DeskUse>(m_handlers, event::Type::DeskUse);
    for (const data::record::DeskUse& row : deskUse) {
        database.insertDeskUse(row);
        dates.insert(row.Timestamp.date());
    }

    log.debug("Persisting setting change usageData.");
    const auto settingChanges =
        takeRows<handler::SettingChange, data::record::SettingChange>(m_handlers, event::Type::SettingChange);
    for (const data::record::SettingChange& row : settingChanges)
        database.insertSettingChange(row);
    return dates;
}

QList<QDate> Listener_::datesToRecompute(data::Database& database, const QSet<QDate>& insertedDates,
                                         QSet<QDate>& lateDates) const
{
    QList<QDate> dates;
    database.selectComputerUseDates(dates);
    // Rows collected before midnight and written after it belong to a day that already has its
    // figures; such a day is made again too.
    for (const QDate& date : insertedDates) {
        if (date.isValid() && !dates.contains(date))
            lateDates.insert(date);
    }
    for (const QDate& date : qAsConst(lateDates))
        dates.append(date);
    std::sort(dates.begin(), dates.end());
    return dates;
}

void Listener_::recompute(data::Database& database, const QDate& date, bool late) const
{
    QVector<data::record::ComputerUse> computerUse;
    database.selectComputerUse(date, computerUse);
    // Desk events alone do not make a day of use.
    if (late && computerUse.isEmpty())
        return;
    if (late)
        log.debug("Recomputing the daily usage of %1, which received rows after it ended.", date.toString(Qt::ISODate));
    QVector<data::record::DeskUse> deskUse;
    QVector<data::record::SettingChange> settingChanges;
    database.selectDeskUse(date, deskUse);
    database.selectSettingChanges(date, settingChanges);

    const data::record::daily::Usage usage = computeDailyUsage(date, computerUse, deskUse);
    database.insertDailyUsage(usage);
    database.insertDailyBreaks(computeDailyBreaks(date, usage, deskUse, settingChanges));
}

bool Listener_::hasSettingsChanges() const
{
    log.trace("Entering hasSettingsChanges.");
    const std::shared_ptr<data::Database> database = openDataFile();
    const bool result = database->hasSettingsChanges();
    database->close();
    log.trace("Leaving hasSettingsChanges.");
    return result;
}

} // namespace analysis
