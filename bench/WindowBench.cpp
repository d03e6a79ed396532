// The game in its window at 1280 x 720: a career level driven by the autopilot with the chase
// camera, every frame simulated, drawn and shown, with the HUD and its minimap (hud:1) or the 3D
// scene alone (hud:0). Reports the median frame rate (`fps`), the 99th percentile frame time and how
// a frame splits between the engine's frame (game code and physics) and drawing; others show how
// drawing grows with the number of visible objects, and what each part of one frame costs.
// Needs a display: run it under tools/xvfb-test (Xvfb, Mesa's software GL), pinned to two cores:
//   taskset -c 0,1 tools/xvfb-test build/release/curbside_bench --benchmark_filter=Window
// CURBSIDE_BENCH_FRAMES=FILE writes each frame's times (and the UI's fill) of WindowGamePlayFrame;
// CURBSIDE_BENCH_SHOT=FILE.png writes the first frame of WindowDrawGamePlayParts.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/window/WindowHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/desktop/gl/FrameCapture.h"
#include "platform/desktop/gl/OverlayRenderer.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#if CURBSIDE_UI_DRAW
#include "platform/desktop/ui/UiDrawBuilder.h"
#endif

namespace {
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds of processor time used by every thread of the process (the driver's rasteriser
// threads too): steadier than the wall clock on a machine shared with other work.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Pixels the UI's triangles cover, in screens: what a software renderer pays for.
double fillScreens(const UiDrawList& list, int w, int h) {
    double fill = 0;
    for (std::size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
        const UiVertex &a = list.vertices[i], &b = list.vertices[i + 1], &c = list.vertices[i + 2];
        fill += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return w > 0 && h > 0 ? fill / (static_cast<double>(w) * h) : 0;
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

// The minimap as the HUD shows it: the scene's own when it has a map camera (the free modes), else
// one over the car drawing into a 240 x 240 panel at the top left, so the bench always pays for the
// map's view. Returns 1 when the scene had its own.
int ensureMinimap(Engine& engine) {
    bool own = false;
    SceneObject* canvas = nullptr;
    engine.forEachObject([&](SceneObject& o) {
        if (Ref<Camera> c = o.getComponent<Camera>(); c && !c->targetTexture.empty()) own = true;
        if (!canvas && o.getComponent<Canvas>()) canvas = &o;
        return own;
    });
    if (own) return 1;
    Ref<SceneObject> car = Autopilot::playerCar();
    if (!car || !canvas) return 0;
    SceneObject& eye = engine.createObject("BenchMapCamera", car.get());
    eye.setLocalPosition({0, 120, 0});
    eye.setEulerAngles({90, 0, 0});
    Camera& cam = eye.addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 60;
    cam.aspect = 1;
    cam.farClip = 300;
    cam.targetTexture = "BenchMinimap";
    SceneObject& panel = engine.createObject("BenchMinimap", canvas);
    RectTransform& rect = panel.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1, 0};
    rect.sizeDelta = {240, 240, 0};
    rect.setAnchoredPosition({20, -130, 0});
    panel.addComponent<Image>().cameraTarget = "BenchMinimap";
    return 0;
}

// Argument: 1 draws the HUD (with the minimap), 0 the 3D scene alone.
void WindowGamePlayFrame(benchmark::State& state) {
    const bool hud = state.range(0) != 0;
    for (auto _ : state) {
        std::unique_ptr<WindowHost> host = openHost(state);
        if (!host) return;
        std::vector<double> fills;
        fills.reserve(20000);
        host->drawUi(hud);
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
            int w = 0, h = 0;
            host->window().drawableSize(w, h);
            frame.push_back(ms(t2 - t0));
            fills.push_back(fillScreens(host->uiDrawList(), w, h));
            engine.push_back(ms(t1 - t0));
            draw.push_back(ms(t2 - t1));
            instances = std::max(instances, host->sceneRenderer().stats().instances);
            culled = std::max(culled, host->sceneRenderer().stats().culled);
        };
        if (Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", step); !loaded) {
            state.SkipWithError(loaded.why().c_str());
            return;
        }
        if (hud) state.counters["minimap_from_scene"] = ensureMinimap(host->engine());
        // One more frame before measuring, the map's first among them: the driver compiles its code
        // for a new kind of drawing the first time it sees one.
        step();
        frame.clear();
        engine.clear();
        draw.clear();
        fills.clear();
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
        state.counters["ui_fill_screens_p50"] = percentile(fills, 0.5);
        state.counters["ui_fill_screens_max"] = percentile(fills, 1.0);
        if (const char* path = std::getenv("CURBSIDE_BENCH_FRAMES")) {
            // One line a frame, to see which frames are the slow ones.
            std::ofstream out(path);
            out << "frame_ms,engine_ms,draw_ms,ui_fill_screens\n";
            for (std::size_t i = 0; i < frame.size(); ++i)
                out << frame[i] << ',' << engine[i] << ',' << draw[i] << ',' << fills[i] << '\n';
        }
        // The minimap's camera drew into its texture (on its own frames, a third of them).
        state.counters["minimap_drawn"] = hud && SceneRenderer::targetTexture(Camera::targetId("BenchMinimap")) != 0;
    }
}
BENCHMARK(WindowGamePlayFrame)->ArgName("hud")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The real window's frames at the start of career level 1 on a first start: the steering question
// up over the stopped level, its HUD and the city behind, as a player first sees it (`question` says
// it stayed up). Every frame simulated, drawn and shown, as WindowGamePlayFrame does.
void WindowLevelStartFrame(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    if (Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [&] { host->frame(1.0 / 60, false); }); !loaded) {
        state.SkipWithError(loaded.why().c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) host->frame(1.0 / 60, true);
    std::vector<double> frame;
    frame.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        host->frame(1.0 / 60, false);
        host->draw();
        host->window().swap();
        glFinish();
        frame.push_back(ms(Clock::now() - t0));
    }
    const double median = percentile(frame, 0.5);
    state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
    state.counters["frame_ms_p50"] = median;
    state.counters["frame_ms_p99"] = percentile(frame, 0.99);
    int w = 0, h = 0;
    host->window().drawableSize(w, h);
    state.counters["ui_fill_screens"] = fillScreens(host->uiDrawList(), w, h);
    // The question stops the game's time while it waits.
    state.counters["question"] = Time::timeScale() == 0;
}
BENCHMARK(WindowLevelStartFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// Drawing alone, with N boxes in a grid in front of the camera (all visible), nothing simulated.
void WindowDrawVisibleBoxes(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    Engine& engine = host->engine();
    // The menu behind has its own main camera, which would come first: this one alone is main.
    engine.forEachObject([](SceneObject& o) {
        for (Ref<Camera> c : o.getComponents<Camera>()) c->isMain = false;
        return false;
    });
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

#if CURBSIDE_UI_DRAW
// The same frame in its parts, each finished before the next starts: building the UI's draw list,
// the 3D scene (with the minimap's view on its frames), and the UI over it.
void WindowDrawGamePlayParts(benchmark::State& state) {
    std::unique_ptr<WindowHost> host = openHost(state);
    if (!host) return;
    if (Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [&] { host->frame(1.0 / 60, false); }); !loaded) {
        state.SkipWithError(loaded.why().c_str());
        return;
    }
    state.counters["minimap_from_scene"] = ensureMinimap(host->engine());
    for (int i = 0; i < 30; ++i) host->frame(1.0 / 60, false);
    UiDrawBuilder builder;
    OverlayRenderer overlay;
    std::string why;
    if (!overlay.init(why)) return state.SkipWithError(why.c_str());
    UiDrawList list;
    int w = 0, h = 0;
    host->window().drawableSize(w, h);
    std::vector<double> build, scene, ui, sceneCpu, uiCpu;
    SceneRenderer& renderer = host->sceneRenderer();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        builder.build(list, w, h);
        const auto t1 = Clock::now();
        const double c1 = cpuMs();
        renderer.setShade(list.shade);
        renderer.draw(host->engine(), w, h, 0);
        glFinish();
        const auto t2 = Clock::now();
        const double c2 = cpuMs();
        overlay.draw(list, w, h);
        glFinish();
        const auto t3 = Clock::now();
        const double c3 = cpuMs();
        sceneCpu.push_back(c2 - c1);
        uiCpu.push_back(c3 - c2);
        if (const char* shot = std::getenv("CURBSIDE_BENCH_SHOT"); shot && build.empty()) {
            // What the parts add up to, for a look (the README's pictures come from --screenshot).
            std::string failed;
            if (!FrameCapture::writePng(shot, w, h, failed)) std::cerr << failed << "\n";
        }
        host->window().swap();
        build.push_back(ms(t1 - t0));
        scene.push_back(ms(t2 - t1));
        ui.push_back(ms(t3 - t2));
    }
    state.counters["ui_build_ms_p50"] = percentile(build, 0.5);
    state.counters["scene_ms_p50"] = percentile(scene, 0.5);
    state.counters["scene_ms_p99"] = percentile(scene, 0.99);
    state.counters["ui_draw_ms_p50"] = percentile(ui, 0.5);
    state.counters["scene_cpu_ms_p50"] = percentile(sceneCpu, 0.5);
    state.counters["ui_draw_cpu_ms_p50"] = percentile(uiCpu, 0.5);
    state.counters["ui_draw_calls"] = overlay.drawCalls();
    state.counters["ui_fill_screens"] = fillScreens(list, w, h);
}
BENCHMARK(WindowDrawGamePlayParts)->Unit(benchmark::kMillisecond);
#endif
}  // namespace
