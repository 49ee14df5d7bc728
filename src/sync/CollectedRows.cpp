#include "sync/CollectedRows.h"

#include "core/Clock.h"
#include "data/Database.h"
#include "data/RowRules.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVector>

#include <limits>

namespace sync {

namespace {
// Rows one step takes into the data file at most, unless a single day holds more, and the days
// it looks at. A step holds the data file's write lock: it ends after the day that takes it past
// kStepMs, and the next waits kPauseMs, so that a writer that waits for the file (a persist
// waits a fifth of a second) gets it in between.
constexpr int kRowsPerStep = 20000;
constexpr int kDaysPerStep = 16;
constexpr qint64 kStepMs = 80;
constexpr unsigned long kPauseMs = 50;

struct RawColumn
{
    const char* name;
    bool time;
};

// The tables of raw rows; the first column is the time that puts a row on its day.
struct RawTable
{
    const char* name;
    const char* staged; // the temporary table of the collected file's sound rows
    QVector<RawColumn> columns;
};

const QVector<RawTable>& rawTables()
{
    static const QVector<RawTable> tables = {
        {"ComputerUse", "CollectedComputerUse", {{"DateStart", true}, {"DateStop", true}, {"DeskPosition", false}}},
        {"DeskUse",
         "CollectedDeskUse",
         {{"Timestamp", true},
          {"EventType", false},
          {"Controller", false},
          {"Method", false},
          {"Position", false},
          {"PositionHeight", false}}},
        {"SettingChanges",
         "CollectedSettingChanges",
         {{"Timestamp", true}, {"Setting", false}, {"OldValue", false}, {"NewValue", false}}},
    };
    return tables;
}

const RawTable& computerUse()
{
    return rawTables().at(0);
}
const RawTable& deskUse()
{
    return rawTables().at(1);
}
const RawTable& settingChanges()
{
    return rawTables().at(2);
}

QString columnList(const RawTable& table)
{
    QStringList names;
    for (const RawColumn& column : table.columns)
        names << QLatin1String(column.name);
    return names.join(QStringLiteral(", "));
}

// The columns as values that read the same whatever types their writer stored them with: a time
// as SQLite reads it, to the millisecond, in the form this program writes; a whole number as a
// number. Anything else stays as it is, for the row's check to refuse.
QString normalColumnList(const RawTable& table)
{
    QStringList values;
    for (const RawColumn& column : table.columns) {
        const QString name = QLatin1String(column.name);
        values << (column.time ? QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN "
                                                "coalesce(strftime('%Y-%m-%dT%H:%M:%f', %1), %1) ELSE %1 END")
                               : QStringLiteral("CASE WHEN typeof(%1) IN ('text', 'real') AND CAST(%1 AS INTEGER) = %1 "
                                                "THEN CAST(%1 AS INTEGER) ELSE %1 END"))
                      .arg(name);
    }
    return values.join(QStringLiteral(", "));
}

class Statements
{
public:
    Statements(QSqlDatabase db, QString& error)
        : m_db(std::move(db))
        , m_error(error)
    {
    }

    bool run(const QString& statement, const QVariantList& values = {}, int* affected = nullptr)
    {
        QSqlQuery query(m_db);
        if (!prepare(query, statement, values) || !exec(query))
            return false;
        if (affected)
            *affected = query.numRowsAffected();
        return true;
    }

    bool prepare(QSqlQuery& query, const QString& statement, const QVariantList& values = {})
    {
        query.setForwardOnly(true);
        if (!query.prepare(statement))
            return failed(query);
        for (const QVariant& value : values)
            query.addBindValue(value);
        return true;
    }

    bool exec(QSqlQuery& query) { return query.exec() || failed(query); }

    bool failed(const QSqlQuery& query) { return failed(query.lastError().text()); }

    bool failed(const QString& error)
    {
        m_error = error;
        return false;
    }

