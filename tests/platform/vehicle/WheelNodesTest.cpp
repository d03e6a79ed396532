// A car model's wheel nodes turned as the wheels turn: a driven car's from Bullet's wheels (roll by
// the distance gone, the front ones steering), a path follower's by its distance and the path's turn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "FlatRoadLimo.h"
#include "TestAssets.h"
#include "TestGlb.h"
#include "platform/core/Engine.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelNodes.h"

namespace {
struct WheelNodesTest : ::testing::Test {
    TestAssets assets;
    Engine engine;
    std::shared_ptr<const Model> model;

    WheelNodesTest() {
        const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "wheel_nodes_root";
        std::filesystem::create_directories(root / "meshes");
        std::ofstream(root / "meshes" / "WheelCar.glb", std::ios::binary) << TestGlb::car().bytes();
        SceneManager::addAssetRoot(root);
        model = *Model::find("WheelCar");
    }
    WheelNodes& dress(SceneObject& car) {
        car.addComponent<MeshRenderer>().mesh = "WheelCar";
        return car.addComponent<WheelNodes>();
    }
    Quat pose(const SceneObject& car, const char* wheel) {
        const MeshRenderer::NodePose* p =
            car.getComponent<MeshRenderer>()->nodePose(static_cast<std::size_t>(model->node(wheel)));
        return p ? p->rotation : Quat{0, 0, 0, 0};
    }
    // The wheel's steering, degrees to the right: where its axle points (a roll leaves the axle be).
    static float yaw(Quat q) {
        const Vec3 axle = q * Vec3::right();
        return std::atan2(-axle.z, axle.x) * 57.29578f;
    }
    // The roll from `a` to `b` about the axle, radians (forward positive).
    static float roll(Quat a, Quat b) {
        const Quat r = b * a.inverse();
        return 2 * std::atan2(r.x, r.w);
    }
};
}  // namespace

TEST_F(WheelNodesTest, ADrivenCarsWheelsRollByTheDistanceGoneAndTheFrontOnesSteer) {
    VehicleController& car = flatRoadLimo(engine);
    WheelNodes& wheels = dress(car.object());
    engine.runFrames(90);
    ASSERT_EQ(wheels.nodesFound, 4);
    car.accelForward = 1;
    engine.runFrames(60);
    const Quat before = pose(car.object(), "Wheel_RL");
    const float z = car.object().position().z;
    engine.runFrame();
    const Quat after = pose(car.object(), "Wheel_RL");
    const float gone = car.object().position().z - z;
    ASSERT_GT(gone, 0.05f);
    EXPECT_NEAR(roll(before, after), gone / car.wheelRadius, 0.1f * gone / car.wheelRadius)
        << "a rear wheel rolls forward by the distance over its radius";
    EXPECT_NEAR(yaw(after), 0, 0.01f);

    car.steer = 1;
    engine.runFrames(2);
    EXPECT_NEAR(yaw(pose(car.object(), "Wheel_FL")), car.maxSteerAngle, 0.5f);
    EXPECT_NEAR(yaw(pose(car.object(), "Wheel_FR")), car.maxSteerAngle, 0.5f);
    EXPECT_NEAR(yaw(pose(car.object(), "Wheel_RR")), 0, 0.01f);
    EXPECT_NEAR(wheels.steerAngle, car.maxSteerAngle, 0.5f);
}

TEST_F(WheelNodesTest, APathFollowersWheelsRollWithItAndSteerIntoTheTurnAhead) {
    SceneObject& p = engine.createObject("Path");
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{0, 0, 20}, Vec3{20, 0, 20}}) p.addChild("Point").setPosition(at);
    SceneObject& car = engine.createObject("Car");
    auto& follower = car.addComponent<PathFollower>();
    follower.loop = false;
    follower.path = Ref<PathContainer>(&p.addComponent<PathContainer>());
    follower.speed = 6;
    WheelNodes& wheels = dress(car);
    // Something drawn that is no model: left alone.
    SceneObject& crate = engine.createObject("Crate");
    crate.addComponent<MeshRenderer>();
    WheelNodes& none = crate.addComponent<WheelNodes>();

    engine.runFrames(60);
    EXPECT_EQ(none.nodesFound, 0);
    ASSERT_EQ(wheels.nodesFound, 4);
    const Quat before = pose(car, "Wheel_FR");
    engine.runFrame();
    EXPECT_NEAR(roll(before, pose(car, "Wheel_FR")), 6.0f / 60 / wheels.wheelRadius, 0.01f);
    EXPECT_NEAR(wheels.steerAngle, 0, 0.5f) << "far from the turn, straight on";

    // Two metres before the right turn at (0, 0, 20): turning in, the front wheels only.
    while (car.position().z < 18) engine.runFrame();
    EXPECT_GT(wheels.steerAngle, 10);
    EXPECT_LE(wheels.steerAngle, wheels.maxSteerAngle);
    EXPECT_NEAR(yaw(pose(car, "Wheel_FL")), wheels.steerAngle, 0.1f);
    EXPECT_NEAR(yaw(pose(car, "Wheel_RL")), 0, 0.01f);
}
