// The analysis hot paths on a data file that holds a year of use: one timed persist after six
// minutes of dense keyboard and mouse input, and the recomputation of a busy day.
#include "analysis/Aggregates.h"
#include "analysis/Analysis.h"
#include "analysis/Listener.h"
#include "data/Database.h"
#include "support/FakeClock.h"
#include "support/TempInstall.h"
#include "support/TestHome.h"
#include "support/analysis/Rows.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kHistoryDays = 365;
constexpr int kHistoryComputerUsePerDay = 500;
constexpr int kBusyComputerUse = 2000;
constexpr int kBusyDeskUse = 300;
constexpr int kActivitySeconds = 360;
constexpr int kInputIntervalMs = 50;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

using support::analysis::at;

// 2000 short periods and 300 desk events on one day, with the settings of a first start.
void fillBusyDay(data::Database& db, const QDate& date)
{
    const QDateTime morning(date, QTime(7, 0));
    for (int i = 0; i < kBusyComputerUse; ++i) {
        const QDateTime start = morning.addSecs(20 * i);
        db.insertComputerUse(support::analysis::computerUse(start, start.addSecs(15), 1 + i % 7));
    }
    for (int i = 0; i < kBusyDeskUse; ++i)
        db.insertDeskUse(support::analysis::deskUse(morning.addSecs(130 * i), 150 + i % 10, 1, 1 + i % 2, 1, 7200));
    for (unsigned int setting = 300; setting <= 327; ++setting)
        db.insertSettingChange(support::analysis::settingChange(morning, setting, QVariant(1)));
}

// A year of daily use before today, each day with its figures, and today busy so far.
QString yearFile(const QString& name)
{
    const QString path = folder().filePath(name);
    data::Database db(path);
    db.open();
    db.transaction();
    const QDate today = QDate::currentDate();
    for (int ago = kHistoryDays; ago >= 1; --ago) {
        const QDateTime morning(today.addDays(-ago), QTime(8, 0));
        for (int i = 0; i < kHistoryComputerUsePerDay; ++i) {
            const QDateTime start = morning.addSecs(60 * i);
            db.insertComputerUse(support::analysis::computerUse(start, start.addSecs(50), 1 + i % 2));
        }
        data::record::daily::Usage usage;
        usage.Date = morning.date();
        usage.Total = 25000;
        db.insertDailyUsage(usage);
    }
    fillBusyDay(db, today);
    db.commit();
    db.close();
    return path;
}

void BM_PersistAfterDenseActivity(benchmark::State& state)
{
    support::FakeClock clock(QDateTime(QDate::currentDate(), QTime(14, 0)));
    analysis::Listener_ listener(yearFile(QStringLiteral("persist.ptad")));
    analysis::initialize(listener);
    qint64 events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An input every 50 ms; the desk goes up and down every minute, a few prompts and a save.
        for (int ms = 0; ms < kActivitySeconds * 1000; ms += kInputIntervalMs) {
            listener.computerUse(1 + (ms / 60000) % 2);
            if (ms % 90000 == 0)
                listener.deskUse(155, 1, 1, 1 + (ms / 60000) % 2, 7200);
            clock.advanceMSecs(kInputIntervalMs);
            ++events;
        }
        for (int setting = 300; setting <= 327; ++setting)
            listener.settingChanged(setting, 1, 2);
        state.ResumeTiming();
        listener.persist();
    }
    state.counters["events"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PersistAfterDenseActivity)->Unit(benchmark::kMillisecond)->Iterations(20);

// Reading, computing and writing back one day's figures, as persist does for each day.
void BM_RecomputeBusyDay(benchmark::State& state)
{
    const QDate date(2026, 3, 2);
    data::Database db(folder().filePath(QStringLiteral("busy.ptad")));
    db.open();
    db.transaction();
    fillBusyDay(db, date);
    db.commit();
    for (auto _ : state) {
        db.transaction();
        QVector<data::record::ComputerUse> computerUse;
        QVector<data::record::DeskUse> deskUse;
        QVector<data::record::SettingChange> settingChanges;
        db.selectComputerUse(date, computerUse);
        db.selectDeskUse(date, deskUse);
        db.selectSettingChanges(date, settingChanges);
        const data::record::daily::Usage usage = analysis::computeDailyUsage(date, computerUse, deskUse);
        db.insertDailyUsage(usage);
        db.insertDailyBreaks(analysis::computeDailyBreaks(date, usage, deskUse, settingChanges));
        db.commit();
    }
}
BENCHMARK(BM_RecomputeBusyDay)->Unit(benchmark::kMillisecond);

// The two computations alone, on rows already in memory.
void BM_ComputeBusyDay(benchmark::State& state)
{
    const QDate date(2026, 3, 2);
    QVector<data::record::ComputerUse> computerUse;
    QVector<data::record::DeskUse> deskUse;
    QVector<data::record::SettingChange> settingChanges;
    const QDateTime morning(date, QTime(7, 0));
    for (int i = 0; i < kBusyComputerUse; ++i)
        computerUse << support::analysis::computerUse(morning.addSecs(20 * i), morning.addSecs(20 * i + 15), 1 + i % 7);
    for (int i = 0; i < kBusyDeskUse; ++i)
        deskUse << support::analysis::deskUse(morning.addSecs(130 * i), 150 + i % 10, 1, 1 + i % 2, 1, 7200);
    for (unsigned int setting = 300; setting <= 327; ++setting)
        settingChanges << support::analysis::settingChange(morning, setting, QVariant(1));
    for (auto _ : state) {
        const data::record::daily::Usage usage = analysis::computeDailyUsage(date, computerUse, deskUse);
        benchmark::DoNotOptimize(analysis::computeDailyBreaks(date, usage, deskUse, settingChanges));
    }
}
BENCHMARK(BM_ComputeBusyDay)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    support::TestHome home;
    QCoreApplication app(argc, argv);
    support::setApplicationIdentity();
    support::TempInstall install;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
