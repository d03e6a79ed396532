#pragma once
// The built-in meshes a MeshRenderer names ("box", "sphere", ...), as triangles with normals, in the
// sizes the scenes are authored for: a unit box, sphere and quad, a cylinder and capsule two metres
// tall and one wide, a cone one metre tall, a ten-metre plane facing up, a flat ring torus one metre
// across. Terrains are named meshes (TerrainMesh), built from their height maps.
#include <cstdint>
#include <string_view>
#include <vector>

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, Torus, Quad, Count };

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

class PrimitiveMesh {
public:
    // The kind a renderer's mesh name stands for; false for names that are no primitive.
    static bool kindOf(std::string_view name, MeshKind& kind);
    // Triangles wound counter-clockwise as seen from outside, on the left-handed screen the
    // renderer draws to, so back faces can be culled.
    static MeshData build(MeshKind kind);
};
