// The showcase camera circling its centre, and the showroom model turned by a finger's drag.
#include <gtest/gtest.h>

#include <cmath>

#include "ExpectNear.h"
#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "vehicle/CamRotation.h"
#include "vehicle/CharacterRotation.h"

namespace {
struct CamRotationTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    SceneObject& centre = engine.createObject("Centre");

    CamRotation& camera(Vec3 at) {
        auto& o = engine.createObject("Camera");
        o.setActive(false);
        o.setPosition(at);
        auto& cam = o.addComponent<CamRotation>();
        cam.center = Ref<SceneObject>(&centre);
        o.setActive(true);
        return cam;
    }
    static bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};
}  // namespace

TEST_F(CamRotationTest, JumpsToItsRadiusThenCirclesAtEightyDegreesASecond) {
    centre.setPosition({5, 0, 5});
    CamRotation& cam = camera({5, 0, 15});
    engine.runFrame();
    EXPECT_EQ(cam.cube.get(), &centre);
    // The first frame's turn (80/60 degrees) also ran.
    EXPECT_NEAR(Vec3::distance(cam.object().position(), centre.position()), 2.0f, 1e-4f);
    engine.runFrames(59);
    // A quarter of a turn takes 1.125 s; after one second the camera has turned 80 degrees toward +X.
    const float a = 80 * 3.14159265f / 180;
    Vec3 expected{5 + 2 * std::sin(a), 0, 5 + 2 * std::cos(a)};
    EXPECT_NEAR(Vec3::distance(cam.object().position(), expected), 0.0f, 1e-3f);
}

TEST_F(CamRotationTest, ClosesBackInOnItsRadiusAtHalfAUnitASecond) {
    CamRotation& cam = camera({0, 0, 2});
    engine.runFrame();
    centre.setPosition({0, 0, -3});  // five units away now
    engine.runFrames(60);
    EXPECT_NEAR(Vec3::distance(cam.object().position(), centre.position()), 4.5f, 1e-3f);
}

TEST_F(CamRotationTest, ACameraOnItsCentreAZeroAxisOrNoCentreNeverGoesNaN) {
    LogCapture log;
    CamRotation& onCentre = camera({0, 0, 0});
    onCentre.axis = {0, 0, 0};
    engine.runFrames(10);
    EXPECT_TRUE(finite(onCentre.object().position()));
    EXPECT_NEAR(Vec3::distance(onCentre.object().position(), centre.position()), 2.0f, 1e-3f);
    EXPECT_TRUE(log.containsError("the axis is zero"));

    auto& lost = engine.createObject("Lost").addComponent<CamRotation>();
    lost.object().setPosition({1, 2, 3});
    engine.runFrames(10);
    EXPECT_EQ(lost.object().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(log.containsError("no centre set"));

    Object::destroy(centre);
    engine.runFrames(2);
    EXPECT_TRUE(finite(onCentre.object().position()));
    EXPECT_TRUE(log.containsError("its centre is gone"));
}

TEST(CharacterRotation, FollowsTheFingersDragAndSpinsSlowlyOtherwise) {
    FreshRun run;
    Engine engine;
    auto& model = engine.createObject("Car").addComponent<CharacterRotation>();
    engine.runFrames(60);  // idle: -0.2 degrees a second at speed 2
    EXPECT_NEAR(model.object().eulerAngles().y, 359.8f, 1e-3f);

    // As a host does: the queued touch becomes this frame's input.
    auto frameWith = [&](float dx) {
        Input::addTouch(100, 100, dx, 0);
        Input::beginFrame();
        engine.runFrame();
        Input::endFrame();
    };
    frameWith(0);  // held still: the idle spin goes on
    EXPECT_NEAR(model.object().eulerAngles().y, 359.8f - 0.2f / 60, 1e-3f);

    model.object().setEulerAngles({0, 90, 0});
    frameWith(30);  // a drag right turns it left: 30 * 2 * -0.8 / 60 = -0.8
    EXPECT_NEAR(model.object().eulerAngles().y, 89.2f, 1e-3f);
}
