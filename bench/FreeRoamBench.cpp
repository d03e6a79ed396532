// Free roaming on each map (the city, the off-road map, the village) played headless by the autopilot (two paid rides, a refuel, a call
// answered): how many times faster than real time it simulates (goal: at least 500) and the peak
// memory of the process by its end (goal: at most 64 MB headless). Figures, not thresholds.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "HeadlessGame.h"

#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/host/FrameRunner.h"
#include "platform/core/Engine.h"

namespace {
void freeRoam(benchmark::State& state, const char* map) {
    const std::string scene = FreeRoamAutoplay::sceneOf(map);
    double game = 0, wall = 0;
    int rides = 0;
    for (auto _ : state) {
        GameSetUp setUp;
        Engine engine;
        FreeRoamAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
        if (Result<> loaded = FreeRoamAutoplay::load(scene, step); !loaded) {
            state.SkipWithError(("cannot load " + scene + ": " + loaded.why()).c_str());
            return;
        }
        std::ostringstream out;
        FreeRoamAutoplay player;
        FreeRoamAutoplay::Outcome outcome = player.play(out, step);
        if (!outcome.completed) {
            state.SkipWithError(("the free ride did not complete: " + outcome.failure).c_str());
            return;
        }
        game += outcome.gameSeconds;
        wall += outcome.wallSeconds;
        rides += outcome.ridesPaid;
        state.SetIterationTime(outcome.wallSeconds);
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["rides"] = benchmark::Counter(rides, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    // The whole process's high-water mark: run this benchmark alone for the free roam's own figure.
    state.counters["peak_MB"] = peakMegabytes();
}
void BM_FreeRoamRealTimeFactor(benchmark::State& state) { freeRoam(state, "city"); }
void BM_FreeRoamOffroadRealTimeFactor(benchmark::State& state) { freeRoam(state, "offroad"); }
void BM_FreeRoamVillageRealTimeFactor(benchmark::State& state) { freeRoam(state, "village"); }
BENCHMARK(BM_FreeRoamRealTimeFactor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeRoamOffroadRealTimeFactor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeRoamVillageRealTimeFactor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
