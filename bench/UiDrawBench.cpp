// The city HUD as the window draws it each frame: laying out every active canvas, building the
// draw list once the atlas is warm, and routing a finger (a hit test). Goal: well under a
// millisecond a frame each, in an optimised build, so the UI costs little of a 60 fps frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/desktop/ui/UiDrawBuilder.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiLayout.h"

namespace {
struct CityHud {
    Engine* engine = nullptr;
    bool ok = false;
    CityHud() {
        Reflect::resetStatics();
        Log::setEcho(false, false);
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
        Prefs::current().setString("VehicleControl", "buttons");
        Prefs::current().setInt("ControlsPopUpOnceShow", 1);
        engine = new Engine();
        ok = SceneManager::loadNow("GamePlay").ok();
        if (ok) engine->runFrames(1);
    }
    ~CityHud() {
        delete engine;
        Reflect::resetStatics();
        Prefs::setCurrent(nullptr);
    }
};

void BM_UiLayoutCityHud(benchmark::State& state) {
    CityHud hud;
    if (!hud.ok) return state.SkipWithError("cannot load GamePlay");
    UiLayout layout;
    for (auto _ : state) {
        layout.update(1280, 720);
        benchmark::DoNotOptimize(layout.nodes().data());
    }
    state.counters["nodes"] = static_cast<double>(layout.nodes().size());
}
BENCHMARK(BM_UiLayoutCityHud)->Unit(benchmark::kMicrosecond);

void BM_UiDrawListCityHud(benchmark::State& state) {
    CityHud hud;
    if (!hud.ok) return state.SkipWithError("cannot load GamePlay");
    UiDrawBuilder builder;
    UiDrawList list;
    builder.build(list, 1280, 720);  // warm: glyphs rasterised
    for (auto _ : state) {
        builder.build(list, 1280, 720);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_UiDrawListCityHud)->Unit(benchmark::kMicrosecond);

void BM_UiHitTestCityHud(benchmark::State& state) {
    CityHud hud;
    if (!hud.ok) return state.SkipWithError("cannot load GamePlay");
    UiLayout layout;
    layout.update(1280, 720);
    float x = 0;
    for (auto _ : state) {
        x = x >= 1280 ? 0 : x + 37;
        benchmark::DoNotOptimize(layout.handlerAt(x, 600));
    }
}
BENCHMARK(BM_UiHitTestCityHud)->Unit(benchmark::kNanosecond);
}  // namespace
