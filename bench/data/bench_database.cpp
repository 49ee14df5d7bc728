// The data file's hot paths: the raw inserts of a persist, and the statistics page's reads on a
// file that holds a year of use.
#include "common/YearFile.h"
#include "core/Resources.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The directory is a function-local static, so every benchmark in this process writes into one
// temporary folder, made on the first call and removed at static destruction.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Each row lasts 20 seconds at desk position 1, and only its start changes from one insert to the
// next.
data::record::ComputerUse computerUse(const QDateTime& start)
{
    data::record::ComputerUse row;
    row.DateStart = start;
    row.DateStop = start.addSecs(20);
    row.DeskPosition = 1;
    return row;
}

// A year of rows ending today, made once and shared by the read benchmarks.
const QString& yearFile()
{
    // The lambda runs only on the first call, so the year of rows is written once and every later
    // read benchmark opens that same file.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("year.ptad"));
        bench::writeYearFile(file);
        return file;
    }();
    return path;
}

void BM_InsertComputerUseBatch(benchmark::State& state)
{
    // range(0) is the number of rows; a non-zero range(1) wraps them all in one transaction, while
    // zero leaves each insert to stand on its own.
    const int rows = static_cast<int>(state.range(0));
    const bool oneTransaction = state.range(1) != 0;
    // Each iteration gets a new file (insert1, insert2, …), so no run inserts into the rows of the
    // run before it.
    int run = 0;
    for (auto _ : state) {
        // Making and opening the file stays out of the measured time; only the inserts and the
        // commit are timed.
        state.PauseTiming();
        auto db = std::make_unique<data::Database>(folder().filePath(QStringLiteral("insert%1.ptad").arg(++run)));
        db->open();
        // Rows start at 08:00 today and are 250 ms apart, so with 100000 rows the last one starts
        // 24999.75 s later, at about 14:56:40.
        const QDateTime start(QDate::currentDate(), QTime(8, 0));
        state.ResumeTiming();
        if (oneTransaction)
            db->transaction();
        for (int i = 0; i < rows; ++i)
            db->insertComputerUse(computerUse(start.addMSecs(250LL * i)));
        if (oneTransaction)
            db->commit();
        // Destroying the database, which closes its file, is not timed.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    // Items per second then counts rows; for example, 3 iterations of 100000 rows report 300000
    // items.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_InsertComputerUseBatch)
    ->Args({100000, 1})
    ->Args({1000, 0})
    ->ArgNames({"rows", "transaction"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SelectDailyUsage28(benchmark::State& state)
{
    // The shared year file is opened once, outside the loop, so only the reads themselves are
    // timed.
    data::Database db(yearFile());
    db.open();
    for (auto _ : state) {
        QMap<QDate, data::record::daily::Usage> rows;
        db.selectDailyUsage(28, rows);
        // DoNotOptimize keeps the filled map in use, so the compiler cannot drop the read as dead
        // code.
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SelectDailyUsage28)->Unit(benchmark::kMicrosecond);

void BM_SelectComputerUseOneDay(benchmark::State& state)
{
    data::Database db(yearFile());
    db.open();
    // A day 100 days back falls inside the year that the file holds.
    const QDate day = QDate::currentDate().addDays(-100);
    for (auto _ : state) {
        QVector<data::record::ComputerUse> rows;
        db.selectComputerUse(day, rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SelectComputerUseOneDay)->Unit(benchmark::kMillisecond);

// The statistics page's first date and number of recorded days.
void BM_SelectComputerUseFirstDate(benchmark::State& state)
{
    data::Database db(yearFile());
    db.open();
    for (auto _ : state) {
        QDate first;
        unsigned int days = 0;
        // This overload fills both the first date and the number of days through its reference
        // arguments.
        db.selectComputerUse(first, days);
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_SelectComputerUseFirstDate)->Unit(benchmark::kMillisecond);

// The two reads as they were written before they used the DateStart index, kept as the reference
// for the figures above: date(DateStart) has to be computed for every row of the table.
const QString kFirstDateByDateFunction = QStringLiteral(
    "SELECT MIN(date(DateStart)) FirstDate, COUNT(DISTINCT date(DateStart)) NumberOfDays FROM ComputerUse");
const QString kOneDayByDateFunction =
    QStringLiteral("SELECT * FROM ComputerUse WHERE date(DateStart) = :Date ORDER BY DateStart");
// This has the same shape as the one-day statement, run on DeskUse and its Timestamp column.
const QString kDeskUseOneDayByDateFunction =
    QStringLiteral("SELECT * FROM DeskUse WHERE date(Timestamp) = :Date ORDER BY Timestamp");
// Likewise the days a persist recomputes (today and the days without their figures).
const QString kDatesToRecomputeByDateFunction = QStringLiteral(
    "SELECT DISTINCT date(DateStart) Date FROM ComputerUse WHERE date(DateStart) = date('now', 'localtime') OR "
    "(SELECT count(*) FROM DailyUsage WHERE Date = date(DateStart)) = 0 ORDER BY date(DateStart)");

// A connection of its own on the year file, for the reference statements.
QSqlDatabase referenceConnection()
{
    // The connection is added under this name on the first call and looked up on each later call,
    // so every reference statement shares one handle on the year file.
    const QString name = QStringLiteral("reference");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(yearFile());
    // If the open fails, queries on this connection fail, and the callers below return false.
    db.open();
    return db;
}

bool firstDateByDateFunction(QDate& firstDate, unsigned int& days)
{
    QSqlQuery query(referenceConnection());
    // Both a failed statement and a result without a row return false, and the outputs are left as
    // they were.
    if (!query.exec(kFirstDateByDateFunction) || !query.next())
        return false;
    // SQLite's date() gives yyyy-MM-dd text, which QVariant converts to a QDate.
    firstDate = query.value(0).toDate();
    days = query.value(1).toUInt();
    return true;
}

bool datesToRecomputeByDateFunction(QList<QDate>& dates)
{
    QSqlQuery query(referenceConnection());
    if (!query.exec(kDatesToRecomputeByDateFunction))
        return false;
    // Dates are appended rather than replacing what is there, so a repeated call needs the list
    // cleared first.
    while (query.next())
        dates.append(query.value(0).toDate());
    return true;
}

bool oneDayByDateFunction(const QDate& day, QVector<data::record::ComputerUse>& rows)
{
    QSqlQuery query(referenceConnection());
    query.prepare(kOneDayByDateFunction);
    query.bindValue(QStringLiteral(":Date"), day);
    if (!query.exec())
        return false;
    const QSqlRecord record = query.record();
    // The column positions are looked up by name once per execution, so SELECT * works whatever
    // the table's column order.
    const int dateStart = record.indexOf(QStringLiteral("DateStart"));
    const int dateStop = record.indexOf(QStringLiteral("DateStop"));
    const int deskPosition = record.indexOf(QStringLiteral("DeskPosition"));
    while (query.next()) {
        data::record::ComputerUse row;
        row.DateStart = query.value(dateStart).toDateTime();
        row.DateStop = query.value(dateStop).toDateTime();
        // Only these three fields are copied into each row.
        row.DeskPosition = query.value(deskPosition).toUInt();
        rows.append(row);
    }
    return true;
}

void BM_SelectComputerUseFirstDateByDateFunction(benchmark::State& state)
{
    QDate reference;
    unsigned int referenceDays = 0;
    data::Database db(yearFile());
    db.open();
    // The program's own read gives the expected values, and timing starts only if the reference
    // statement matches them on both the date and the day count.
    db.selectComputerUse(reference, referenceDays);
    QDate first;
    unsigned int days = 0;
    if (!firstDateByDateFunction(first, days) || first != reference || days != referenceDays) {
        state.SkipWithError("the reference statement and the program's differ");
        return;
    }
    for (auto _ : state) {
        firstDateByDateFunction(first, days);
        benchmark::DoNotOptimize(days);
    }
    // The days counter shows how many distinct days the timed statement covered.
    state.counters["days"] = days;
}
BENCHMARK(BM_SelectComputerUseFirstDateByDateFunction)->Unit(benchmark::kMillisecond);

void BM_SelectComputerUseOneDayByDateFunction(benchmark::State& state)
{
    const QDate day = QDate::currentDate().addDays(-100);
    QVector<data::record::ComputerUse> reference;
    data::Database db(yearFile());
    db.open();
    db.selectComputerUse(day, reference);
    QVector<data::record::ComputerUse> rows;
    const auto same = [&] {
        // An empty result also counts as a mismatch, so a day without rows cannot pass as
        // agreement; otherwise the rows are compared in order on DateStart and DateStop.
        if (rows.size() != reference.size() || rows.isEmpty())
            return false;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].DateStart != reference[i].DateStart || rows[i].DateStop != reference[i].DateStop)
                return false;
        }
        return true;
    };
    if (!oneDayByDateFunction(day, rows) || !same()) {
        state.SkipWithError("the reference statement and the program's differ");
        return;
    }
    for (auto _ : state) {
        // The vector is cleared first because oneDayByDateFunction appends to it.
        rows.clear();
        oneDayByDateFunction(day, rows);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows.size();
}
BENCHMARK(BM_SelectComputerUseOneDayByDateFunction)->Unit(benchmark::kMillisecond);

// The desk events of one day, as a persist's recompute reads them.
void BM_SelectDeskUseOneDay(benchmark::State& state)
{
    data::Database db(yearFile());
    db.open();
    const QDate day = QDate::currentDate().addDays(-100);
    for (auto _ : state) {
        QVector<data::record::DeskUse> rows;
        db.selectDeskUse(day, rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SelectDeskUseOneDay)->Unit(benchmark::kMillisecond);

void BM_SelectDeskUseOneDayByDateFunction(benchmark::State& state)
{
    const QDate day = QDate::currentDate().addDays(-100);
    QVector<data::record::DeskUse> reference;
    data::Database db(yearFile());
    db.open();
    db.selectDeskUse(day, reference);
    // The statement is prepared and bound once, then executed again in each iteration.
    QSqlQuery query(referenceConnection());
    query.prepare(kDeskUseOneDayByDateFunction);
    query.bindValue(QStringLiteral(":Date"), day);
    int rows = 0;
    for (auto _ : state) {
        query.exec();
        rows = 0;
        while (query.next()) {
            // Converting column 1 of each row means the timing covers fetching values as well as
            // stepping through the rows.
            benchmark::DoNotOptimize(query.value(1).toDateTime());
            ++rows;
        }
    }
    // This check runs after timing and compares only the row count of the last iteration with the
    // program's read.
    if (rows != reference.size() || rows == 0)
        state.SkipWithError("the reference statement and the program's differ");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SelectDeskUseOneDayByDateFunction)->Unit(benchmark::kMillisecond);

// What every persist asks first: the days to recompute.
void BM_SelectComputerUseDates(benchmark::State& state)
{
    data::Database db(yearFile());
    db.open();
    for (auto _ : state) {
        QList<QDate> dates;
        db.selectComputerUseDates(dates);
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_SelectComputerUseDates)->Unit(benchmark::kMillisecond);

void BM_SelectComputerUseDatesByDateFunction(benchmark::State& state)
{
    QList<QDate> reference;
    data::Database db(yearFile());
    db.open();
    db.selectComputerUseDates(reference);
    QList<QDate> dates;
    // The dates must match the program's list element by element and in order, and an empty list
    // counts as a mismatch.
    if (!datesToRecomputeByDateFunction(dates) || dates != reference || dates.isEmpty()) {
        state.SkipWithError("the reference statement and the program's differ");
        return;
    }
    for (auto _ : state) {
        // The list is cleared because datesToRecomputeByDateFunction appends to it.
        dates.clear();
        datesToRecomputeByDateFunction(dates);
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_SelectComputerUseDatesByDateFunction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any benchmark uses Qt's SQL classes.
    QCoreApplication application(argc, argv);
    core::Resources_::instance().initialize();
    // Initialize removes the benchmark library's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
