// A height map picture of any bytes: accepted, it holds the samples its header promises, each a
// fraction from 0 to 1 that the collider and the mesh can use; refused, it says why.
#include <cmath>
#include <cstddef>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/physics/HeightMap.h"

namespace {
void run(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Result<HeightMap> map = HeightMap::parsePgm(bytes, "fuzz.pgm");
    if (map.ok() == !map.why().empty()) FuzzTargets::broken("a height map reports a reason exactly when it fails");
    if (!map) return;
    if (map->columns() < 2 || map->rows() < 2 || map->columns() > HeightMap::kMaxSide ||
        map->rows() > HeightMap::kMaxSide)
        FuzzTargets::broken("an accepted height map has 2 to kMaxSide samples a side");
    if (map->samples().size() != static_cast<std::size_t>(map->columns()) * static_cast<std::size_t>(map->rows()))
        FuzzTargets::broken("an accepted height map holds columns x rows samples");
    for (float s : map->samples())
        if (!(s >= 0 && s <= 1)) FuzzTargets::broken("every sample is a fraction from 0 to 1");
}

FuzzTargets::Add add("height_map", run);
}  // namespace
