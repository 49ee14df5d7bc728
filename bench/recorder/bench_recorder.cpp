// CPU cost of one raw input event on its way to the listener's signals: from the input source
// interface, and from a real X connection (XTest events on a private Xvfb).
#include "platform/input/X11InputSource.h"
#include "recorder/Listener.h"
#include "support/recorder/FakeInputSource.h"
#include "support/recorder/PrivateDisplay.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// A receiver as cheap as a real one should be.
class Counter : public QObject
{
    Q_OBJECT

public:
    int computer = 0;
    int keys = 0;
    int mouse = 0;
    int lastX = 0;

    void attach(recorder::Listener_& listener)
    {
        listener.connectToComputerUse(this, SLOT(onListenerComputerUse()));
        listener.connectToKeyboardUse(this, SLOT(onListenerKeyboardUse(recorder::EventKeyboardPtr)));
        listener.connectToMouseUse(this, SLOT(onListenerMouseUse(recorder::EventMousePtr)));
    }

public slots:
    void onListenerComputerUse() { ++computer; }
    void onListenerKeyboardUse(const recorder::EventKeyboardPtr&) { ++keys; }
    void onListenerMouseUse(const recorder::EventMousePtr& event)
    {
        ++mouse;
        lastX = event->x();
    }
};

support::PrivateDisplay* g_server = nullptr;

void BM_ListenerKeyEvent(benchmark::State& state)
{
    auto source = std::make_unique<support::FakeInputSource>();
    auto* fake = source.get();
    recorder::Listener_ listener(std::move(source));
    listener.start();
    Counter counter;
    counter.attach(listener);
    bool down = true;
    for (auto _ : state) {
        fake->key(65, down);
        down = !down;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListenerKeyEvent);

// Every movement is far enough from the last to pass the jitter filter.
void BM_ListenerMouseEvent(benchmark::State& state)
{
    auto source = std::make_unique<support::FakeInputSource>();
    auto* fake = source.get();
    recorder::Listener_ listener(std::move(source));
    listener.start();
    Counter counter;
    counter.attach(listener);
    int x = 0;
    for (auto _ : state) {
        x = (x + 5) % 1000;
        fake->mouse(x, 100);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListenerMouseEvent);

// The events are injected with the timer paused; the measured part reads and decodes them
// from the connection and emits the signals.
void BM_X11RawKeyEvents(benchmark::State& state)
{
    if (!g_server) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    const int taps = int(state.range(0));
    Display* injector = XOpenDisplay(g_server->name().constData());
    auto source = std::make_unique<platform::X11InputSource>(g_server->name());
    auto* x11 = source.get();
    recorder::Listener_ listener(std::move(source));
    listener.start();
    Counter counter;
    counter.attach(listener);
    const KeyCode key = XKeysymToKeycode(injector, XK_a);
    for (auto _ : state) {
        state.PauseTiming();
        counter.keys = 0;
        for (int i = 0; i < taps; ++i) {
            XTestFakeKeyEvent(injector, key, True, CurrentTime);
            XTestFakeKeyEvent(injector, key, False, CurrentTime);
        }
        XSync(injector, False);
        state.ResumeTiming();
        while (counter.keys < 2 * taps)
            x11->processPendingEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2 * taps);
    listener.stop();
    XCloseDisplay(injector);
}
BENCHMARK(BM_X11RawKeyEvents)->Arg(1)->Arg(64);

// Queued movements cost one pointer query per batch, so the cost per event falls with the batch.
void BM_X11RawMotionEvents(benchmark::State& state)
{
    if (!g_server) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    const int moves = int(state.range(0));
    Display* injector = XOpenDisplay(g_server->name().constData());
    auto source = std::make_unique<platform::X11InputSource>(g_server->name());
    auto* x11 = source.get();
    recorder::Listener_ listener(std::move(source));
    listener.start();
    Counter counter;
    counter.attach(listener);
    int base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        base = base == 0 ? 500 : 0;
        for (int i = 1; i <= moves; ++i)
            XTestFakeMotionEvent(injector, 0, base + i * 3, 300, CurrentTime);
        XSync(injector, False);
        const int last = base + moves * 3;
        state.ResumeTiming();
        while (counter.lastX != last)
            x11->processPendingEvents();
    }
    state.SetItemsProcessed(state.iterations() * moves);
    listener.stop();
    XCloseDisplay(injector);
}
BENCHMARK(BM_X11RawMotionEvents)->Arg(1)->Arg(64);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    support::PrivateDisplay server;
    if (server.start())
        g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_recorder.moc"
