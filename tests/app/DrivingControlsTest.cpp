// The desktop's held controls played through the city's on-screen controls: the pedals drive the
// car, steering keys tilt an emulated device when tilt steering is chosen, Esc pauses and resumes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FreshRun.h"

#include "app/CareerAutoplay.h"
#include "app/DrivingControls.h"
#include "app/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/DesktopSettings.h"
#include "platform/ui/HoldButton.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "vehicle/VehicleCamera.h"

namespace {
// SetUp loads a career level by stepping `frame()`, so the controls are already being applied
// while the level comes up. Each test then changes `held`, steps some frames and reads the effect
// back from the on-screen buttons, `Input`, the clock or the car.
class DrivingControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, false);
        Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [this] { frame(); });
        // A fatal failure here skips the test body, so the tests can use `car` without checking
        // it. TearDown still runs and turns the log echo back on.
        ASSERT_TRUE(loaded) << loaded.why();
        car = Autopilot::playerCar();
        ASSERT_TRUE(car);
    }
    void TearDown() override { Log::setEcho(true, false); }
    void frame() {
        // The controls go first, so that the frame run next already sees what is held.
        controls.apply(engine, held, 1.0f / 60);
        FrameRunner::runFrame(engine);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Looks the button up afresh by its path under Canvas/Controls. The node must exist and carry
    // the HoldButton itself, not on a child.
    HoldButton* button(const char* name) {
        return engine.findRoot("Canvas")->findChild("Controls")->findChild(name)->getComponent<HoldButton>().get();
    }

    // The order matters: `fresh` is built before the engine and outlives it, and `car`, declared
    // last, lets go of its object before the engine is destroyed.
    FreshRun fresh;
    Engine engine;
    DrivingControls controls;
    HeldControls held;
    Ref<SceneObject> car;
};
}  // namespace

TEST_F(DrivingControlsTest, ThrottleHoldsTheAcceleratorAndMovesTheCar) {
    const Vec3 start = car->position();
    held.throttle = 1;
    // 120 frames at 1/60 s are two seconds of driving.
    frames(120);
    EXPECT_TRUE(button("Accelerate")->held());
    EXPECT_GT(car->getComponent<VehicleController>()->speed(), 5.0f);
    EXPECT_GT(Vec3::distance(car->position(), start), 3.0f);
    held.throttle = 0;
    frame();
    EXPECT_FALSE(button("Accelerate")->held()) << "letting go of the key lifts the pedal";
}

TEST_F(DrivingControlsTest, SteeringKeysTiltAnEmulatedDeviceWithTiltChosen) {
    Constants::SetVehicleControl("tilt");
    Object::findSingle<VehicleCamera>()->SetButtonsPosition();
    held.steer = 1;
    frame();
    EXPECT_FALSE(button("Right")->held()) << "the arrows are hidden with tilt steering";
    const float early = Input::acceleration().x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f) << "the tilt eases in";
    // Half a second is enough for the easing to finish. Full steer of 1 then reads as exactly the
    // sensitivity, and the car's own steer must take the same value.
    frames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, DesktopSettings::tiltInUse.sensitivity);
    EXPECT_FLOAT_EQ(car->getComponent<VehicleController>()->steer, DesktopSettings::tiltInUse.sensitivity);
    held.steer = 0;
    frames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);

    // A controller's accelerometer counts once the keys are let go, less its dead zone.
    held.hasSensorTilt = true;
    // Half the dead zone must read as exactly zero, not as a small tilt.
    held.sensorTilt = {DesktopSettings::tiltInUse.deadzone / 2, 0, -1};
    frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    held.sensorTilt = {0.5f, 0, -1};
    frame();
    // The dead zone is taken off before scaling: with a dead zone of 0.1 and a sensitivity of 2, a
    // reading of 0.5 would give (0.5 - 0.1) * 2 = 0.8.
    EXPECT_NEAR(Input::acceleration().x, (0.5f - DesktopSettings::tiltInUse.deadzone) * DesktopSettings::tiltInUse.sensitivity,
                1e-5f);
}

TEST_F(DrivingControlsTest, SteeringKeysHoldTheArrowsWithButtonsChosen) {
    Constants::SetVehicleControl("buttons");
    // The chosen scheme shows the arrows (as the settings panel's button does).
    Object::findSingle<VehicleCamera>()->SetButtonsPosition();
    // Negative steer is left, positive is right.
    held.steer = -1;
    frame();
    EXPECT_TRUE(button("Left")->held());
    held.steer = 0;
    frame();
    EXPECT_FALSE(button("Left")->held());
}

TEST_F(DrivingControlsTest, EscapePausesAndResumes) {
    held.pausePressed = true;
    frame();
    EXPECT_FALSE(held.pausePressed) << "a press is used once";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine.findRoot("Canvas")->findChild("Pause")->activeSelf());
    // The first frame cleared the flag, so resuming takes a second press.
    held.pausePressed = true;
    frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine.findRoot("Canvas")->findChild("Pause")->activeSelf());
}
