// The built-in meshes: the sizes the scenes are authored for, and every triangle wound to face out
// (the renderer culls back faces, so a wrongly wound one is a hole in the world).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/desktop/gl/PrimitiveMesh.h"

namespace {
struct Extent {
    const char* name;
    float x, y, z;  // full size along each axis
};

void bounds(const MeshData& m, float lo[3], float hi[3]) {
    for (int a = 0; a < 3; ++a) lo[a] = 1e9f, hi[a] = -1e9f;
    for (const MeshVertex& v : m.vertices) {
        const float p[3] = {v.px, v.py, v.pz};
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
}
}  // namespace

TEST(PrimitiveMesh, EveryPrimitiveHasItsAuthoredSize) {
    const Extent table[] = {{"box", 1, 1, 1},  {"sphere", 1, 1, 1},  {"cylinder", 1, 2, 1}, {"capsule", 1, 2, 1},
                            {"cone", 1, 1, 1}, {"plane", 10, 0, 10}, {"torus", 1, 0.2f, 1}, {"quad", 1, 1, 0}};
    for (const Extent& e : table) {
        MeshKind kind;
        ASSERT_TRUE(PrimitiveMesh::kindOf(e.name, kind)) << e.name;
        MeshData m = PrimitiveMesh::build(kind);
        ASSERT_FALSE(m.indices.empty()) << e.name;
        EXPECT_EQ(m.indices.size() % 3, 0u) << e.name;
        float lo[3], hi[3];
        bounds(m, lo, hi);
        const float want[3] = {e.x, e.y, e.z};
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a] - lo[a], want[a], 0.01f) << e.name << " axis " << a;
            EXPECT_NEAR(hi[a] + lo[a], 0, 0.01f) << e.name << " is centred on axis " << a;
        }
    }
    MeshKind kind;
    EXPECT_FALSE(PrimitiveMesh::kindOf("teapot", kind));
}

TEST(PrimitiveMesh, TrianglesFaceOutwardForTheLeftHandedScreen) {
    // Counter-clockwise on a left-handed screen: the plain cross product points into the shape.
    for (const char* name : {"box", "sphere", "cylinder", "capsule", "cone", "plane", "torus", "quad"}) {
        MeshKind kind;
        ASSERT_TRUE(PrimitiveMesh::kindOf(name, kind));
        MeshData m = PrimitiveMesh::build(kind);
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& c = m.vertices[m.indices[i + 2]];
            const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
            const float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
            const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
            const float nx = a.nx + b.nx + c.nx, ny = a.ny + b.ny + c.ny, nz = a.nz + b.nz + c.nz;
            if (cx * nx + cy * ny + cz * nz > 1e-9f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}
