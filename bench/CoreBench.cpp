// Frame dispatch and waiting routines: the per-frame cost of the engine itself.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace {
class Idle : public Behaviour {
public:
    void onUpdate() override {}
};

class Waiter : public Behaviour {
public:
    Routine wait() {
        for (;;) co_await seconds(1e6f);
    }
};
}  // namespace

REGISTER_CLASS(Idle, Behaviour) {}
REGISTER_CLASS(Waiter, Behaviour) {}

// 10,000 enabled behaviours with an empty onUpdate: cost per behaviour per frame.
static void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.createObject("o").addComponent<Idle>();
    engine.runFrames(2);
    for (auto _ : state) engine.runFrame();
    state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on seconds: cost per routine per frame while they wait.
static void BM_WaitingRoutines(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    auto& host = engine.createObject("host");
    for (int i = 0; i < n; ++i) {
        auto& w = host.addComponent<Waiter>();
        w.startRoutine(w.wait());
    }
    engine.runFrames(2);
    for (auto _ : state) engine.runFrame();
    state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);
