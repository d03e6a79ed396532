// The zone ahead of a traffic car: it halts for the player's car and other traffic cars, honks, and
// drives on 2 seconds after the last of them has left; anything else only writes a line.
#include <gtest/gtest.h>

#include "platform/core/Vec3.h"
#include "platform/media/AudioSource.h"
#include "platform/paths/PathFollower.h"
#include "traffic/TrafficController.h"
#include "traffic/TrafficFixture.h"

namespace {
// Loads the traffic_zone scene, moves objects in and out of the zone ahead of a moving car, then
// counts log lines, horn sounds and the frames until it drives again. into() and away() only set
// positions; the frame run afterwards brings the contact, so the checks on the car's reaction come
// after at least one frame. These texts are the log lines that count() looks for.
constexpr const char* kTaggedEnter = " Traffic enter Collider with  Player";
constexpr const char* kAnyEnter = " Traffic enter Collider with ....";
constexpr const char* kTaggedExit = " Traffic exit collision with Player";

struct TrafficControllerTest : TrafficFixture {
    PathFollower* follower = nullptr;
    TrafficController* zone = nullptr;

    void SetUp() override {
        load("traffic_zone");
        engine.runFrame();
        follower = get("Car").getComponent<PathFollower>().get();
        zone = get("Car/Zone").getComponent<TrafficController>().get();
    }
    // Puts an object in the middle of the car's zone, or far to its side; contacts come with the
    // next physics step.
    void into(const char* name) {
        // Placed from the car's current position, since the car drives on between frames.
        Vec3 car = get("Car").position();
        get(name).setPosition({car.x, 0.5f, car.z + 5.5f});
    }
    void away(const char* name, float x) { get(name).setPosition({x, 0.5f, -100}); }
    int horns() const {
        auto source = get("Sound").getComponent<AudioSource>();
        int n = 0;
        // The comparison adds 1 for each horn in the history and 0 for other clips.
        for (const auto& p : source->history) n += p.clip == "horn";
        return n;
    }
};
}  // namespace

TEST_F(TrafficControllerTest, HaltsWithAHornWhileThePlayerStaysAndDrivesOnTwoSecondsAfterItLeaves) {
    EXPECT_EQ(zone->follower.get(), follower);
    into("Player");
    engine.runFrame();
    EXPECT_TRUE(follower->paused);
    EXPECT_EQ(count(kTaggedEnter), 1);
    EXPECT_EQ(count(kAnyEnter), 1);
    EXPECT_EQ(horns(), 1);
    const float z = get("Car").position().z;
    engine.runFrames(600);  // parked in the zone for 10 s
    EXPECT_TRUE(follower->paused);
    EXPECT_FLOAT_EQ(get("Car").position().z, z);

    away("Player", 50);
    engine.runFrame();
    EXPECT_EQ(count(kTaggedExit), 1);
    // 2 s are 120 frames counted from the exit: still halted after 119, released after one more.
    engine.runFrames(119);
    EXPECT_TRUE(follower->paused);
    engine.runFrame();
    EXPECT_FALSE(follower->paused);
    engine.runFrames(60);
    EXPECT_GT(get("Car").position().z, z + 0.9f);
}

TEST_F(TrafficControllerTest, WaitsForTheLastOfTwoToLeave) {
    into("Player");
    into("Other");
    engine.runFrame();
    EXPECT_EQ(count(kTaggedEnter), 2);
    EXPECT_EQ(zone->insideCount, 2);
    away("Player", 50);
    // Five seconds, well over the 2 s wait: the first exit must not start it while another car is
    // still inside.
    engine.runFrames(300);
    EXPECT_TRUE(follower->paused);  // the other traffic car is still in front
    away("Other", -50);
    engine.runFrame();
    EXPECT_EQ(count(kTaggedExit), 2);
    engine.runFrames(119);
    EXPECT_TRUE(follower->paused);
    engine.runFrame();
    EXPECT_FALSE(follower->paused);
}

TEST_F(TrafficControllerTest, ComingBackBeforeTheResumeKeepsTheCarHalted) {
    into("Player");
    engine.runFrame();
    away("Player", 50);
    // Half the wait is over when the player comes back; the pending resume must not fire during
    // the 600 frames that follow.
    engine.runFrames(60);
    into("Player");
    engine.runFrame();
    EXPECT_EQ(count(kTaggedEnter), 2);
    EXPECT_EQ(horns(), 2);
    engine.runFrames(600);
    EXPECT_TRUE(follower->paused);
    away("Player", 50);
    // One frame for the exit to be noticed, then the 120 of the wait.
    engine.runFrames(121);
    EXPECT_FALSE(follower->paused);
}

TEST_F(TrafficControllerTest, AnUntaggedColliderOnlyWritesTheSecondLine) {
    into("Crate");
    engine.runFrame();
    EXPECT_EQ(count(kAnyEnter), 1);
    EXPECT_EQ(count(kTaggedEnter), 0);
    EXPECT_EQ(horns(), 0);
    EXPECT_FALSE(follower->paused);
    away("Crate", 0);
    engine.runFrames(200);
    EXPECT_EQ(count(kTaggedExit), 0);
    EXPECT_FALSE(follower->paused);
}

TEST_F(TrafficControllerTest, HaltsSilentlyWithoutASoundController) {
    // With the sound object gone the zone must still halt the car and write its line, without
    // logging an error.
    Object::destroyNow(get("Sound"));
    engine.runFrame();
    into("Player");
    engine.runFrame();
    EXPECT_TRUE(follower->paused);
    EXPECT_EQ(count(kTaggedEnter), 1);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(TrafficControllerTest, ACollidingObjectThatIsDestroyedCountsAsGone) {
    into("Other");
    engine.runFrame();
    EXPECT_TRUE(follower->paused);
    Object::destroyNow(get("Other"));
    // Destroying the object has to count as one exit; otherwise the zone would go on waiting for
    // something that can no longer leave, and the car would stay halted.
    engine.runFrames(2);
    EXPECT_EQ(count(kTaggedExit), 1);
    engine.runFrames(120);
    EXPECT_FALSE(follower->paused);
}
