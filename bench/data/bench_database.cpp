// The data file's hot paths: the raw inserts of a persist, and the statistics page's reads on a
// file that holds a year of use.
#include "core/Resources.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kDays = 365;
constexpr int kComputerUsePerDay = 1000;
constexpr int kDeskUsePerDay = 200;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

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
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("year.ptad"));
        data::Database db(file);
        db.open();
        db.transaction();
        const QDate today = QDate::currentDate();
        for (int ago = kDays - 1; ago >= 0; --ago) {
            const QDateTime morning(today.addDays(-ago), QTime(8, 0));
            for (int i = 0; i < kComputerUsePerDay; ++i)
                db.insertComputerUse(computerUse(morning.addSecs(30 * i)));
            for (int i = 0; i < kDeskUsePerDay; ++i) {
                data::record::DeskUse row;
                row.Timestamp = morning.addSecs(150 * i);
                row.EventType = 120;
                row.Controller = 1;
                row.Position = 1 + i % 2;
                row.PositionHeight = 7200;
                db.insertDeskUse(row);
            }
            data::record::daily::Usage usage;
            usage.Date = morning.date();
            usage.Total = 28800;
            db.insertDailyUsage(usage);
        }
        db.commit();
        return file;
    }();
    return path;
}

void BM_InsertComputerUseBatch(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool oneTransaction = state.range(1) != 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<data::Database>(folder().filePath(QStringLiteral("insert%1.ptad").arg(++run)));
        db->open();
        const QDateTime start(QDate::currentDate(), QTime(8, 0));
        state.ResumeTiming();
        if (oneTransaction)
            db->transaction();
        for (int i = 0; i < rows; ++i)
            db->insertComputerUse(computerUse(start.addMSecs(250LL * i)));
        if (oneTransaction)
            db->commit();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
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
    data::Database db(yearFile());
    db.open();
    for (auto _ : state) {
        QMap<QDate, data::record::daily::Usage> rows;
        db.selectDailyUsage(28, rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SelectDailyUsage28)->Unit(benchmark::kMicrosecond);

void BM_SelectComputerUseOneDay(benchmark::State& state)
{
    data::Database db(yearFile());
    db.open();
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
        db.selectComputerUse(first, days);
        benchmark::DoNotOptimize(days);
    }
}
BENCHMARK(BM_SelectComputerUseFirstDate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    core::Resources_::instance().initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
