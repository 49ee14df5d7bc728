// The analysis hot paths on a data file that holds a year of use: one timed persist after six
// minutes of dense keyboard and mouse input, the recomputation of a busy day, and the longest
// GUI-thread stall of a persist while another process holds the data file locked.
#include "analysis/Aggregates.h"
#include "analysis/Analysis.h"
#include "analysis/Listener.h"
#include "common/LockHolder.h"
#include "common/StallMeter.h"
#include "data/Database.h"
#include "support/FakeClock.h"
#include "support/TempInstall.h"
#include "support/TestHome.h"
#include "support/analysis/Rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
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
    const QString path = folder().filePath(QStringLiteral("busy.ptad"));
    // The harness calls this more than once; each call starts from a file of one busy day.
    QFile::remove(path);
    data::Database db(path);
    db.open();
    db.transaction();
    fillBusyDay(db, date);
    db.commit();
    int periods = 0;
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
        periods = computerUse.size();
    }
    state.counters["periods"] = static_cast<double>(periods);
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

qint64 computerUseRows(const QString& path)
{
    qint64 rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("counter"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM ComputerUse")) && query.next())
            rows = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("counter"));
    return rows;
}

// A minute of input and a few desk events and setting changes, then a persist started from the event
// loop (as the persist timer does) while the other process holds its lock. The iteration time is the
// longest stall of the event loop meanwhile; the persist's own wall time is a counter. Once the lock
// is gone, a last persist writes what the locked ones kept.
void BM_PersistWhileLockedByAnotherProcess(benchmark::State& state)
{
    const QString mode = state.range(0) != 0 ? QStringLiteral("EXCLUSIVE") : QStringLiteral("IMMEDIATE");
    support::FakeClock clock(QDateTime(QDate::currentDate(), QTime(14, 0)));
    const QString path = yearFile(QStringLiteral("locked-%1.ptad").arg(mode.toLower()));
    analysis::Listener_ listener(path);
    analysis::initialize(listener);
    const qint64 rowsBefore = computerUseRows(path);
    double longest = 0;
    double persistMs = 0;
    bench::LockHolder holder(path, mode);
    if (!holder.isLocked()) {
        state.SkipWithError("the other process did not take the lock");
        return;
    }
    for (auto _ : state) {
        for (int ms = 0; ms < 60000; ms += kInputIntervalMs) {
            // The desk position changes every ten seconds, and with it the period of computer use.
            listener.computerUse(1 + (ms / 10000) % 2);
            if (ms % 20000 == 0)
                listener.deskUse(155, 1, 1, 1 + (ms / 20000) % 2, 7200);
            clock.advanceMSecs(kInputIntervalMs);
        }
        listener.settingChanged(300, 1, 2);
        const double stall = bench::longestStallMs([&] {
            QElapsedTimer persist;
            persist.start();
            listener.persist();
            persistMs += persist.nsecsElapsed() / 1e6;
        });
        longest = std::max(longest, stall);
        state.SetIterationTime(stall / 1000.0);
    }
    holder.release();
    listener.persist();
    state.counters["longest_stall_ms"] = longest;
    state.counters["persist_ms"] = benchmark::Counter(persistMs, benchmark::Counter::kAvgIterations);
    state.counters["rows_written_after_release"] = static_cast<double>(computerUseRows(path) - rowsBefore);
}
BENCHMARK(BM_PersistWhileLockedByAnotherProcess)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (bench::isHoldLockCall(argc, argv))
        return bench::holdLock(argc, argv);
    support::TestHome home;
    QCoreApplication app(argc, argv);
    support::setApplicationIdentity();
    support::TempInstall install;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
