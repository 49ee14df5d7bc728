// A push that takes in a collected file of one or several million rows (about 130 MB a million),
// made by SQLite itself in a temporary folder: how much the process's peak memory grows while the
// push takes the rows in and puts the data file out, and how long it lasts. The iteration time is
// the push's.
#include "data/Database.h"
#include "data/Initialize.h"
#include "sync/FileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

// A figure of /proc/self/status in MB: "VmHWM" the peak resident memory, "VmRSS" the present.
double memoryMb(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The peak starts again from the present (Linux: "5" to clear_refs).
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The collected file of the account id: a thousand periods a day from 4:00 on, back from yesterday.
bool writeCollected(const QString& path, const QString& id, qint64 rows)
{
    {
        data::Database db(path);
        if (!db.open() || !db.insertUserInformation({id, QStringLiteral("Ada"), QString(), QString()}))
            return false;
        db.close();
    }
    data::Database::releaseConnection(path);
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench.collected"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        written = db.open() &&
                  query.exec(
                      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                                     "t(i, s) AS (SELECT i, datetime('now', 'localtime', 'start of day', '-' || "
                                     "(1 + i / 1000) || ' days', '+' || ((240 + i % 1000) * 60) || ' seconds') FROM n) "
                                     "INSERT INTO ComputerUse SELECT strftime('%Y-%m-%dT%H:%M:%f', s), "
                                     "strftime('%Y-%m-%dT%H:%M:%f', s, '+30 seconds'), i % 8 FROM t")
                          .arg(rows - 1));
        if (!written)
            qWarning("%s", qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench.collected"));
    return written;
}

void BM_CollectedPush(benchmark::State& state)
{
    const qint64 rows = state.range(0) * 1000000;
    double collectedMb = 0;
    double growth = 0;
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(root.filePath(QStringLiteral("data")));
        QDir().mkpath(root.filePath(QStringLiteral("share")));
        const QString dataFile = root.filePath(QStringLiteral("data/%1.ptad").arg(id));
        const QString target = root.filePath(QStringLiteral("share/%1.ptad").arg(id));
        {
            data::Database db(dataFile);
            if (!db.open() || !db.insertUserInformation({id, QStringLiteral("Ada"), QString(), QStringLiteral("t")})) {
                state.SkipWithError("no data file");
                return;
            }
            db.close();
        }
        data::Database::releaseConnection(dataFile);
        if (!writeCollected(target, id, rows)) {
            state.SkipWithError("no collected file");
            return;
        }
        collectedMb = double(QFileInfo(target).size()) / (1 << 20);
        resetPeakMemory();
        const double before = memoryMb("VmRSS");
        state.ResumeTiming();
        QElapsedTimer elapsed;
        elapsed.start();
        QString error;
        sync::Collected collected;
        const bool pushed = sync::file::pushDataFile(dataFile, target, error, &collected, true,
                                                     [](data::Database&, const QList<QDate>&) { return true; });
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        growth = memoryMb("VmHWM") - before;
        taken = collected.rows;
        if (!pushed)
            state.SkipWithError(qPrintable(error));
    }
    state.counters["collected_mb"] = collectedMb;
    state.counters["peak_growth_mb"] = growth;
    state.counters["rows_taken"] = taken;
}
BENCHMARK(BM_CollectedPush)->Arg(1)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    data::initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
