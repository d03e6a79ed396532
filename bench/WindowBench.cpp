// The game in its window at 1280 x 720: a career level driven by the autopilot with the chase
// camera, every frame simulated, drawn and shown. Reports the median frame rate (`fps`), the 99th
// percentile frame time and how a frame splits between the engine's frame (game code and physics)
// and drawing; a second benchmark shows how drawing grows with the number of visible objects.
// Needs a display: run it under tools/xvfb-test (Xvfb, Mesa's software GL), pinned to two cores:
//   taskset -c 0,1 tools/xvfb-test build/release/curbside_bench --benchmark_filter=Window
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CareerAutoplay.h"
#include "app/FreeRoamAutoplay.h"
#include "app/window/WindowHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"

namespace {
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

std::unique_ptr<WindowHost> openHost(benchmark::State& state) {
    Reflect::resetStatics();
    Log::setEcho(false, false);
    HostOptions o;
    o.prefsPath = ":memory:";
    o.scene = "MainMenu";
    auto host = std::make_unique<WindowHost>(o);
    std::string why;
    if (!host->start(why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return nullptr;
    }
    return host;
}

void WindowGamePlayFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<WindowHost> host = openHost(state);
        if (!host) return;
        std::vector<double> frame, engine, draw;
        frame.reserve(20000);
        engine.reserve(20000);
        draw.reserve(20000);
        int instances = 0, culled = 0;
        CareerAutoplay::FrameStep step = [&] {
            const auto t0 = Clock::now();
            host->frame(1.0 / 60, false);
            const auto t1 = Clock::now();
            host->draw();
            host->window().swap();
            glFinish();
            const auto t2 = Clock::now();
            frame.push_back(ms(t2 - t0));
            engine.push_back(ms(t1 - t0));
            draw.push_back(ms(t2 - t1));
            instances = std::max(instances, host->sceneRenderer().stats().instances);
            culled = std::max(culled, host->sceneRenderer().stats().culled);
        };
        if (Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", step); !loaded) {
            state.SkipWithError(loaded.why().c_str());
            return;
        }
        frame.clear();
        engine.clear();
        draw.clear();
        std::ostringstream events;
        CareerAutoplay player;
        CareerAutoplay::Outcome outcome = player.play(events, step);
        if (!outcome.completed) state.SkipWithError(("the level did not complete: " + outcome.failure).c_str());
        const double median = percentile(frame, 0.5);
        state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
        state.counters["frame_ms_p50"] = median;
        state.counters["frame_ms_p99"] = percentile(frame, 0.99);
        state.counters["engine_ms_p50"] = percentile(engine, 0.5);
        state.counters["draw_ms_p50"] = percentile(draw, 0.5);
        state.counters["draw_ms_p99"] = percentile(draw, 0.99);
        state.counters["frames"] = static_cast<double>(frame.size());
        state.counters["max_instances_drawn"] = instances;
        state.counters["max_culled"] = culled;
    }
}
BENCHMARK(WindowGamePlayFrame)->Iterations(1)->Unit(benchmark::kSecond);

// Drawing alone, with N boxes in a grid in front of the camera (all visible), nothing simulated.
void WindowDrawVisibleBoxes(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    Engine& engine = host->engine();
    SceneObject& camObject = engine.createObject("Camera");
    camObject.setPosition({0, 20, -40});
    camObject.setEulerAngles({25, 0, 0});
    camObject.addComponent<Camera>().isMain = true;
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = engine.createObject("Box");
        o.setPosition({(i % side - side / 2) * 1.5f * 40 / side, 0, (i / side) * 1.5f * 40 / side});
        o.setLocalScale({0.8f * 40 / side, 1, 0.8f * 40 / side});
        o.addComponent<MeshRenderer>().mesh = "box";
    }
    host->frame(1.0 / 60, false);
    for (auto _ : state) {
        host->draw();
        host->window().swap();
        glFinish();
    }
    state.counters["instances"] = host->sceneRenderer().stats().instances;
}
BENCHMARK(WindowDrawVisibleBoxes)->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// Drawing alone, the city from the chase camera at the start of career level 1.
void WindowDrawGamePlay(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    if (Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [&] { host->frame(1.0 / 60, false); }); !loaded) {
        state.SkipWithError(loaded.why().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) host->frame(1.0 / 60, false);
    for (auto _ : state) {
        host->draw();
        host->window().swap();
        glFinish();
    }
    state.counters["instances"] = host->sceneRenderer().stats().instances;
    state.counters["draw_calls"] = host->sceneRenderer().stats().drawCalls;
}
BENCHMARK(WindowDrawGamePlay)->Unit(benchmark::kMillisecond);

// Drawing alone in free roaming: the chase camera's view and the map camera's whole city for the
// minimap (`map_ms` is the difference a frame pays for the map).
void WindowDrawFreeRoam(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    if (Result<> loaded = FreeRoamAutoplay::load("GamePlay", [&] { host->frame(1.0 / 60, false); }); !loaded) {
        state.SkipWithError(loaded.why().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) host->frame(1.0 / 60, false);
    auto drawFrames = [&](int n) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < n; ++i) {
            host->draw();
            host->window().swap();
            glFinish();
        }
        return ms(Clock::now() - start) / n;
    };
    for (auto _ : state) drawFrames(1);
    const double withMap = drawFrames(20);
    Camera* map = nullptr;
    host->engine().forEachObject([&](SceneObject& o) {
        if (Ref<Camera> c = o.getComponent<Camera>(); c && !c->targetTexture.empty()) map = c.get();
        return map != nullptr;
    });
    if (map) map->object().setActive(false);
    const double withoutMap = drawFrames(20);
    state.counters["map_ms"] = withMap - withoutMap;
    state.counters["instances"] = host->sceneRenderer().stats().instances;
}
BENCHMARK(WindowDrawFreeRoam)->Unit(benchmark::kMillisecond);
}  // namespace
