// The limousine on rolling ground (tests/assets/scenes/terrain_drive.json: a track north over a
// ramp, a dip and swells), driven through its pedals and steering as the autopilot drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kDegrees = 57.29578f;

struct VehicleTerrainTest : ::testing::Test {
    TestAssets assets;
    Engine engine;
    SceneObject* car = nullptr;
    VehicleController* vc = nullptr;

    void SetUp() override {
        ASSERT_TRUE(SceneManager::loadNow("terrain_drive"));
        car = engine.findWithTagFirst("Player").get();
        ASSERT_TRUE(car);
        vc = car->getComponent<VehicleController>().get();
        ASSERT_TRUE(vc);
    }
    // The ground under the car (layer 0; the car is on layer 8).
    float groundUnder(Vec3 p) {
        RaycastHit hit;
        if (!Physics::raycast({p.x, p.y + 30, p.z}, {0, -1, 0}, 100, 1, hit)) return -1000;
        return hit.point.y;
    }
    float tilt() const { return std::acos(std::clamp(car->up().y, -1.0f, 1.0f)) * kDegrees; }
    // Holds the track's centre line (x = 0, northwards) at `kmh`, as the autopilot steers and
    // works the pedals: pure pursuit a dozen metres ahead, the accelerator in proportion.
    void steer(float kmh) {
        const Vec3 p = car->position();
        const Vec3 fwd = car->forward();
        const float look = 12;
        const float alpha = std::atan2(-p.x, look) - std::atan2(fwd.x, fwd.z);
        const float wheelBase = 3.8f;
        const float delta = std::atan2(2 * wheelBase * std::sin(alpha), look);
        vc->steer = std::clamp(delta / (vc->maxSteerAngle / kDegrees), -1.0f, 1.0f);
        const float error = kmh / 3.6f - vc->forwardSpeed();
        vc->accelForward = error > 0.3f ? std::clamp(error / 4, 0.25f, 1.0f) : 0;
        vc->accelBack = error < -1 ? std::clamp(-error / 5, 0.2f, 1.0f) : 0;
    }
};
}  // namespace

TEST_F(VehicleTerrainTest, DrivesOverTheRampTheDipAndTheSwellsUprightAndNeverThroughTheGround) {
    for (float kmh : {30.0f, 50.0f, 70.0f}) {
        SCOPED_TRACE(kmh);
        SetUp();  // a fresh load for each speed
        float worstTilt = 0, lowestClearance = 1e9f, rampTop = -1e9f, dipBottom = 1e9f;
        int frames = 0;
        for (; frames < 90 * 60 && car->position().z < 175; ++frames) {
            steer(kmh);
            engine.runFrame();
            const Vec3 p = car->position();
            worstTilt = std::max(worstTilt, tilt());
            // The bottom of the body (0.3 m above the car's origin) against the ground under it.
            const Vec3 bottom = p + car->up() * 0.3f;
            lowestClearance = std::min(lowestClearance, bottom.y - groundUnder(bottom));
            if (p.z > -85 && p.z < -75) rampTop = std::max(rampTop, p.y);
            if (p.z > 35 && p.z < 45) dipBottom = std::min(dipBottom, p.y);
        }
        EXPECT_GE(car->position().z, 175.0f) << "stuck at " << car->position().z;
        EXPECT_LT(std::fabs(car->position().x), 1.5f);
        EXPECT_GT(rampTop, 14.5f);  // up on the plateau, 5 m above the start
        EXPECT_LT(dipBottom, 7.5f);
        EXPECT_LT(worstTilt, 20.0f);  // the ramp itself is 11 degrees
        EXPECT_GT(lowestClearance, 0.0f);
    }
}

TEST_F(VehicleTerrainTest, PullsAwayUpTheSteepestPartOfTheRampFromTheHandBrake) {
    // Half way up the ramp (about 19 %), held on the hand brake, then the accelerator down.
    car->setPosition({0, groundUnder({0, 30, -110}) + 0.1f, -110});
    vc->handBrake = true;
    engine.runFrames(60);
    const Vec3 start = car->position();
    vc->handBrake = false;
    vc->accelForward = 1;
    float lowest = start.z;
    for (int i = 0; i < 4 * 60; ++i) {
        engine.runFrame();
        lowest = std::min(lowest, car->position().z);
    }
    EXPECT_GT(lowest, start.z - 0.5f) << "rolls back";
    EXPECT_GT(car->position().z, start.z + 12);
    EXPECT_GT(car->position().y, start.y + 2);
}
