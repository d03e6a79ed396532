// The control scheme panel: the choice is stored, the chase camera's buttons follow, the panel closes.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <span>

#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "state/Constants.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSettings.h"

namespace {
// The sound, camera and panel are built by separate calls, so each test decides which of them
// exist and in what order they appear. Pointers stay null for parts that were not made.
struct VehicleSettingsTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    VehicleSettings* settings = nullptr;
    VehicleCamera* camera = nullptr;
    SceneObject* leftBtn = nullptr;
    SceneObject* backBtn = nullptr;
    AudioSource* sound = nullptr;

    void makeSound() {
        SceneObject& o = engine.createObject("Sound");
        // Kept inactive until the clip name is set, so the controller does not come up without it.
        o.setActive(false);
        sound = &o.addComponent<AudioSource>();
        o.addComponent<SoundController>().btn_sound_clip = "click";
        o.setActive(true);
    }
    void makeCamera() {
        SceneObject& hud = engine.createObject("HUD");
        leftBtn = &engine.createObject("Left", &hud);
        backBtn = &engine.createObject("Back", &hud);
        SceneObject& o = engine.createObject("MainCamera");
        // The buttons are wired before activation, because that is when the camera applies the
        // stored layout.
        o.setActive(false);
        camera = &o.addComponent<VehicleCamera>();
        camera->leftBtn = leftBtn;
        camera->backBtn = backBtn;
        o.setActive(true);
    }
    void makePanel() {
        settings = &engine.createObject("ControlsPanel").addComponent<VehicleSettings>();
        // The panel looks for the camera and the sound during this frame, so whatever it should
        // find by then has to be made first.
        engine.runFrame();
    }
    void choose(std::string val) {
        const HandlerInfo* h = Reflect::find("VehicleSettings")->findHandler("ControlSelection", 1);
        // ASSERT returns from choose() alone. The calling test goes on and its own expectations
        // then fail as well.
        ASSERT_NE(h, nullptr);
        Value arg = Value::of(std::move(val));
        h->call(settings, std::span<const Value>(&arg, 1));
    }
};
}  // namespace

TEST_F(VehicleSettingsTest, TiltIsStoredHidesTheSteeringButtonsAndClosesThePanel) {
    makeSound();
    makeCamera();
    makePanel();
    EXPECT_EQ(settings->vehicleCamera.get(), camera);
    EXPECT_TRUE(settings->soundController);
    choose("tilt");
    EXPECT_EQ(Prefs::current().getString("VehicleControl"), "tilt");
    EXPECT_EQ(camera->v_Control, VehicleCamera::vehicleConrtrol::TiltControl);
    EXPECT_FALSE(leftBtn->activeSelf());
    EXPECT_FLOAT_EQ(backBtn->localPosition().x, -448.4f);
    // Closing the panel means deactivating its object, which a later choice can undo with
    // setActive(true).
    EXPECT_FALSE(settings->object().activeSelf());
    EXPECT_EQ(sound->lastPlayed, "click");
}

TEST_F(VehicleSettingsTest, AnythingButTiltStoresButtons) {
    makeCamera();
    makePanel();
    // The match is exact: a capital letter or a trailing space is enough to make the choice count
    // as buttons.
    for (const char* val : {"", "buttons", "Tilt", "tilt ", "gyro"}) {
        // Each pass starts again from tilt, with the steering button hidden and the panel open.
        // Otherwise the state left by the previous pass would satisfy the checks without choose()
        // doing anything.
        Constants::SetVehicleControl("tilt");
        camera->SetButtonsPosition();
        settings->object().setActive(true);
        choose(val);
        EXPECT_EQ(Prefs::current().getString("VehicleControl"), "buttons") << '"' << val << '"';
        EXPECT_TRUE(leftBtn->activeSelf()) << '"' << val << '"';
        EXPECT_FLOAT_EQ(backBtn->localPosition().x, 275.0f);
        EXPECT_FALSE(settings->object().activeSelf());
    }
}

TEST_F(VehicleSettingsTest, AppliesToACameraThatCameUpAfterThePanel) {
    makePanel();
    EXPECT_FALSE(settings->vehicleCamera);
    makeCamera();
    // No frame runs after the camera appears, so the handler itself has to look for it again when
    // the reference is empty.
    choose("tilt");
    EXPECT_EQ(settings->vehicleCamera.get(), camera);
    EXPECT_FALSE(leftBtn->activeSelf());
}

TEST_F(VehicleSettingsTest, WithoutACameraOrSoundTheChoiceIsStillStoredAndThePanelCloses) {
    makePanel();
    // Starts after the panel's first frame, so it counts errors from the choice alone. Neither the
    // missing camera nor the missing sound may log one.
    LogCapture log;
    choose("tilt");
    EXPECT_EQ(Prefs::current().getString("VehicleControl"), "tilt");
    EXPECT_FALSE(settings->object().activeSelf());
    EXPECT_EQ(log.errorCount(), 0);
}
