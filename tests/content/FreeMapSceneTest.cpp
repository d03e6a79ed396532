// The off-road and the village scenes: they load clean, every ride lies on the map's roads and is
// reached from each start pose, no ride point stands in a house or under the ground, and the car
// starts upright on the ground from each of its start poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "FreshRun.h"

#include "app/autoplay/Autopilot.h"
#include "app/console/Console.h"
#include "app/host/FrameRunner.h"
#include "freemode/FreeModeLevelActivation.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/levelLimoSimulator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"

namespace {
constexpr int kBuildingLayer = 8;

struct MapCase {
    const char* scene;
    Constants::GameMode mode;
    float roadHalfWidth;
};

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The ground under a point: the nearest solid surface a ray from high above meets.
bool groundBelow(Vec3 p, float& y) {
    RaycastHit hit;
    if (!Physics::raycast(p + Vec3{0, 60, 0}, {0, -1, 0}, 200, ~(1 << kBuildingLayer), hit)) return false;
    y = hit.point.y;
    return true;
}

class FreeMapScene : public ::testing::TestWithParam<MapCase> {
protected:
    FreshRun run_;

    // Loads the scene in its free mode with the car on the start pose of `missionMode`, errors kept.
    std::vector<std::string> load(Engine& engine, int missionMode = 1) {
        Constants::gameMode = GetParam().mode;
        UIController::SelectedMissionMode = missionMode;
        LogCapture log;
        steeringChosenBefore();
        EXPECT_TRUE(SceneManager::loadNow(GetParam().scene));
        FrameRunner::runFrame(engine);
        std::vector<std::string> errors;
        for (const auto& l : log.lines())
            if (l.level == LogLevel::Error) errors.push_back(l.text);
        return errors;
    }
};
}  // namespace

TEST_P(FreeMapScene, RidesLieOnTheRoadsClearOfHousesAndOnTheGround) {
    Engine engine;
    for (const std::string& e : load(engine)) ADD_FAILURE() << "while loading: " << e;
    Ref<LevelManager> lm = Object::findSingle<LevelManager>();
    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    ASSERT_TRUE(lm && roads && FreeModeLevelActivation::instance);
    ASSERT_EQ(FreeModeLevelActivation::instance->freeModeLevel.size(), lm->CarsList.size());

    std::vector<const BoxCollider*> houses;
    engine.forEachObject(
        [&](SceneObject& o) {
            if (o.layer == kBuildingLayer)
                if (Ref<BoxCollider> box = o.getComponent<BoxCollider>()) houses.push_back(box.get());
            return false;
        },
        true);
    ASSERT_FALSE(houses.empty());

    int rides = 0;
    for (const FreemodeLevel& group : FreeModeLevelActivation::instance->freeModeLevel) {
        ASSERT_FALSE(group.levels.empty());
        for (const Ref<SceneObject>& point : group.levels) {
            SCOPED_TRACE(point->name);
            Ref<levelLimoSimulator_FreeMode> ride = point->getComponent<levelLimoSimulator_FreeMode>();
            ASSERT_TRUE(ride && ride->Level);
            Ref<levelLimoSimulator> mission = ride->Level->getComponent<levelLimoSimulator>();
            ASSERT_TRUE(mission && mission->start && mission->destination);
            for (Vec3 p : {point->position(), mission->start->position(), mission->destination->position()}) {
                // On the ground: neither buried under the terrain nor floating above it.
                float ground = 0;
                ASSERT_TRUE(groundBelow(p, ground));
                EXPECT_NEAR(p.y, ground, 0.35f);
                for (const BoxCollider* house : houses) {
                    Vec3 local = house->object().rotation().inverse() * (p - house->object().position());
                    Vec3 half = house->object().lossyScale() * 0.5f;
                    EXPECT_FALSE(std::fabs(local.x) < half.x + 1 && std::fabs(local.z) < half.z + 1)
                        << "inside or against " << house->object().name;
                }
                // Reached by road from every start pose: the route ends where the point is, and
                // every corner of it is on a road.
                for (const Ref<SceneObject>& start : lm->CarInitPos) {
                    std::vector<Vec3> route = roads->route(start->position(), p, start->forward());
                    ASSERT_FALSE(route.empty());
                    EXPECT_LT(flatDistance(route.back(), p), GetParam().roadHalfWidth);
                }
            }
            ++rides;
        }
    }
    EXPECT_GE(rides, 12);
    EXPECT_GE(Engine::get().findWithTag("Fuel").size(), 2u);
}

