// A full scene load of 5,000 objects (read, parse, build, resolve references, load walk): the
// goal is under 100 ms in a Release build.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Colour.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonAsset.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace {
class BenchMover : public Behaviour {
public:
    float speed = 0;
    Vec3 axis;
    std::string label;
    Ref<SceneObject> target;
    int created = 0;
    void onCreate() override { ++created; }
};

class BenchTint : public Component {
public:
    Colour colour;
    int layerMask = 0;
};

// Groups of ten: a parent with nine children, each with a transform and one or two components,
// and a reference to a sibling or the group's parent.
std::filesystem::path writeScene(int objects) {
    std::string text = R"({"name": "Bench", "objects": [)";
    int made = 0;
    for (int group = 0; made < objects; ++group) {
        if (group) text += ",\n";
        text += fmt::format(R"({{"name": "G{}", "position": [{}, 0, {}], "rotation": [0, {}, 0], "components": [)"
                            R"({{"type": "BenchTint", "colour": [0.5, 0.25, 1, 1], "layerMask": {}}}], "children": [)",
                            group, group % 100, group / 100, group % 360, group);
        ++made;
        for (int c = 0; c < 9 && made < objects; ++c, ++made) {
            if (c) text += ",";
            text += fmt::format(
                R"({{"name": "C{}", "position": [{}, 1.5, -2], "scale": [1, 2, 1], "components": [)"
                R"({{"type": "BenchMover", "speed": {}.5, "axis": [0, 1, 0], "label": "mover {}", "target": "{}"}})",
                c, c, c, c, c ? "../C0" : "..");
            if (c % 2) text += R"(, {"type": "BenchTint", "colour": {"r": 1, "g": 0, "b": 0}})";
            text += "]}";
        }
        text += "]}";
    }
    text += "]}\n";
    auto file = std::filesystem::temp_directory_path() / fmt::format("curbside-bench-{}.json", ::getpid());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}
}  // namespace

REGISTER_CLASS(BenchMover, Behaviour) {
    c.field("speed", &BenchMover::speed);
    c.field("axis", &BenchMover::axis);
    c.field("label", &BenchMover::label);
    c.field("target", &BenchMover::target);
}

REGISTER_CLASS(BenchTint, Component) {
    c.field("colour", &BenchTint::colour);
    c.field("layerMask", &BenchTint::layerMask);
}

static void BM_SceneLoad(benchmark::State& state) {
    Engine engine;
    const auto file = writeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        engine.clearAll();
        state.ResumeTiming();
        if (!SceneManager::loadNow(file.string())) state.SkipWithError("the generated scene did not load");
    }
    if (engine.sceneRoots().size() != static_cast<std::size_t>(state.range(0) + 9) / 10)
        state.SkipWithError("the scene has the wrong number of groups");
    state.counters["objects"] = static_cast<double>(state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Unit(benchmark::kMillisecond);

// The city scene as shipped, split in two: reading and parsing its JSON text, then the whole load
// (parse, build the objects, resolve references, the load walk, the physics bodies). Building is
// the difference between the two. A reload (the career's next level) builds from the document the
// loader kept, without parsing.
static void BM_GamePlayJsonParse(benchmark::State& state) {
    const std::string file = CURBSIDE_SOURCE_DIR "/assets/scenes/GamePlay.json";
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Result<nlohmann::ordered_json> json = JsonAsset::parse<nlohmann::ordered_json>(text);
        if (!json) state.SkipWithError(("GamePlay.json does not parse: " + json.why()).c_str());
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_GamePlayJsonParse)->Unit(benchmark::kMillisecond);

static void gamePlayLoads(benchmark::State& state, bool first) {
    Reflect::resetStatics();
    Prefs::setCurrent(std::make_unique<MemoryPrefs>());
    SceneManager::clearExtraAssetRoots();
    SceneManager::addAssetRoot(CURBSIDE_SOURCE_DIR "/assets");
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.clearAll();
        if (first) SceneLoader::forgetKeptDocument();
        state.ResumeTiming();
        if (!SceneManager::loadNow("GamePlay")) state.SkipWithError("cannot load GamePlay");
    }
    SceneLoader::forgetKeptDocument();
}
static void BM_GamePlayFullLoad(benchmark::State& state) { gamePlayLoads(state, true); }
static void BM_GamePlayReload(benchmark::State& state) { gamePlayLoads(state, false); }
BENCHMARK(BM_GamePlayFullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayReload)->Unit(benchmark::kMillisecond);
