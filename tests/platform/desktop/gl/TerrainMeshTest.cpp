// The drawn terrain: it lies exactly where the collider's rays find the ground, faces up for the
// left-handed screen, has the slopes' normals, and says why a height map cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestAssets.h"
#include "platform/core/Engine.h"
#include "platform/desktop/gl/TerrainMesh.h"
#include "platform/physics/HeightMap.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TerrainCollider.h"

namespace {
// The mesh's height under the unit point (u, w), from the triangle that holds it; NaN outside.
float meshHeight(const MeshData& m, float u, float w) {
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        // Barycentric coordinates in the ground plane.
        const float d = (b.pz - c.pz) * (a.px - c.px) + (c.px - b.px) * (a.pz - c.pz);
        const float l1 = ((b.pz - c.pz) * (u - c.px) + (c.px - b.px) * (w - c.pz)) / d;
        const float l2 = ((c.pz - a.pz) * (u - c.px) + (a.px - c.px) * (w - c.pz)) / d;
        const float l3 = 1 - l1 - l2;
        if (l1 >= -1e-6f && l2 >= -1e-6f && l3 >= -1e-6f) return l1 * a.py + l2 * b.py + l3 * c.py;
    }
    return NAN;
}
}  // namespace

TEST(TerrainMesh, LiesWhereTheColliderFindsTheGround) {
    // Uneven on purpose, so either way of cutting a cell would show.
    std::vector<float> samples;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 9; ++i) samples.push_back(static_cast<float>((i * 7 + j * 13) % 10) / 9.0f);
    auto map = std::make_shared<const HeightMap>(9, 7, samples);
    Engine engine;
    SceneObject& ground = engine.createObject("Ground");
    ground.setPosition({10, -2, 20});
    ground.setLocalScale({32, 6, 18});
    ground.addComponent<TerrainCollider>().setHeights(map);
    const MeshData mesh = TerrainMesh::build(*map);
    ASSERT_EQ(mesh.vertices.size(), 63u);
    ASSERT_EQ(mesh.indices.size(), 8u * 6u * 6u);

    for (float u = -0.49f; u < 0.5f; u += 0.037f) {
        for (float w = -0.49f; w < 0.5f; w += 0.041f) {
            RaycastHit hit;
            const Vec3 above{10 + u * 32, 50, 20 + w * 18};
            ASSERT_TRUE(Physics::raycast(above, {0, -1, 0}, 100, Physics::kAllLayers, hit)) << u << ", " << w;
            EXPECT_NEAR(hit.point.y, -2 + 6 * meshHeight(mesh, u, w), 1e-3f) << u << ", " << w;
        }
    }
}

TEST(TerrainMesh, FacesUpAndCarriesTheSlopesNormals) {
    // A plane rising one unit eastwards over the unit square: its normal is (-1, 1, 0) / sqrt 2.
    std::vector<float> samples;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) samples.push_back(static_cast<float>(i) / 4.0f);
    const MeshData mesh = TerrainMesh::build(HeightMap(5, 4, samples));
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const float ux = b.px - a.px, uz = b.pz - a.pz, vx = c.px - a.px, vz = c.pz - a.pz;
        // Counter-clockwise on the left-handed screen from above: the cross product points down.
        EXPECT_LT(uz * vx - ux * vz, 0) << "triangle " << i / 3;
    }
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.nx, -0.7071f, 1e-4f);
        EXPECT_NEAR(v.ny, 0.7071f, 1e-4f);
        EXPECT_NEAR(v.nz, 0, 1e-4f);
    }
}

TEST(TerrainMesh, LoadsByTheHeightMapsNameOrSaysWhyNot) {
    TestAssets assets;
    Result<MeshData> hills = TerrainMesh::load("hills");
    ASSERT_TRUE(hills) << hills.why();
    EXPECT_EQ(hills->vertices.size(), 257u * 257u);
    Result<MeshData> missing = TerrainMesh::load("teapot");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.why().find("no meshes/teapot.pgm"), std::string::npos) << missing.why();
}
