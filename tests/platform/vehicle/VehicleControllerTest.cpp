// The limousine's default tuning on a flat road, the gearbox and what the game writes and reads.
#include <gtest/gtest.h>

#include <cmath>

#include "FlatRoadLimo.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Each test gets its own engine and car, and the constructor has already run 90 frames, so a
// test's first input acts on a standing car. The engine holds the car's object, so the pointer is
// good only as long as this fixture's engine.
struct VehicleControllerTest : ::testing::Test {
    Engine engine;
    VehicleController* car = nullptr;

    VehicleControllerTest() {
        car = &flatRoadLimo(engine);
        engine.runFrames(90);  // settle on the springs
    }
    SceneObject& limo() { return car->object(); }
    // Frames until `done` holds (at most `limit`), or -1.
    template <class F>
    int framesUntil(F done, int limit) {
        // The frame runs before the check, so a condition that already holds still costs one frame
        // and returns 1. Zero is never returned, which lets callers assert a result above 0 to
        // rule out the -1 of a timeout.
        for (int i = 1; i <= limit; ++i) {
            engine.runFrame();
            if (done()) return i;
        }
        return -1;
    }
};
}  // namespace

TEST_F(VehicleControllerTest, SitsOnItsWheelsAtRest) {
    // The road box is 1 m thick and centred at -0.5, so its top is y = 0, and the car's origin
    // rests level with it.
    EXPECT_NEAR(limo().position().y, 0.0f, 0.06f);
    EXPECT_LT(car->speed(), 0.1f);
    EXPECT_EQ(car->currentGear, 1);
    EXPECT_NEAR(car->engineRpm, car->idleRpm, 1.0f);
}

TEST_F(VehicleControllerTest, ReachesHundredInAboutEightSecondsAndShiftsUpOnTheWay) {
    car->accelForward = 1;
    int frames = framesUntil([&] { return car->speed() >= 100; }, 20 * 60);
    ASSERT_GT(frames, 0);
    // At 60 frames a second the tolerance admits 420 to 540 frames, that is 7 to 9 seconds.
    EXPECT_NEAR(frames / 60.0f, 8.0f, 1.0f);
    EXPECT_GE(car->currentGear, 2);
    EXPECT_NEAR(limo().position().x, 0.0f, 0.5f);  // straight on
}

TEST_F(VehicleControllerTest, BrakesToAStopFromHundredInAboutFortyMetres) {
    car->accelForward = 1;
    ASSERT_GT(framesUntil([&] { return car->speed() >= 100; }, 20 * 60), 0);
    car->accelForward = 0;
    car->accelBack = 1;
    float from = limo().position().z;
    // The signed speed in m/s ends the run just before standstill. With the pedal still held, the
    // automatic box would go on to reverse and spoil the distance.
    ASSERT_GT(framesUntil([&] { return car->forwardSpeed() < 0.05f; }, 20 * 60), 0);
    EXPECT_NEAR(limo().position().z - from, 40.0f, 5.0f);
}

TEST_F(VehicleControllerTest, StaysUprightInAFullLockTurnAtFiftyAndTurnsRight) {
    car->accelForward = 1;
    ASSERT_GT(framesUntil([&] { return car->speed() >= 50; }, 20 * 60), 0);
    car->steer = 1;
    float worstTilt = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        // On-off throttle holds the car near 50 km/h, since cornering would otherwise slow it and
        // make the turn too gentle to test.
        car->accelForward = car->speed() < 50 ? 1.0f : 0.0f;
        engine.runFrame();
        // Tilt is the angle between the car's up axis and the vertical: an up.y of 0.978 gives
        // about 12 degrees. Without the clamp, a value rounded just above 1 would make acos return
        // NaN, which std::max would silently drop.
        worstTilt = std::max(worstTilt, std::acos(std::clamp(limo().up().y, -1.0f, 1.0f)) * 57.2958f);
    }
    EXPECT_LT(worstTilt, 12.0f);
    EXPECT_GT(limo().position().x, 3.0f);  // +steer turns toward +X
}

TEST_F(VehicleControllerTest, KinematicCarStaysWhereItIsPutWhateverItsInputsAndForces) {
    car->accelForward = 1;
    engine.runFrames(60);
    auto body = limo().getComponent<Rigidbody>();
    body->setKinematic(true);
    limo().setPosition({5, 2, 5});
    for (int i = 0; i < 120; ++i) {
        body->addForce({0, 500000, 0});
        engine.runFrame();
    }
    // Exact equality is intended: even a tiny drift from the throttle or the upward force fails.
    EXPECT_EQ(limo().position(), (Vec3{5, 2, 5}));
    EXPECT_EQ(car->speed(), 0.0f);
}

