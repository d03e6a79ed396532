// Each map's boundary as the window draws it: the car stopped at the end of a road, facing the
// edge, and the wall (or fence) standing across the view in its own colour, taller than the car.
// CURBSIDE_TEST_PICTURES=DIR keeps each picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WindowFixture.h"

#include "platform/core/Quat.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Material.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/physics/Physics.h"

namespace {
constexpr std::uint64_t kSeed = 1;

struct EdgeCase {
    const char* map;
    const char* material;
    float x, z;   // where the car stops, facing +Z
    float wallZ;  // the boundary's inner face ahead of it
};

class BoundaryWindowTest : public WindowFixture, public ::testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
    }
    float ground(float x, float z) const {
        return Physics::groundBelow({x, 300, z}, 600, car.get()).value_or(0);
    }
};
}  // namespace

TEST_P(BoundaryWindowTest, TheWallStandsAcrossTheEndOfTheRoad) {
    const EdgeCase& c = GetParam();
    Random::seed(kSeed);  // the city's sky is drawn at random: a sunny one
    ASSERT_NO_FATAL_FAILURE(loadFreeRoam(FreeRoamAutoplay::sceneOf(c.map)));
    car->setPositionAndRotation({c.x, ground(c.x, c.z) + 0.5f, c.z}, Quat::euler(0, 0, 0));
    frames(120);
    picture((std::string("boundary_") + c.map).c_str());

    const Material* m = MaterialLibrary::find(c.material);
    ASSERT_TRUE(m) << c.material;
    const Rgb wall = rgb(m->colour);
    // Low and high on the wall's face, straight ahead: its colour, not the sky's or the land's.
    for (float up : {1.0f, 3.5f}) {
        Rgb s{0, 0, 0};
        ASSERT_TRUE(seen({c.x, ground(c.x, c.wallZ - 0.5f) + up, c.wallZ}, s)) << up;
        EXPECT_GT(hueLikeness(s, wall), 0.97f) << up << " m up: " << s.r << ", " << s.g << ", " << s.b;
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, BoundaryWindowTest,
                         ::testing::Values(EdgeCase{"city", "BoundaryConcrete", 402, 795, 830},
                                           EdgeCase{"offroad", "FenceTimber", 1.75f, 405, 440},
                                           EdgeCase{"village", "StoneWall", 161.5f, 500, 535}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.map); });