    QSqlDatabase& db() { return m_db; }

private:
    QSqlDatabase m_db;
    QString& m_error;
};

// Whether the program quits, looked at every few thousand rows.
bool stopped(const std::atomic<bool>* stop, qint64 row = 0)
{
    return stop && row % 4096 == 0 && stop->load();
}

bool isNumber(const QVariant& value, unsigned int& number)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return false;
    }
    bool ok = false;
    const qlonglong read = value.toLongLong(&ok);
    if (!ok || read < 0 || read > qlonglong(std::numeric_limits<unsigned int>::max()))
        return false;
    number = static_cast<unsigned int>(read);
    return true;
}

QDateTime timeOf(const QVariant& value)
{
    if (value.userType() != QMetaType::QString)
        return QDateTime();
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// Why the collected row, as read, cannot be one this program wrote, or null; values gets what
// goes into the staged table after the day.
const char* readRow(const RawTable& table, const QSqlQuery& query, const QDateTime& now, QVariantList& values)
{
    constexpr const char* kNoNumber = "a value is no number this program writes.";
    values.clear();
    if (&table == &settingChanges()) {
        data::record::SettingChange row;
        row.Timestamp = timeOf(query.value(0));
        if (!isNumber(query.value(1), row.Setting))
            return kNoNumber;
        if (const char* fault = data::settingChangeFault(row, now))
            return fault;
        // As the data file stores them: in their text form.
        values << row.Timestamp << row.Setting << query.value(2).toString() << query.value(3).toString();
        return nullptr;
    }
    if (&table == &deskUse()) {
        data::record::DeskUse row;
        row.Timestamp = timeOf(query.value(0));
        if (!isNumber(query.value(1), row.EventType) || !isNumber(query.value(2), row.Controller) ||
            !isNumber(query.value(3), row.Method) || !isNumber(query.value(4), row.Position) ||
            !isNumber(query.value(5), row.PositionHeight))
            return kNoNumber;
        if (const char* fault = data::deskUseFault(row, now))
            return fault;
        values << row.Timestamp << row.EventType << row.Controller << row.Method << row.Position << row.PositionHeight;
        return nullptr;
    }
    data::record::ComputerUse row;
    row.DateStart = timeOf(query.value(0));
    row.DateStop = timeOf(query.value(1));
    if (!isNumber(query.value(2), row.DeskPosition))
        return kNoNumber;
    if (const char* fault = data::computerUseFault(row, now))
        return fault;
    values << row.DateStart << row.DateStop << row.DeskPosition;
    return nullptr;
}

// Copies the collected file's sound rows of one table into its temporary table, in the form this
// program writes them, one at a time: the temporary tables live in SQLite's own temporary files,
// so memory holds no more than a row whatever the file's size.
bool stage(Statements& sql, const RawTable& table, const QDateTime& now, Collected& collected,
           const std::atomic<bool>* stop)
{
    QStringList columns;
    QStringList marks = {QStringLiteral("?")};
    for (const RawColumn& column : table.columns) {
        columns << QStringLiteral("%1 %2").arg(QLatin1String(column.name),
                                               QLatin1String(column.time ? "TEXT" : "INTEGER"));
        marks << QStringLiteral("?");
    }
    if (!sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(table.staged))) ||
        !sql.run(QStringLiteral("CREATE TEMP TABLE %1 (Day TEXT NOT NULL, %2)")
                     .arg(QLatin1String(table.staged), columns.join(QStringLiteral(", ")))))
        return false;
    QSqlQuery insert(sql.db());
    if (!sql.prepare(insert, QStringLiteral("INSERT INTO temp.%1 VALUES (%2)")
                                 .arg(QLatin1String(table.staged), marks.join(QStringLiteral(", ")))))
        return false;
    QSqlQuery read(sql.db());
    if (!sql.prepare(
            read,
            QStringLiteral("SELECT %1 FROM collected.%2").arg(normalColumnList(table), QLatin1String(table.name))) ||
        !sql.exec(read))
        return false;
    QVariantList values;
    for (qint64 row = 0; read.next(); ++row) {
        if (stopped(stop, row))
            return sql.failed(QStringLiteral("the program quits"));
        if (const char* fault = readRow(table, read, now, values)) {
            if (collected.refusedRows++ == 0)
                collected.firstRefused = QStringLiteral("%1: %2").arg(QLatin1String(table.name), QLatin1String(fault));
            continue;
        }
        insert.addBindValue(values.first().toDateTime().date().toString(Qt::ISODate));
        for (const QVariant& value : qAsConst(values))
            insert.addBindValue(value);
        if (!sql.exec(insert))
            return false;
    }
    if (read.lastError().isValid())
        return sql.failed(read);
    return sql.run(QStringLiteral("CREATE INDEX temp.%1Day ON %1 (Day)").arg(QLatin1String(table.staged)));
}

