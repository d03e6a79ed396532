// The autopilot on a small grid of roads: it arrives through the car's own inputs, keeps its lane,
// stops short of what blocks the road, and gives the same drive for the same inputs.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "TestAssets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/TrafficContactCounter.h"
#include "app/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

namespace {
using Outcome = Console::Result::Outcome;

struct AutopilotTest : ::testing::Test {
    FreshRun fresh;
    TestAssets assets;
    Console::Result run(Console& c, std::string_view line) { return c.run(line); }
};
}  // namespace

TEST_F(AutopilotTest, RouteRunsInTheRightHandLane) {
    Engine engine;
    ASSERT_TRUE(SceneManager::loadNow("autopilot_grid"));
    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    ASSERT_TRUE(roads);
    // Heading +X from the origin along z = 0: the right-hand lane is at z = -1.75.
    std::vector<Vec3> r = roads->route({0, 0, 0}, {300, 0, 0});
    ASSERT_GE(r.size(), 3u);
    EXPECT_NEAR(r[1].z, -1.75f, 1e-3f);
    EXPECT_NEAR(r.back().x, 300, 1e-3f);
}

TEST_F(AutopilotTest, ArrivesThreeHundredMetresAwayAndRepeatsBitForBit) {
    std::vector<Vec3> ends;
    for (int runIndex = 0; runIndex < 2; ++runIndex) {
        Engine engine;
        Random::seed(11);
        std::ostringstream out;
        Console console(out);
        ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
        Console::Result r = run(console, "drive-to /FarCorner 120");
        ASSERT_EQ(r.outcome, Outcome::Ok) << r.message;
        SceneObject* car = Autopilot::playerCar().get();
        ASSERT_TRUE(car);
        EXPECT_LT(Vec3::distance({car->position().x, 0, car->position().z}, {150, 0, 300}), 3.0f);
        EXPECT_GT(car->up().y, 0.95f);  // upright all the way
        ends.push_back(car->position());
    }
    EXPECT_EQ(ends[0].x, ends[1].x);
    EXPECT_EQ(ends[0].y, ends[1].y);
    EXPECT_EQ(ends[0].z, ends[1].z);
}

TEST_F(AutopilotTest, StopsShortOfAWallAndFailsWhenItCannotArrive) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "set /Wall.active true").outcome, Outcome::Ok);
    Console::Result r = run(console, "drive-to /Roads/N01 30");
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(r.message.find("not there after 30.0 s"), std::string::npos) << r.message;
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    // The wall stands across the lane at z = 60; the car's nose stays clear of it.
    EXPECT_LT(car->position().z, 60.0f - 3.5f);
    EXPECT_GT(car->position().z, 30.0f);
}

TEST_F(AutopilotTest, FollowsSlowTrafficInItsLaneWithoutTouchingIt) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "set /SlowCar.active true").outcome, Outcome::Ok);
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    auto& contacts = car->addComponent<TrafficContactCounter>();
    // The traffic car drives the lane at 5 m/s; the way to the junction lies right behind it.
    Console::Result r = run(console, "drive-to /Roads/N01 60");
    ASSERT_EQ(r.outcome, Outcome::Ok) << r.message;
    SceneObject* slow = engine.findWithTagFirst("TrafficVehicle").get();
    ASSERT_TRUE(slow);
    EXPECT_GT(slow->position().z, car->position().z + 4.0f);
    EXPECT_EQ(contacts.contacts, 0);
}

TEST_F(AutopilotTest, TeleportKeepsTheClearanceAndErrorsAreClear) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "frames 120").outcome, Outcome::Ok);  // settle on the suspension
    SceneObject* car = Autopilot::playerCar().get();
    float clearance = car->position().y;  // the ground's top is at y = 0
    Vec3 euler = car->eulerAngles();
    ASSERT_EQ(run(console, "teleport /FarCorner").outcome, Outcome::Ok);
    EXPECT_FLOAT_EQ(car->position().x, 150);
    EXPECT_FLOAT_EQ(car->position().z, 300);
    EXPECT_NEAR(car->position().y, clearance, 5e-3f);  // ray hits are good to a few millimetres
    EXPECT_NEAR(car->eulerAngles().y, euler.y, 1e-3f);
    EXPECT_EQ(run(console, "teleport /Nowhere").outcome, Outcome::Error);
    EXPECT_EQ(run(console, "drive-to /East soon").outcome, Outcome::Error);
    ASSERT_EQ(run(console, "set /Car.active false").outcome, Outcome::Ok);
    EXPECT_EQ(run(console, "drive-to /East").outcome, Outcome::Error);
}

