// Every map's edge: a car driven flat out at its boundary, on the road or across the land, stays on
// the map, reset and all; and a car that is lost anyway (under the ground, or far out past the edge)
// is brought back by itself, upright, at rest, in the lane of the nearest road and facing along it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "FreshRun.h"

#include "app/autoplay/Autopilot.h"
#include "app/host/FrameRunner.h"
#include "frontend/UIController.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Quat.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/LostCarRecovery.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "vehicle/VehicleCamera.h"

namespace {
struct Drive {
    float x, z;    // where the car starts
    float yaw;     // degrees
    float speed;   // km/h at the start
};

struct MapCase {
    const char* name;
    const char* scene;
    Constants::GameMode mode;
    float inner[4];  // the boundary's inner faces: x0, z0, x1, z1
    Drive offRoad;   // across the land at the boundary, at an angle
};

const MapCase kMaps[] = {
    {"City", "GamePlay", Constants::GameMode::Free, {-30, -30, 830, 830}, {300, 797, 30, 100}},
    {"Offroad", "Offroad GamePlay", Constants::GameMode::Offroad, {-440, -440, 440, 440}, {250, 250, 45, 60}},
    {"Village", "Village GamePlay", Constants::GameMode::Village, {-135, -135, 535, 535}, {440, 200, 60, 100}},
};

float distanceToEdge(const MapCase& m, Vec3 p) {
    return std::min({p.x - m.inner[0], p.z - m.inner[1], m.inner[2] - p.x, m.inner[3] - p.z});
}

class MapBoundary : public ::testing::TestWithParam<MapCase> {
protected:
    FreshRun run_;
    Engine engine_;
    SceneObject* car_ = nullptr;
    LostCarRecovery* recovery_ = nullptr;

    void SetUp() override {
        Constants::gameMode = GetParam().mode;
        UIController::SelectedMissionMode = 1;
        // Nothing the car runs into may end the run: the drive is about the edge alone.
        UIManager::isInvinsible = true;
        Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);  // no steering question first
        ASSERT_TRUE(SceneManager::loadNow(GetParam().scene));
        FrameRunner::runFrame(engine_);
        car_ = Autopilot::playerCar().get();
        ASSERT_TRUE(car_);
        recovery_ = car_->getComponent<LostCarRecovery>().get();
        ASSERT_TRUE(recovery_ && recovery_->roads);
        // No ride offer or pump takes the car from the driver on the way.
        for (const char* tag : {"FreeModeTask", "Fuel"})
            for (const Ref<SceneObject>& o : engine_.findWithTag(tag)) o->setActive(false);
    }

    void frames(int n) {
        for (int k = 0; k < n; ++k) FrameRunner::runFrame(engine_);
    }

    void place(Vec3 p, float yaw, float kmh) {
        car_->setPositionAndRotation(p, Quat::euler(0, yaw, 0));
        car_->getComponent<VehicleController>()->setSpeed(kmh);
    }

    float groundAt(float x, float z) {
        std::optional<float> y = Physics::groundBelow({x, 300, z}, 600, car_);
        EXPECT_TRUE(y.has_value()) << "no ground at " << x << ", " << z;
        return y.value_or(0);
    }

    // The accelerator held for 40 s, and the reset pressed every 2.5 s from when the car is near
    // the boundary: it never gets past the walls, never needs bringing back, and it does reach them.
    void holdTheAccelerator() {
        VehicleCamera* camera = Object::findSingle<VehicleCamera>().get();
        ASSERT_TRUE(camera);
        const MapCase& m = GetParam();
        float nearest = 1e9f;
        for (int frame = 0; frame < 40 * 60; ++frame) {
            camera->CarAccelForward(1);
            Vec3 p = car_->position();
            float edge = distanceToEdge(m, p);
            nearest = std::min(nearest, edge);
            if (edge < 25 && frame % 150 == 0) camera->RestCar();
            FrameRunner::runFrame(engine_);
            ASSERT_GT(distanceToEdge(m, car_->position()), 0.0f)
                << "past the boundary at (" << car_->position().x << ", " << car_->position().z << ") after "
                << frame / 60.0f << " s";
            ASSERT_EQ(recovery_->recoveries, 0) << "lost after " << frame / 60.0f << " s";
        }
        EXPECT_LT(nearest, 5.0f) << "the car never reached the boundary";
    }

    // Runs up to `seconds` until the car has been put back once; then lets it settle a second.
    void expectBackOnTheRoad(float seconds) {
        int frame = 0;
        while (recovery_->recoveries == 0 && frame < static_cast<int>(seconds * 60)) FrameRunner::runFrame(engine_), ++frame;
        ASSERT_EQ(recovery_->recoveries, 1) << "not back within " << seconds << " s";
        frames(60);
        EXPECT_EQ(recovery_->recoveries, 1) << "put back where it is lost again";
        Vec3 p = car_->position();
        EXPECT_GT(car_->up().y, 0.97f) << "upright";
        EXPECT_LT(car_->getComponent<Rigidbody>()->velocity().length(), 1.0f) << "at rest";
        EXPECT_GT(distanceToEdge(GetParam(), p), 0.0f);
        RoadNetwork::LanePoint lane;
        ASSERT_TRUE(recovery_->roads->nearestLane(p, car_->forward(), lane));
        EXPECT_LT(std::hypot(p.x - lane.position.x, p.z - lane.position.z), 0.5f) << "in the lane";
        EXPECT_GT(car_->forward().dot(lane.direction), 0.99f) << "facing along it";
        EXPECT_NEAR(p.y, groundAt(p.x, p.z), 0.15f) << "settled on its wheels on the ground";
    }
};
}  // namespace

TEST_P(MapBoundary, TheAcceleratorHeldAlongTheRoadNeverLeavesTheMap) {
    holdTheAccelerator();
}

TEST_P(MapBoundary, TheAcceleratorHeldAcrossTheLandNeverLeavesTheMap) {
    const Drive& d = GetParam().offRoad;
    place({d.x, groundAt(d.x, d.z) + 0.6f, d.z}, d.yaw, d.speed);
    holdTheAccelerator();
}

TEST_P(MapBoundary, ACarUnderTheGroundComesBackUprightOnTheRoad) {
    Vec3 p = car_->position();
    place({p.x, groundAt(p.x, p.z) - 3, p.z}, 120, 0);
    expectBackOnTheRoad(3);
}

TEST_P(MapBoundary, ACarSixKilometresOutComesBackUprightOnTheRoad) {
    Vec3 p = car_->position();
    place({p.x + 6000, p.y + 10, p.z + 300}, 200, 80);
    expectBackOnTheRoad(0.5f);
    // The nearest road point is level with where the car was, on the map's easternmost road.
    float east = -1e9f;
    for (const RoadNode* n : recovery_->roads->nodes()) east = std::max(east, n->object().position().x);
    EXPECT_NEAR(car_->position().x, east, 2.5f);
    EXPECT_NEAR(car_->position().z, p.z + 300, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapBoundary, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });
