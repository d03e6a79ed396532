// A materials file of any bytes: it defines every entry, each with colours a renderer can use, or,
// refused, leaves the library as it was.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzScratch.h"
#include "FuzzTargets.h"
#include "platform/media/MaterialLibrary.h"

namespace {
bool finite(const Colour& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Every material the file defined has colours a renderer can use.
void checkFinite(const std::uint8_t* data, std::size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    for (const auto& entry : doc["materials"]) {
        const Material* m = MaterialLibrary::find(entry["name"].get<std::string>());
        if (!m) FuzzTargets::broken("a loaded material is defined");
        if (!finite(m->colour) || !finite(m->horizonColour)) FuzzTargets::broken("a loaded colour is finite");
    }
}

void run(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzScratch::folder() + "/materials.json";
    FuzzScratch::write(path, data, size);

    MaterialLibrary::reset(/*forgetDefinitions=*/true);
    Material sentinel;
    sentinel.name = "fuzz_sentinel";
    sentinel.colour = Colour{0.25f, 0.5f, 0.75f, 1};
    MaterialLibrary::define(sentinel);

    Result<> loaded = MaterialLibrary::loadFile(path);
    bool ok = loaded.ok();
    if (ok == !loaded.why().empty()) FuzzTargets::broken("a materials load reports a reason exactly when it fails");
    const Material* kept = MaterialLibrary::find("fuzz_sentinel");
    if (!ok && (!kept || kept->colour.r != 0.25f || kept->colour.g != 0.5f || kept->colour.b != 0.75f))
        FuzzTargets::broken("a refused materials file changes nothing");
    if (ok) checkFinite(data, size);
    MaterialLibrary::reset();
}

FuzzTargets::Add add("materials", run);
}  // namespace
