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

// A started listener on a source, with a counting receiver.
template <typename Source>
struct Rig
{
    Source* source;
    recorder::Listener_ listener;
    Counter counter;

    explicit Rig(std::unique_ptr<Source> owned)
        : source(owned.get())
        , listener(std::move(owned))
    {
        listener.start();
        counter.attach(listener);
    }
};

// A listener on the private Xvfb and a second connection that injects the input.
struct X11Rig : Rig<platform::X11InputSource>
{
    Display* injector;

    X11Rig()
        : Rig(std::make_unique<platform::X11InputSource>(g_server->name()))
        , injector(XOpenDisplay(g_server->name().constData()))
    {
    }
    ~X11Rig()
    {
        listener.stop();
        XCloseDisplay(injector);
    }
};

void BM_ListenerKeyEvent(benchmark::State& state)
{
    Rig<support::FakeInputSource> rig(std::make_unique<support::FakeInputSource>());
    bool down = true;
    for (auto _ : state) {
        rig.source->key(65, down);
        down = !down;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ListenerKeyEvent);

// Every movement is far enough from the last to pass the jitter filter.
void BM_ListenerMouseEvent(benchmark::State& state)
{
    Rig<support::FakeInputSource> rig(std::make_unique<support::FakeInputSource>());
    int x = 0;
    for (auto _ : state) {
        x = (x + 5) % 1000;
        rig.source->mouse(x, 100);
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
    X11Rig rig;
    const KeyCode key = XKeysymToKeycode(rig.injector, XK_a);
    for (auto _ : state) {
        state.PauseTiming();
        rig.counter.keys = 0;
        for (int i = 0; i < taps; ++i) {
            XTestFakeKeyEvent(rig.injector, key, True, CurrentTime);
            XTestFakeKeyEvent(rig.injector, key, False, CurrentTime);
        }
        XSync(rig.injector, False);
        state.ResumeTiming();
        while (rig.counter.keys < 2 * taps)
            rig.source->processPendingEvents();
    }
    state.SetItemsProcessed(state.iterations() * 2 * taps);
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
    X11Rig rig;
    int base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        base = base == 0 ? 500 : 0;
        for (int i = 1; i <= moves; ++i)
            XTestFakeMotionEvent(rig.injector, 0, base + i * 3, 300, CurrentTime);
        XSync(rig.injector, False);
        const int last = base + moves * 3;
        state.ResumeTiming();
        while (rig.counter.lastX != last)
            rig.source->processPendingEvents();
    }
    state.SetItemsProcessed(state.iterations() * moves);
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
