// A career level played headless by the autopilot: how many times faster than real time it
// simulates, and the peak memory of the game with the city scene loaded. Figures, not thresholds.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "HeadlessGame.h"

#include "app/CareerAutoplay.h"
#include "app/FrameRunner.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {
// The headless game's peak memory with "GamePlay" loaded and one frame run.
void BM_GamePlayPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        GameSetUp setUp;
        Engine engine;
        if (!SceneManager::loadNow("GamePlay")) {
            state.SkipWithError("cannot load GamePlay");
            return;
        }
        FrameRunner::runFrame(engine);
        benchmark::DoNotOptimize(engine.sceneName());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_GamePlayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A career level in "GamePlay" (mission mode, level), from the load to the level complete panel: the
// first with its light traffic, the last with a hundred cars.
void BM_CareerLevelRealTimeFactor(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        GameSetUp setUp;
        Engine engine;
        CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
        const int missionMode = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
        if (Result<> loaded = CareerAutoplay::loadLevel(missionMode, level, "GamePlay", step); !loaded) {
            state.SkipWithError(("cannot load GamePlay: " + loaded.why()).c_str());
            return;
        }
        Ref<LevelManager> manager = Object::findSingle<LevelManager>();
        if (!manager || !manager->currlevel) {
            state.SkipWithError("GamePlay has no career level yet (the city scene is still a placeholder)");
            return;
        }
        std::ostringstream out;
        CareerAutoplay player;
        CareerAutoplay::Outcome outcome = player.play(out, step);
        if (!outcome.completed) {
            state.SkipWithError(("the level did not complete: " + outcome.failure).c_str());
            return;
        }
        game += outcome.gameSeconds;
        wall += outcome.wallSeconds;
        state.SetIterationTime(outcome.wallSeconds);
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_CareerLevelRealTimeFactor)
    ->Args({1, 1})
    ->Args({3, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
}  // namespace
