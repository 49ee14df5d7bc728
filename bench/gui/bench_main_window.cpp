// The main window on a data file that holds a year of use, run by the program's controller on the
// simulated desk cable (offscreen platform): the longest GUI-thread stall while the window is made,
// while it opens on the History page, when the History tab is chosen, and when the statistics page
// switches between its periods; then, while another process holds the data file locked, when it opens
// and when the program quits with it hidden. Each iteration's time is its longest stall (the page's
// read alone is timed too).
#include "ControllerRig.h"
#include "common/LockHolder.h"
#include "common/ProgramMain.h"
#include "common/StallMeter.h"
#include "common/YearFile.h"

#include "core/Logger.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "gui/Application.h"
#include "gui/dialog/Main.h"
#include "gui/widget/Statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSettleMs = 300;

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The running program: a configured user with a year of use, the controller started and settled.
class Program
{
public:
    static Program& instance()
    {
        static Program program;
        return program;
    }

    gui::Controller_& controller() { return *m_controller; }

    gui::dialog::Main* window() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<gui::dialog::Main*>(widget))
                return main;
        }
        return nullptr;
    }

    // The window as the program makes it at start: deleted first when there is one.
    void closeWindow()
    {
        m_controller->seams().closeMainWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wait(kSettleMs);
    }

    // The statistics read the file again at the next show, as after the cache's few seconds.
    void expireStatisticsCache()
    {
        if (gui::dialog::Main* main = window())
            QMetaObject::invokeMethod(main->statisticsPage(), "onTimerCacheTimeout");
    }

    bool ok() const { return m_seeded && window(); }

private:
    Program()
    {
        support::gui::ControllerRig::storeSettings(support::gui::ControllerRig::configuredSettings());
        m_seeded = bench::writeYearFile(data::Database::dataFilePath());
        m_controller = &m_rig.make();
        // The rig records everything for its tests; the program logs at its shipped level.
        core::Logger_::instance().setLevel(core::LogLevel::System);
        m_controller->initialize(*gui::Application::current());
        wait(3000);
    }

    support::gui::ControllerRig m_rig;
    gui::Controller_* m_controller = nullptr;
    bool m_seeded = false;
};

// Runs the benchmark's steps, each measured; the slowest of all is a counter too.
template <typename Step>
void measure(benchmark::State& state, Step step)
{
    Program& program = Program::instance();
    if (!program.ok()) {
        state.SkipWithError("the program did not start on the seeded data file");
        return;
    }
    double longest = 0;
    double first = -1;
    for (auto _ : state) {
        const double stall = step(program);
        if (first < 0)
            first = stall;
        longest = std::max(longest, stall);
        state.SetIterationTime(stall / 1000.0);
    }
    state.counters["first_ms"] = first;
    state.counters["longest_ms"] = longest;
}

void BM_MainWindowCreate(benchmark::State& state)
{
    measure(state, [](Program& program) {
        program.closeWindow();
        return bench::longestStallMs([&] { program.controller().seams().createMainWindows(); }, kSettleMs);
    });
}
BENCHMARK(BM_MainWindowCreate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainWindowOpenHistory(benchmark::State& state)
{
    measure(state, [](Program& program) {
        program.controller().hideDialogMain();
        wait(kSettleMs);
        program.expireStatisticsCache();
        return bench::longestStallMs([&] { program.controller().showDialogMainHistory(); }, kSettleMs);
    });
    Program::instance().controller().hideDialogMain();
}
BENCHMARK(BM_MainWindowOpenHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HistoryTabFromSettings(benchmark::State& state)
{
    measure(state, [](Program& program) {
        program.controller().showDialogMainSettings();
        wait(kSettleMs);
        program.expireStatisticsCache();
        return bench::longestStallMs([&] { program.window()->setCurrentTab(gui::dialog::Main::TAB_HISTORY); },
                                     kSettleMs);
    });
    Program::instance().controller().hideDialogMain();
}
BENCHMARK(BM_HistoryTabFromSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Today, the last 4 weeks, the last 7 days and round again; every switch reads the file.
void BM_StatisticsSwitchPeriod(benchmark::State& state)
{
    Program::instance().controller().showDialogMainHistory();
    wait(kSettleMs);
    measure(state, [](Program& program) {
        gui::widget::Statistics* page = program.window()->statisticsPage();
        return bench::longestStallMs([page] { QMetaObject::invokeMethod(page, "onButtonNextClicked"); }, kSettleMs);
    });
    Program::instance().controller().hideDialogMain();
}
BENCHMARK(BM_StatisticsSwitchPeriod)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The page's own part of a switch: the file read and the figures, without the repaint.
void BM_StatisticsPageRead(benchmark::State& state)
{
    measure(state, [](Program& program) {
        program.expireStatisticsCache();
        QElapsedTimer read;
        read.start();
        program.window()->statisticsPage()->loadData();
        return read.nsecsElapsed() / 1e6;
    });
}
BENCHMARK(BM_StatisticsPageRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// Another process holds the data file (readers kept out too) while the tray opens the window.
void BM_MainWindowOpenWhileLocked(benchmark::State& state)
{
    measure(state, [&state](Program& program) {
        program.controller().hideDialogMain();
        wait(kSettleMs);
        program.expireStatisticsCache();
        bench::LockHolder holder(data::Database::dataFilePath(), QStringLiteral("EXCLUSIVE"));
        if (!holder.isLocked()) {
            state.SkipWithError("the other process did not take the lock");
            return 0.0;
        }
        return bench::longestStallMs([&] { program.controller().showDialogMainHistory(); }, kSettleMs);
    });
    Program::instance().controller().hideDialogMain();
}
BENCHMARK(BM_MainWindowOpenWhileLocked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The program's shutdown with the window hidden, while another process holds the data file. Ends
// the program: registered last.
void BM_QuitWhileLocked(benchmark::State& state)
{
    measure(state, [&state](Program& program) {
        bench::LockHolder holder(data::Database::dataFilePath(), QStringLiteral("EXCLUSIVE"));
        if (!holder.isLocked()) {
            state.SkipWithError("the other process did not take the lock");
            return 0.0;
        }
        return bench::longestStallMs([&] { program.controller().onAboutToQuit(); }, kSettleMs);
    });
}
BENCHMARK(BM_QuitWhileLocked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (bench::isHoldLockCall(argc, argv))
        return bench::holdLock(argc, argv);
    return bench::runProgramBenchmarks(argc, argv);
}