TEST_F(AutopilotTest, RouteStartsInTheLaneBesideTheCarAndTurnsBackFromLaneToLane) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    // 5 m right of the lane heading +Z, 20 m short of N01 (0, 150), for a point on the road that
    // runs +X from N00: the way lies on to N01 and back down the same road.
    ASSERT_EQ(run(console, "teleport /OffLaneNearN01").outcome, Outcome::Ok);
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    Autopilot pilot;
    ASSERT_TRUE(pilot.begin(*car, engine.findRoot("SouthRoad")->position()));
    const std::vector<Vec3>& r = pilot.route();
    ASSERT_GE(r.size(), 4u);
    EXPECT_NEAR(r[0].x, 1.75f, 1e-3f);
    EXPECT_NEAR(r[0].z, 130, 1e-3f);
    // It turns back at N01 from the end of the lane in to the start of the lane out, never through
    // the node's centre, where it would meet the oncoming cars head on.
    EXPECT_NEAR(r[1].x, 1.75f, 0.05f);
    EXPECT_NEAR(r[1].z, 150, 0.2f);
    EXPECT_NEAR(r[2].x, -1.75f, 0.05f);
    EXPECT_NEAR(r[2].z, 150, 0.05f);
    for (Vec3 w : r) EXPECT_GT(Vec3::distance({w.x, 0, w.z}, {0, 0, 150}), 1.0f);
}

TEST_F(AutopilotTest, TurnsRoundInCutsWithinTheRoad) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "teleport /MidLane").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "frames 60").outcome, Outcome::Ok);
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    // N00 lies behind: the car turns round on a road 7 m wide (x from -3.5 to 3.5), less than it
    // needs on full lock.
    Autopilot pilot;
    ASSERT_TRUE(pilot.begin(*car, engine.findRoot("Roads")->findChild("N00")->position()));
    float lo = car->position().x, hi = lo;
    int frame = 0, backLegs = 0;
    Autopilot::Manoeuvre last = pilot.manoeuvre();
    for (; frame < 60 * 60 && !pilot.arrived(); ++frame) {
        pilot.steer();
        if (pilot.manoeuvre() == Autopilot::Manoeuvre::Reversing && last != Autopilot::Manoeuvre::Reversing) {
            EXPECT_TRUE(pilot.turningRound()) << "frame " << frame;
            ++backLegs;
        }
        last = pilot.manoeuvre();
        console.runFramesInWindow(1);
        lo = std::min(lo, car->position().x);
        hi = std::max(hi, car->position().x);
    }
    EXPECT_TRUE(pilot.arrived()) << "at " << car->position().x << ", " << car->position().z;
    // In cuts: forward, back, forward again, and it heads the way on once round.
    EXPECT_GE(backLegs, 1);
    EXPECT_EQ(pilot.manoeuvre(), Autopilot::Manoeuvre::Driving);
    EXPECT_FALSE(pilot.turningRound());
    // The car's centre stays a car's half width inside the road's edges.
    EXPECT_GT(lo, -3.5f);
    EXPECT_LT(hi, 3.5f);
}

TEST_F(AutopilotTest, BacksOffFromAHaltedTrafficCarAndWaitsUntilItDrivesOn) {
    using M = Autopilot::Manoeuvre;
    Engine engine;
    std::ostringstream out;
    Console console(out);
    ASSERT_EQ(run(console, "load autopilot_grid").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "set /SlowCar.active true").outcome, Outcome::Ok);
    ASSERT_EQ(run(console, "frames 60").outcome, Outcome::Ok);
    SceneObject* car = Autopilot::playerCar().get();
    ASSERT_TRUE(car);
    Ref<PathFollower> slow = engine.findRoot("SlowCar")->getComponent<PathFollower>();
    ASSERT_TRUE(slow);
    slow->pause();  // halted in the lane, as it would for a car in its zone
    Autopilot pilot;
    ASSERT_TRUE(pilot.begin(*car, engine.findRoot("Roads")->findChild("N01")->position()));
    // Each manoeuvre the car goes through, once per stretch, and the frames of each.
    std::vector<M> seen{pilot.manoeuvre()};
    std::vector<int> frames{0};
    for (int frame = 0; frame < 60 * 30 && seen.size() < 4; ++frame) {
        pilot.steer();
        if (pilot.manoeuvre() != seen.back()) {
            seen.push_back(pilot.manoeuvre());
            frames.push_back(0);
        }
        ++frames.back();
        // It waits while the traffic car stands, and drives on once that car does.
        if (pilot.manoeuvre() == M::Yielding && frames.back() == 60) slow->resume();
        console.runFramesInWindow(1);
    }
    ASSERT_EQ(seen, (std::vector<M>{M::Driving, M::Reversing, M::Yielding, M::Driving}));
    EXPECT_EQ(frames[1], 90);  // the whole back-off: nothing behind it stops it
    EXPECT_EQ(frames[2], 61);  // the wait ends the frame after the traffic car drives on
    EXPECT_LT(car->position().z, slow->object().position().z);
}
