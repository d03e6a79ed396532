// Painting every HUD sprite that has no picture on disk, as the first gameplay frame does once.
// Goal: under 20 ms in an optimised build, once, on the first frame after the gameplay scene loads.
#include <benchmark/benchmark.h>

#include "platform/desktop/ui/UiSpriteArt.h"

namespace {
constexpr const char* kHudSprites[] = {"arrow_left", "arrow_right", "pedal_gas", "pedal_brake", "handbrake", "pause",
                                       "help",       "garage",      "camera",    "reset",       "siren",     "clock",
                                       "tachometer", "needle",      "crashed",   "time_up"};

void BM_PaintHudSprites(benchmark::State& state) {
    UiSpriteArt::Picture p;
    for (auto _ : state)
        for (const char* name : kHudSprites) {
            UiSpriteArt::paint(name, p);
            benchmark::DoNotOptimize(p.rgba.data());
        }
}
BENCHMARK(BM_PaintHudSprites)->Unit(benchmark::kMillisecond);
}  // namespace