TEST_F(VehicleControllerTest, ClearedActiveControlIgnoresInputsAndBrakes) {
    car->accelForward = 1;
    ASSERT_GT(framesUntil([&] { return car->speed() >= 50; }, 20 * 60), 0);
    car->activeControl = false;
    car->steer = 1;
    // The accelerator is still at 1 and no brake is pressed here, yet the car must all but stop
    // within 4 seconds.
    EXPECT_GT(framesUntil([&] { return car->speed() < 0.5f; }, 4 * 60), 0);
    EXPECT_NEAR(limo().position().x, 0.0f, 0.5f);  // the steering was ignored too
}

TEST_F(VehicleControllerTest, WritingSpeedZeroStopsTheCarDead) {
    car->accelForward = 1;
    engine.runFrames(120);
    car->accelForward = 0;
    car->setSpeed(0);
    // The new speed must read back at once, before any frame has run.
    EXPECT_EQ(car->speed(), 0.0f);
    engine.runFrame();
    EXPECT_LT(car->speed(), 0.5f);
}

TEST_F(VehicleControllerTest, AutomaticBoxReversesFromAStopAndReadsAPositiveSpeed) {
    car->accelBack = 1;
    engine.runFrames(120);
    EXPECT_EQ(car->currentGear, 0);
    EXPECT_LT(car->forwardSpeed(), -1.0f);
    // 1 m/s is 3.6 km/h, so this matches the line above with the sign dropped.
    EXPECT_GT(car->speed(), 3.6f);
    EXPECT_LT(limo().position().z, -1.0f);
}

TEST_F(VehicleControllerTest, ManualBoxShiftsThroughReverseNeutralAndGearsOnePressAtATime) {
    car->automaticGear = false;
    // One press is a frame with the request set and a frame with it cleared; without the second,
    // the next press would count as the same one held. The brake input picks the direction, down
    // when set and up otherwise.
    auto press = [&](bool down) {
        car->accelBack = down ? 1.0f : 0.0f;
        car->shiftRequest = true;
        engine.runFrame();
        car->shiftRequest = false;
        car->accelBack = 0;
        engine.runFrame();
    };
    struct Step {
        bool down;
        int gear;
        // Neutral is a flag beside currentGear 1, not a gear number, so the way down from 2 reads
        // 1, 1 with neutral, then 0 for reverse, where a further press changes nothing.
        bool neutral;
    } steps[] = {{false, 2, false}, {true, 1, false}, {true, 1, true},  {true, 0, false},
                 {true, 0, false},  {false, 1, true}, {false, 1, false}};
    for (const Step& s : steps) {
        press(s.down);
        EXPECT_EQ(car->currentGear, s.gear);
        EXPECT_EQ(car->neutral, s.neutral);
    }
    // Holding the button shifts once.
    car->shiftRequest = true;
    engine.runFrames(10);
    EXPECT_EQ(car->currentGear, 2);
    car->shiftRequest = false;
    // A shift cuts the drive, which comes back over the shift time.
    EXPECT_LT(car->shiftPower, 100.0f);
    // The cast drops the fraction, so the extra frame makes sure the whole shift time has passed.
    engine.runFrames(static_cast<int>(car->shiftTime * 60) + 1);
    EXPECT_EQ(car->shiftPower, 100.0f);
}

TEST_F(VehicleControllerTest, ReverseGearOfAManualBoxDrivesBackwardsOnTheAccelerator) {
    car->automaticGear = false;
    car->currentGear = 0;
    car->accelForward = 1;
    engine.runFrames(90);
    EXPECT_LT(car->forwardSpeed(), -1.0f);
}

TEST_F(VehicleControllerTest, WheelRaysPassThroughTriggersAndTheCarsOwnColliders) {
    SceneObject& zone = engine.createObject("Zone");
    zone.addComponent<BoxCollider>().setSize({10, 0.4f, 10});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    // The zone spans y 0.1 to 0.5, between the road and the car's underside at about 0.45, so
    // wheels that stood on it would lift the car beyond the tolerance below.
    zone.setPosition({0, 0.3f, 0});
    engine.runFrames(60);
    EXPECT_NEAR(limo().position().y, 0.0f, 0.06f);
    RaycastHit hit;
    // An ordinary ray from above does hit the car, so its collider is there to be found and the
    // wheel rays must be skipping it.
    ASSERT_TRUE(Physics::raycast({0, 3, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.object(), &limo());
}
