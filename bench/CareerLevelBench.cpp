// Career levels played headless by the autopilot, one level or the whole career: how many times
// faster than real time they simulate, and the peak memory of the game with the city scene loaded.
// Figures, not thresholds.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "HeadlessGame.h"

#include "app/autoplay/CareerAutoplay.h"
#include "app/host/FrameRunner.h"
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
// Plays one career level from its load to its level complete panel; false (with the benchmark
// skipped) when it cannot.
bool playLevel(benchmark::State& state, int missionMode, int level, CareerAutoplay::Outcome& outcome) {
    GameSetUp setUp;
    Engine engine;
    CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    if (Result<> loaded = CareerAutoplay::loadLevel(missionMode, level, "GamePlay", step); !loaded) {
        state.SkipWithError(("cannot load GamePlay: " + loaded.why()).c_str());
        return false;
    }
    Ref<LevelManager> manager = Object::findSingle<LevelManager>();
    if (!manager || !manager->currlevel) {
        state.SkipWithError("GamePlay has no career level yet (the city scene is still a placeholder)");
        return false;
    }
    std::ostringstream out;
    CareerAutoplay player;
    outcome = player.play(out, step);
    if (!outcome.completed) {
        state.SkipWithError(("level " + std::to_string(missionMode) + ":" + std::to_string(level) +
                             " did not complete: " + outcome.failure)
                                .c_str());
        return false;
    }
    return true;
}

void BM_CareerLevelRealTimeFactor(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        CareerAutoplay::Outcome outcome;
        if (!playLevel(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), outcome)) return;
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

// The whole career: all thirty levels in turn, each from its load to its level complete panel. The
// figure is game time over the wall time of the playing (the loads are left out, as above).
void BM_CareerRealTimeFactor(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        double iterationWall = 0;
        for (int missionMode = 1; missionMode <= 3; ++missionMode) {
            for (int level = 1; level <= 10; ++level) {
                CareerAutoplay::Outcome outcome;
                if (!playLevel(state, missionMode, level, outcome)) return;
                game += outcome.gameSeconds;
                iterationWall += outcome.wallSeconds;
            }
        }
        wall += iterationWall;
        state.SetIterationTime(iterationWall);
    }
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_CareerRealTimeFactor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