// Inserts the staged rows of the day that the data file lacks; affected gets how many.
bool takeDay(Statements& sql, const RawTable& table, const QDate& day, int& affected)
{
    const QString dayColumn = QLatin1String(table.columns.first().name);
    return sql.run(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM temp.%3 WHERE Day = ? EXCEPT SELECT %4 "
                                  "FROM main.%1 WHERE %5 >= ? AND %5 < ?")
                       .arg(QLatin1String(table.name), columnList(table), QLatin1String(table.staged),
                            normalColumnList(table), dayColumn),
                   {day.toString(Qt::ISODate), day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)},
                   &affected);
}

// Ends a step's transaction: with the figures of its days made, or rolled back.
bool commitStep(Statements& sql, data::Database& database, const FiguresRemaker& remaker, const QList<QDate>& days,
                QString& error)
{
    if (remaker && !days.isEmpty() && !remaker(database, days)) {
        error = QStringLiteral("the figures of the days taken in cannot be made");
        return false;
    }
    return sql.run(QStringLiteral("COMMIT"));
}

// The computer-use and desk-use rows, a few days at a time.
bool takeDays(Statements& sql, data::Database& database, const FiguresRemaker& remaker, Collected& collected,
              QString& error, const std::atomic<bool>* stop)
{
    if (!sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.CollectedDays")) ||
        !sql.run(QStringLiteral("CREATE TEMP TABLE CollectedDays (Day TEXT PRIMARY KEY, Rows INTEGER)")) ||
        !sql.run(QStringLiteral("INSERT INTO temp.CollectedDays SELECT Day, COUNT(*) FROM (SELECT Day FROM "
                                "temp.CollectedComputerUse UNION ALL SELECT Day FROM temp.CollectedDeskUse) "
                                "GROUP BY Day")))
        return false;
    // Before every day: a bound null would compare with nothing.
    QString last = QStringLiteral("");
    for (;;) {
        if (stopped(stop))
            return sql.failed(QStringLiteral("the program quits; the rest is taken in at the next push"));
        QList<QDate> stepDays;
        {
            QSqlQuery next(sql.db());
            if (!sql.prepare(next,
                             QStringLiteral("SELECT Day, Rows FROM temp.CollectedDays WHERE Day > ? ORDER BY Day "
                                            "LIMIT %1")
                                 .arg(kDaysPerStep),
                             {last}) ||
                !sql.exec(next))
                return false;
            int rows = 0;
            while (next.next() && (stepDays.isEmpty() || rows + next.value(1).toInt() <= kRowsPerStep)) {
                stepDays << QDate::fromString(next.value(0).toString(), Qt::ISODate);
                rows += next.value(1).toInt();
            }
        }
        if (stepDays.isEmpty())
            return true;
        if (!sql.run(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        auto rolledBack = qScopeGuard([&sql] { sql.run(QStringLiteral("ROLLBACK")); });
        QElapsedTimer held;
        held.start();
        QList<QDate> taken;
        for (const QDate& day : qAsConst(stepDays)) {
            // The days left go in the next step.
            if (held.elapsed() > kStepMs)
                break;
            int inComputerUse = 0;
            int inDeskUse = 0;
            if (!takeDay(sql, computerUse(), day, inComputerUse) || !takeDay(sql, deskUse(), day, inDeskUse))
                return false;
            if (inComputerUse + inDeskUse > 0)
                taken << day;
            last = day.toString(Qt::ISODate);
            collected.rows += inComputerUse + inDeskUse;
        }
        if (!commitStep(sql, database, remaker, taken, error))
            return false;
        rolledBack.dismiss();
        for (const QDate& day : qAsConst(taken))
            collected.days.insert(day);
        QThread::msleep(kPauseMs);
    }
}

// The setting changes, in one step: the latest change of a setting is read as its last row, so the
// table goes back in time order, and a change counts on its own day and every later one.
bool takeSettingChanges(Statements& sql, data::Database& database, const FiguresRemaker& remaker, Collected& collected,
                        QString& error)
{
    const RawTable& table = settingChanges();
    if (!sql.run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    auto rolledBack = qScopeGuard([&sql] {
        sql.run(QStringLiteral("ROLLBACK"));
        sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.TakenSettingChanges"));
    });
    int taken = 0;
    if (!sql.run(QStringLiteral("CREATE TEMP TABLE TakenSettingChanges AS SELECT %1 FROM temp.%2 EXCEPT SELECT %3 "
                                "FROM main.%4")
                     .arg(columnList(table), QLatin1String(table.staged), normalColumnList(table),
                          QLatin1String(table.name))) ||
        !sql.run(QStringLiteral("INSERT INTO main.SettingChanges (%1) SELECT %1 FROM temp.TakenSettingChanges")
                     .arg(columnList(table)),
                 {}, &taken))
        return false;
    QList<QDate> days;
    if (taken > 0) {
        for (const char* statement :
             {"CREATE TEMP TABLE OrderedSettingChanges AS SELECT Timestamp, Setting, OldValue, NewValue FROM "
              "main.SettingChanges ORDER BY Timestamp, rowid",
              "DELETE FROM main.SettingChanges",
              "INSERT INTO main.SettingChanges (Timestamp, Setting, OldValue, NewValue) SELECT Timestamp, Setting, "
              "OldValue, NewValue FROM temp.OrderedSettingChanges ORDER BY rowid",
              "DROP TABLE temp.OrderedSettingChanges"}) {
            if (!sql.run(QLatin1String(statement)))
                return false;
        }
        QSqlQuery affected(sql.db());
        if (!sql.prepare(affected,
                         QStringLiteral("SELECT date(Timestamp) FROM temp.TakenSettingChanges UNION SELECT date(Date) "
                                        "FROM main.DailyUsage WHERE date(Date) >= (SELECT MIN(date(Timestamp)) FROM "
                                        "temp.TakenSettingChanges) ORDER BY 1")) ||
            !sql.exec(affected))
            return false;
        while (affected.next())
            days << QDate::fromString(affected.value(0).toString(), Qt::ISODate);
    }
    if (!commitStep(sql, database, remaker, days, error))
        return false;
    rolledBack.dismiss();
    sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.TakenSettingChanges"));
    collected.rows += taken;
    for (const QDate& day : qAsConst(days))
        collected.days.insert(day);
    return true;
}

// Whether the collected file holds the account of the data file: it names this user id in every
// account row, and the same mail address where both files know one.
bool isThisAccount(Statements& sql, data::Database& database, const QString& userId, bool& same, bool& named)
{
    data::record::UserInformation local;
    database.selectUserInformation(local);
    QSqlQuery query(sql.db());
    if (!sql.prepare(query, QStringLiteral("SELECT Id, EMail FROM collected.UserInformation")) || !sql.exec(query))
        return false;
    same = false;
    named = false;
    while (query.next()) {
        named = true;
        const QString mail = query.value(1).toString();
        if (query.value(0).toString() != userId ||
            (!mail.isEmpty() && !local.EMail.isEmpty() && mail.compare(local.EMail, Qt::CaseInsensitive) != 0)) {
            same = false;
            return true;
        }
        same = true;
    }
    return true;
}

void dropStaged(Statements& sql)
{
    for (const RawTable& table : rawTables())
        sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(QLatin1String(table.staged)));
    sql.run(QStringLiteral("DROP TABLE IF EXISTS temp.CollectedDays"));
}
} // namespace

bool takeCollectedRows(data::Database& database, const QString& copy, const QString& userId,
                       const FiguresRemaker& remaker, Collected& collected, Refusal& refusal, QString& error,
                       const std::atomic<bool>* stop)
{
    collected = Collected();
    refusal = Refusal::None;
    QString failure;
    Statements sql(database.sqlConnection(), failure);
    const auto refused = [&](Refusal kind, const QString& reason) {
        refusal = kind;
        error = reason;
        return false;
    };
    if (!sql.run(QStringLiteral("ATTACH DATABASE ? AS collected"), {copy}))
        return refused(Refusal::NoDataFile, QStringLiteral("it cannot be read as a data file (%1)").arg(failure));
    const auto detached = qScopeGuard([&sql] {
        dropStaged(sql);
        sql.run(QStringLiteral("DETACH DATABASE collected"));
    });
    QSqlQuery version(sql.db());
    if (!sql.prepare(version, QStringLiteral("PRAGMA collected.user_version")) || !sql.exec(version))
        return refused(Refusal::NoDataFile, QStringLiteral("it cannot be read as a data file (%1)").arg(failure));
    if (version.next() && version.value(0).toUInt() > data::Database::kVersion)
        return refused(Refusal::NoDataFile,
                       QStringLiteral("it is a data file of a newer version (%1)").arg(version.value(0).toUInt()));
    version.finish();
    for (const RawTable& table : rawTables()) {
        if (!sql.run(QStringLiteral("SELECT %1 FROM collected.%2 LIMIT 0")
                         .arg(columnList(table), QLatin1String(table.name))))
            return refused(Refusal::NoDataFile, QStringLiteral("it is no data file (%1)").arg(failure));
    }
    bool same = false;
    bool named = false;
    if (!isThisAccount(sql, database, userId, same, named))
        return refused(Refusal::NoDataFile, QStringLiteral("it is no data file (%1)").arg(failure));
    if (!named)
        return refused(Refusal::NoDataFile, QStringLiteral("it names no account"));
    if (!same)
        return refused(Refusal::OtherAccount, QStringLiteral("it holds the usage of another account"));

    // The rows are checked and put in their form before the data file is written at all.
    const QDateTime now = core::Clock::currentDateTime();
    if (!sql.run(QStringLiteral("BEGIN")))
        return refused(Refusal::None, failure);
    bool staged = true;
    for (const RawTable& table : rawTables())
        staged = staged && stage(sql, table, now, collected, stop);
    if (!staged) {
        sql.run(QStringLiteral("ROLLBACK"));
        if (stopped(stop))
            return refused(Refusal::None, failure);
        return refused(Refusal::NoDataFile, QStringLiteral("its rows cannot be read (%1)").arg(failure));
    }
    if (!sql.run(QStringLiteral("COMMIT")))
        return refused(Refusal::None, failure);
    QString reason;
    if (!takeDays(sql, database, remaker, collected, reason, stop) ||
        !takeSettingChanges(sql, database, remaker, collected, reason)) {
        error =
            QStringLiteral("its rows cannot be taken into the data file (%1)").arg(reason.isEmpty() ? failure : reason);
        return false;
    }
    return true;
}

} // namespace sync
