#pragma once
// The drawn surface of a terrain, built from its height map: the same one-metre square around the
// origin, heights 0 to 1, that a TerrainCollider spreads over its object's scale, split into the
// same triangles as the collider's, so the car's wheels stand on what is drawn. Normals come from
// the slopes around each sample. A MeshRenderer names it by the height map's name.
#include <string_view>

#include "platform/core/Result.h"
#include "platform/desktop/gl/PrimitiveMesh.h"

class HeightMap;

class TerrainMesh {
public:
    static MeshData build(const HeightMap& map);
    // The mesh of the height map of that name (meshes/NAME.pgm under an asset root).
    static Result<MeshData> load(std::string_view name);
};
