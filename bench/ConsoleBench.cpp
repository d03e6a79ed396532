// A script of 10,000 `frames 1` commands on an empty scene; the goal is well under a second in an
// optimised build, so that long scripted runs are bound by the game, not by the console.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/console/Console.h"
#include "app/console/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {
void BM_ConsoleTenThousandFrameCommands(benchmark::State& state) {
    std::string script;
    for (int i = 0; i < 10000; ++i) script += "frames 1\n";
    SceneManager::addAssetRoot(std::string(CURBSIDE_SOURCE_DIR) + "/tests/assets");
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        std::ostringstream out, report;
        Console console(out);
        if (console.run("load console_empty").outcome != Console::Result::Outcome::Ok) {
            state.SkipWithError("cannot load console_empty");
            break;
        }
        std::istringstream in(script);
        state.ResumeTiming();
        int code = ScriptRunner::runScript(console, in, report);
        benchmark::DoNotOptimize(code);
    }
    SceneManager::clearExtraAssetRoots();
}
}  // namespace

BENCHMARK(BM_ConsoleTenThousandFrameCommands)->Unit(benchmark::kMillisecond);
