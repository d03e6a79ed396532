// The desktop's held controls played through the city's on-screen controls: the pedals drive the
// car, steering keys tilt an emulated device when tilt steering is chosen, Esc pauses and resumes,
// and nothing reaches a control a finger could not (under the pause's ad, under the steering question).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "FreshRun.h"

#include "app/autoplay/CareerAutoplay.h"
#include "app/host/DrivingControls.h"
#include "app/host/FrameRunner.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopSettings.h"
#include "platform/ui/HoldButton.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "vehicle/VehicleCamera.h"

namespace {
class DrivingControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, false);
        // A player who chose the steering before: no question covers the controls.
        Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);
        Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [this] { frame(); });
        ASSERT_TRUE(loaded) << loaded.why();
        car = Autopilot::playerCar();
        ASSERT_TRUE(car);
    }
    void TearDown() override { Log::setEcho(true, false); }
    void frame() {
        controls.apply(engine, held, 1.0f / 60);
        FrameRunner::runFrame(engine);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    HoldButton* button(const char* name) {
        return engine.findRoot("Canvas")->findChild("Controls")->findChild(name)->getComponent<HoldButton>().get();
    }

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
    frames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, DesktopSettings::tiltInUse.sensitivity);
    EXPECT_FLOAT_EQ(car->getComponent<VehicleController>()->steer, DesktopSettings::tiltInUse.sensitivity);
    held.steer = 0;
    frames(30);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);

    // A controller's accelerometer counts once the keys are let go, less its dead zone.
    held.hasSensorTilt = true;
    held.sensorTilt = {DesktopSettings::tiltInUse.deadzone / 2, 0, -1};
    frame();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.0f);
    held.sensorTilt = {0.5f, 0, -1};
    frame();
    EXPECT_NEAR(Input::acceleration().x, (0.5f - DesktopSettings::tiltInUse.deadzone) * DesktopSettings::tiltInUse.sensitivity,
                1e-5f);
}

TEST_F(DrivingControlsTest, SteeringKeysHoldTheArrowsWithButtonsChosen) {
    Constants::SetVehicleControl("buttons");
    // The chosen scheme shows the arrows (as the settings panel's button does).
    Object::findSingle<VehicleCamera>()->SetButtonsPosition();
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
    held.pausePressed = true;
    frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine.findRoot("Canvas")->findChild("Pause")->activeSelf());
}

// The pause's ad covers the pause panel: Esc (the key a player reaches for to get rid of it) must not
// resume the game under the ad, nor may the pedals be held there. Once it is closed, Esc resumes.
TEST_F(DrivingControlsTest, UnderThePausesAdEscAndThePedalsReachNothing) {
    AdNetwork::init("key");
    AdNetwork::loadInterstitial();
    frames(60);
    held.pausePressed = true;
    frame();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    AdNetwork::showInterstitial();  // as the pause button's request shows it
    ASSERT_TRUE(AdNetwork::interstitialShowing);
    held.pausePressed = true;
    held.throttle = 1;
    frames(3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine.findRoot("Canvas")->findChild("Pause")->activeSelf());
    EXPECT_FALSE(button("Accelerate")->held());
    held.throttle = 0;
    AdNetwork::closeInterstitial();
    held.pausePressed = true;
    frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The first start's steering question covers the controls: the keys press nothing under it, and
// drive again once it is answered.
TEST_F(DrivingControlsTest, TheSteeringQuestionTakesTheKeysUntilAnswered) {
    Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 0);
    Result<> loaded = CareerAutoplay::loadLevel(1, 1, "GamePlay", [this] { frame(); });
    ASSERT_TRUE(loaded) << loaded.why();
    held.throttle = 1;
    held.pausePressed = true;
    frames(3);
    EXPECT_FALSE(button("Accelerate")->held());
    EXPECT_FALSE(engine.findRoot("Canvas")->findChild("Pause")->activeSelf());
    ASSERT_TRUE(Autopilot::answerSteeringQuestion());
    frames(2);
    EXPECT_TRUE(button("Accelerate")->held());
}
