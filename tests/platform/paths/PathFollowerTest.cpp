// Following waypoints at a speed: timing, facing, pause and resume, looping or stopping, and the
// kinematic body it carries.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Sends a follower along a path of 10 m towards +Z and then 10 m towards +X, and checks where it
// stands after a counted number of frames. The sums rest on 60 steps a second, so distance / speed
// * 60 gives the frames needed. The constructor leaves the path and the speed to the tests;
// start() sets both, and running the engine's frames then moves the car.
struct PathFollowerTest : ::testing::Test {
    Engine engine;
    PathContainer* path = nullptr;
    PathFollower* follower = nullptr;

    PathFollowerTest() {
        SceneObject& p = engine.createObject("Path");
        for (Vec3 at : {Vec3{0, 0, 0}, Vec3{0, 0, 10}, Vec3{10, 0, 10}}) p.addChild("Point").setPosition(at);
        path = &p.addComponent<PathContainer>();
        SceneObject& car = engine.createObject("Car");
        follower = &car.addComponent<PathFollower>();
        follower->loop = false;
    }
    SceneObject& car() { return follower->object(); }
    void start(float speed) {
        follower->path = Ref<PathContainer>(path);
        follower->speed = speed;
    }
};
}  // namespace

TEST_F(PathFollowerTest, WaitsUntilBothPathAndSpeedAreSet) {
    follower->speed = 5;
    engine.runFrames(10);
    EXPECT_EQ(car().position(), Vec3{});
    follower->speed = 0;
    follower->path = Ref<PathContainer>(path);
    engine.runFrames(10);
    EXPECT_FALSE(follower->following);
    follower->speed = 5;
    engine.runFrames(10);
    EXPECT_TRUE(follower->following);
    EXPECT_GT(car().position().z, 0.5f);
}

TEST_F(PathFollowerTest, ReachesTheLastWaypointAfterLengthOverSpeedFacingTheWayItGoes) {
    EXPECT_FLOAT_EQ(path->length(), 20.0f);
    start(5);  // 20 m at 5 m/s: 4 s, 240 steps
    // 120 frames are 2 s, or 10 m at 5 m/s: exactly the corner.
    engine.runFrames(120);
    EXPECT_NEAR(car().position().z, 10.0f, 1e-3f);
    engine.runFrames(60);
    // The car is now 5 m past the corner, so its turn must be complete, not merely begun.
    EXPECT_LT(Quat::angle(car().rotation(), Quat::euler(0, 90, 0)), 0.1f);  // heading +X now
    // 120 + 60 + 59 = 239 frames, one short of the 240 needed, so the next single frame must be
    // the one that finishes.
    engine.runFrames(59);
    EXPECT_FALSE(follower->finished);
    engine.runFrame();
    EXPECT_TRUE(follower->finished);
    EXPECT_NEAR(car().position().x, 10.0f, 1e-3f);
    engine.runFrames(30);
    EXPECT_NEAR(car().position().x, 10.0f, 1e-3f);
}

TEST_F(PathFollowerTest, PausedItStandsStillAndResumedItCarriesOn) {
    start(6);
    engine.runFrames(30);
    follower->pause();
    Vec3 held = car().position();
    engine.runFrames(60);
    EXPECT_EQ(car().position(), held);
    follower->resume();
    engine.runFrames(30);
    // 30 frames before the pause and 30 after make 1 s at 6 m/s; the 60 paused ones must add
    // nothing.
    EXPECT_NEAR(car().position().z, 6.0f, 1e-3f);
}

TEST_F(PathFollowerTest, LoopingPathGoesBackToTheFirstWaypoint) {
    follower->loop = true;
    start(10);
    // 20 m out, then 14.14 m back to the first waypoint.
    engine.runFrames(static_cast<int>((20 + 14.1421f) / 10 * 60) + 1);
    // 34.1421 / 10 * 60 is about 204.9, cut to 204 and raised to 205 frames. That is just past
    // arrival, so the follower is a few centimetres out and already heads for waypoint 1.
    EXPECT_LT(Vec3::distance(car().position(), {0, 0, 0}), 0.2f);
    EXPECT_EQ(follower->targetWaypoint, 1);
}

TEST_F(PathFollowerTest, ListedWaypointsComeBeforeChildrenAndTimeScaleZeroHaltsIt) {
    SceneObject& a = engine.createObject("A");
    a.setPosition({0, 0, -4});
    path->waypoints = {Ref<SceneObject>(a)};
    start(2);
    Time::setTimeScale(0);
    engine.runFrames(30);
    EXPECT_EQ(car().position(), Vec3{});
    Time::setTimeScale(1);
    engine.runFrames(120);
    EXPECT_NEAR(car().position().z, -4.0f, 1e-3f);
    // 120 frames at 2 m/s cover the 4 m to A, and the follower is finished there: with a list set,
    // it does not go on to the child points.
    EXPECT_TRUE(follower->finished);
}

TEST_F(PathFollowerTest, CarriesAKinematicBodyWhoseColliderRaysSeeAtOnce) {
    auto& rb = car().addComponent<Rigidbody>();
    rb.setKinematic(true);
    car().addComponent<BoxCollider>();
    start(3);
    engine.runFrames(60);
    RaycastHit hit;
    // The ray drops from y = 5 at z = 3, where 60 frames at 3 m/s have put the car. No further
    // frame runs before the query, so the collider must already be at the car's latest position.
    ASSERT_TRUE(Physics::raycast({0, 5, 3}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.object(), &car());
}
