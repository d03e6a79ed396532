// Loading a scene of N plain objects, all at the top level or all children of one object: the two
// shapes cost the same per object (loading replaces the previous copy, so tearing a scene down is
// counted too).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {
std::filesystem::path writeScene(int objects, bool nested) {
    std::string items;
    items.reserve(static_cast<std::size_t>(objects) * 48);
    for (int i = 0; i < objects; ++i) {
        if (i) items += ",";
        items += fmt::format(R"({{"name": "O{}", "position": [{}, 0, 0]}})", i, i % 100);
    }
    std::string text = nested ? R"({"name": "Shape", "objects": [{"name": "Holder", "children": [)" + items + "]}]}\n"
                              : R"({"name": "Shape", "objects": [)" + items + "]}\n";
    auto file = std::filesystem::temp_directory_path() /
                fmt::format("curbside-shape-{}-{}-{}.json", ::getpid(), objects, nested ? "nested" : "flat");
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

void loadShape(benchmark::State& state, bool nested) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    const auto file = writeScene(n, nested);
    for (auto _ : state)
        if (!SceneManager::loadNow(file.string())) state.SkipWithError("the generated scene did not load");
    engine.clearAll();
    state.counters["objects"] = n;
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove(file);
}
}  // namespace

static void BM_SceneLoadFlat(benchmark::State& state) { loadShape(state, false); }
static void BM_SceneLoadNested(benchmark::State& state) { loadShape(state, true); }
BENCHMARK(BM_SceneLoadFlat)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadNested)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