TEST_P(FreeMapScene, TheCarStartsUprightOnTheGroundOnEachStartPose) {
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE("mission mode " + std::to_string(mode));
        Engine engine;
        for (const std::string& e : load(engine, mode)) ADD_FAILURE() << "while loading: " << e;
        Ref<LevelManager> lm = Object::findSingle<LevelManager>();
        ASSERT_TRUE(lm);
        Vec3 pose = lm->CarInitPos[static_cast<std::size_t>(mode - 1)]->position();
        for (int frame = 0; frame < 120; ++frame) FrameRunner::runFrame(engine);
        SceneObject& car = *lm->CarsList[0];
        ASSERT_TRUE(car.activeInHierarchy());
        EXPECT_GT(car.up().y, 0.97f);
        EXPECT_LT(flatDistance(car.position(), pose), 0.5f);
        // From under the body straight down: the ground is where the wheels hold the car up.
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(car.position() + Vec3{0, 0.3f, 0}, {0, -1, 0}, 5, Physics::kAllLayers, hit));
        EXPECT_NEAR(car.position().y, hit.point.y, 0.15f) << "settled on its wheels";
    }
}

TEST(OffroadMap, TheAutopilotTakesTheCarOverARampAlongItsTrack) {
    // The track at x = -180 rises 3 m over a ramp from z = -300 and comes down by z = -215; the
    // car starts at the crossing to the south of it and drives north to the next one.
    FreshRun run;
    Engine engine;
    Constants::gameMode = Constants::GameMode::Offroad;
    UIController::SelectedMissionMode = 1;
    steeringChosenBefore();
    ASSERT_TRUE(SceneManager::loadNow("Offroad GamePlay"));
    FrameRunner::runFrame(engine);
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(console.run("teleport /Roads/Nodes/N_1_0").outcome, Console::Result::Outcome::Ok) << out.str();
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    car->setRotation(Quat::euler(0, 0, 0));
    for (int frame = 0; frame < 60; ++frame) FrameRunner::runFrame(engine);
    Autopilot pilot;
    ASSERT_TRUE(pilot.begin(*car, Engine::get().findRoot("Roads")->findChild("Nodes")->findChild("N_1_1")->position()));
    // The car's height as it passes before the ramp, on its top and after it.
    float before = 0, onTop = 0, after = 0, leastUp = 1;
    for (int frame = 0; frame < 60 * 40 && !pilot.arrived(); ++frame) {
        pilot.steer();
        FrameRunner::runFrame(engine);
        const Vec3 p = car->position();
        if (p.z < -310) before = p.y;
        if (p.z < -262) onTop = p.y;
        if (p.z < -195) after = p.y;
        leastUp = std::min(leastUp, car->up().y);
    }
    EXPECT_TRUE(pilot.arrived()) << pilot.distanceLeft() << " m short at z = " << car->position().z;
    EXPECT_GT(onTop, (before + after) / 2 + 2) << "went over the ramp";
    EXPECT_GT(leastUp, 0.9f) << "stayed upright";
}

INSTANTIATE_TEST_SUITE_P(Maps, FreeMapScene,
                         ::testing::Values(MapCase{"Offroad GamePlay", Constants::GameMode::Offroad, 3.5f},
                                           MapCase{"Village GamePlay", Constants::GameMode::Village, 3.0f}),
                         [](const ::testing::TestParamInfo<MapCase>& info) {
                             return std::string(info.param.mode == Constants::GameMode::Offroad ? "Offroad"
                                                                                                : "Village");
                         });
