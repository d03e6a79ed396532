/*
 * Turns a height map into an indexed triangle grid: one vertex per sample, stored row by row, then
 * two triangles per cell that pick those vertices by column and row. Loading by name looks the map
 * up first and passes a failed lookup on, so building only runs on a map that was found.
 */
#include "platform/desktop/gl/TerrainMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/HeightMap.h"

MeshData TerrainMesh::build(const HeightMap& map) {
    const int columns = map.columns(), rows = map.rows();
    // Five columns give a step of 0.25, so x runs from -0.5 to 0.5. Both counts must be at least
    // 2, or this divides by zero.
    const float dx = 1.0f / static_cast<float>(columns - 1);
    const float dz = 1.0f / static_cast<float>(rows - 1);
    MeshData out;
    out.vertices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Slopes from the neighbours on either side (one side only at the edges).
            const int i0 = std::max(0, i - 1), i1 = std::min(columns - 1, i + 1);
            const int j0 = std::max(0, j - 1), j1 = std::min(rows - 1, j + 1);
            const float sx = (map.at(i1, j) - map.at(i0, j)) / (static_cast<float>(i1 - i0) * dx);
            const float sz = (map.at(i, j1) - map.at(i, j0)) / (static_cast<float>(j1 - j0) * dz);
            // The unscaled normal is (-sx, 1, -sz); its fixed 1 keeps the length from ever being
            // zero, even on flat ground.
            const float len = std::sqrt(sx * sx + 1 + sz * sz);
            out.vertices.push_back({static_cast<float>(i) * dx - 0.5f, map.at(i, j), static_cast<float>(j) * dz - 0.5f,
                                    -sx / len, 1 / len, -sz / len});
        }
    }
    out.indices.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    // Must match the order the vertices were pushed in: with 5 columns, column 2 of row 1 is
    // vertex 7.
    const auto at = [columns](int i, int j) { return static_cast<std::uint32_t>(j * columns + i); };
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            // The collider cuts each cell from its south-east corner to its north-west one; both
            // triangles wound counter-clockwise as seen from above on the left-handed screen.
            out.indices.insert(out.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
            out.indices.insert(out.indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return out;
}

Result<MeshData> TerrainMesh::load(std::string_view name) {
    Result<std::shared_ptr<const HeightMap>> map = HeightMap::find(name);
    if (!map) return map.failure();
    return build(**map);
}
