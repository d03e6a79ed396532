// The chase camera: driving input, the button layout, chase and line of sight, fixed views, the
// orbit, the dashboard, the reset and the police lights.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <cmath>
#include <span>

#include "gameplay/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/media/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/PoliceLights.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "vehicle/VehicleCamera.h"

namespace {
// A layer number, not a mask: the tests shift it into a bit with 1 << kWallLayer. It must differ
// from layer 3, which the line of sight test uses as the layer that does not match.
constexpr int kWallLayer = 8;

float angleBetween(Quat a, Quat b) { return Quat::angle(a, b); }

// A car floating with gravity off (so it stays where it is put), two fixed view points on it, the
// HUD's buttons and dashboard, and the camera that follows it.
struct VehicleCameraTest : ::testing::Test {
    // Declared before the engine, so it is constructed first and destroyed last, after the engine
    // and its objects.
    FreshRun run;
    Engine engine;
    // This pointer and those below are plain observers of objects made through the engine.
    // Clearing the engine or destroying an object leaves them dangling until build() assigns them
    // again.
    SceneObject* car = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* views[2] = {};
    SceneObject* backBtn = nullptr;
    SceneObject* leftBtn = nullptr;
    SceneObject* rightBtn = nullptr;
    Image* needle = nullptr;
    Image* shiftBar = nullptr;
    Text* speedText = nullptr;
    Text* gearText = nullptr;
    Camera* cam = nullptr;
    VehicleCamera* vc = nullptr;

    // Input is shared static state, so it is emptied before and after each test. Otherwise a key
    // or tilt left by one test would reach the next one's first frame.
    VehicleCameraTest() { Input::clear(); }
    ~VehicleCameraTest() override { Input::clear(); }

    // Builds the car first, then the HUD, then the camera, because makeCamera() copies the HUD
    // pointers and would otherwise hand over nulls.
    void build(bool withCamera = true) {
        car = &engine.createObject("Limo");
        // Kept inactive until its components and view points are in place, so nothing on the car
        // wakes up half configured.
        car->setActive(false);
        car->addComponent<BoxCollider>().setSize({1.9f, 1.2f, 5.4f});
        body = &car->addComponent<Rigidbody>();
        body->setUseGravity(false);
        controller = &car->addComponent<VehicleController>();
        car->addComponent<PlayerController>();
        views[0] = &engine.createObject("Bonnet", car);
        views[0]->setLocalPosition({0, 1.4f, 1.5f});
        views[1] = &engine.createObject("Side", car);
        views[1]->setLocalPosition({2, 1, 0});
        // Turned to look along -X from two metres out on +X, which is back at the car. It is also
        // far from the chase rotation, so a test can tell easing from snapping.
        views[1]->setLocalEulerAngles({0, -90, 0});
        controller->viewPoints = {Ref<SceneObject>(views[0]), Ref<SceneObject>(views[1])};
        car->setActive(true);

        SceneObject& hud = engine.createObject("HUD");
        backBtn = &engine.createObject("Back", &hud);
        // The x of 100 matches neither layout, so any layout that is applied shows up. The y and z
        // are there to prove that a layout moves the button sideways only.
        backBtn->setLocalPosition({100, -300, 2});
        leftBtn = &engine.createObject("Left", &hud);
        rightBtn = &engine.createObject("Right", &hud);
        needle = &engine.createObject("Needle", &hud).addComponent<Image>();
        shiftBar = &engine.createObject("ShiftBar", &hud).addComponent<Image>();
        speedText = &engine.createObject("Speed", &hud).addComponent<Text>();
        gearText = &engine.createObject("Gear", &hud).addComponent<Text>();
        if (withCamera) makeCamera();
    }

    // The camera stays inactive until its references are set, because it lays out the buttons as
    // it becomes active: the tests see the layout straight after build(), before any frame.
    void makeCamera() {
        SceneObject& o = engine.createObject("MainCamera");
        o.setActive(false);
        cam = &o.addComponent<Camera>();
        vc = &o.addComponent<VehicleCamera>();
        vc->backBtn = backBtn;
        vc->leftBtn = leftBtn;
        vc->rightBtn = rightBtn;
        // Filled by position: needle, shift bar, speed text, gear text. The order has to follow
        // the order of the struct's fields.
        vc->CarUI = {needle, shiftBar, speedText, gearText};
        vc->myCam = cam;
        o.setActive(true);
    }

    SceneObject& camObject() const { return vc->object(); }

    // One frame as a host runs it: this frame's input, the frame, then the input is gone.
    void frame() {
        Input::beginFrame();
        engine.runFrame();
        Input::endFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The box is 1 m deep, so a wall behind the car has its near face at z + 0.5: a wall at -3
    // faces the car at -2.5. It spans y from -1 to 5, high enough to cross the rising line from
    // the pivot to the chase camera.
    SceneObject& wall(float z, int layer) {
        SceneObject& w = engine.createObject("Wall");
        w.layer = layer;
        w.setPosition({0, 2, z});
        w.addComponent<BoxCollider>().setSize({20, 6, 1});
        return w;
    }

    // Converts km/h to the body's m/s, so 36 km/h becomes 10. The direction is the world's +Z,
    // which is straight ahead only while the car is unturned.
    void setSpeed(float kmh) { body->setVelocity({0, 0, kmh / 3.6f}); }
};
}  // namespace

TEST_F(VehicleCameraTest, FindsThePlayerCarAndItsViewPointsBeforeTheFirstFrame) {
    build();
    // The search for the car happens in the first frame and not on activation, so a test can still
    // change the car between build() and that frame.
    EXPECT_FALSE(vc->target);
    frame();
    EXPECT_EQ(vc->target.get(), car);
    EXPECT_EQ(vc->carScript.get(), controller);
    EXPECT_EQ(vc->carBody.get(), body);
    // Fatal on purpose: the next line indexes the list and must not run on a shorter one.
    ASSERT_EQ(vc->cameraSwitchView.size(), 2u);
    EXPECT_EQ(vc->cameraSwitchView[1].get(), views[1]);
}

TEST_F(VehicleCameraTest, DrivingHandlersCopyTheirArgumentIntoTheCar) {
    build();
    frame();
    const ClassInfo& info = *Reflect::find("VehicleCamera");
    // Looks the handler up by name and argument count, so a handler missing from the class's
    // registration fails here even if the method exists. A failed assertion leaves only this
    // lambda, and the calls after it still run.
    auto call = [&](const char* name, Value arg) {
        const HandlerInfo* h = info.findHandler(name, 1);
        ASSERT_NE(h, nullptr) << name;
        h->call(vc, std::span<const Value>(&arg, 1));
    };
    call("CarAccelForward", Value::of(0.7f));
    call("CarAccelBack", Value::of(0.25f));
    call("CarSteer", Value::of(-1.0f));
    call("CarHandBrake", Value::of(true));
    call("CarShift", Value::of(true));
    // No frame has run since the calls, so the car's own update has had no chance to consume the
    // shift request or change the pedals.
    EXPECT_FLOAT_EQ(controller->accelForward, 0.7f);
    EXPECT_FLOAT_EQ(controller->accelBack, 0.25f);
    EXPECT_FLOAT_EQ(controller->steer, -1.0f);
    EXPECT_TRUE(controller->handBrake);
    EXPECT_TRUE(controller->shiftRequest);
    // Taking control away zeroes the pedals and the wheel through the same handlers.
    call("CarAccelForward", Value::of(0.0f));
    call("CarHandBrake", Value::of(false));
    EXPECT_FLOAT_EQ(controller->accelForward, 0.0f);
    EXPECT_FALSE(controller->handBrake);
}

TEST_F(VehicleCameraTest, ButtonLayoutFollowsTheStoredScheme) {
    build();
    // Nothing stored reads as the buttons.
    EXPECT_EQ(vc->v_Control, VehicleCamera::vehicleConrtrol::ButtonsControl);
    // build() put the button at 100, so 275 shows that the layout has already been applied.
    EXPECT_FLOAT_EQ(backBtn->localPosition().x, 275.0f);

    // Storing the scheme and applying it are two steps here: SetButtonsPosition() reads the stored
    // value again and moves the buttons.
    Constants::SetVehicleControl("tilt");
    vc->SetButtonsPosition();
    EXPECT_EQ(vc->v_Control, VehicleCamera::vehicleConrtrol::TiltControl);
    EXPECT_FALSE(leftBtn->activeSelf());
    EXPECT_FALSE(rightBtn->activeSelf());
    EXPECT_FLOAT_EQ(backBtn->localPosition().x, -448.4f);
    EXPECT_FLOAT_EQ(backBtn->localPosition().y, -300.0f);
    EXPECT_FLOAT_EQ(backBtn->localPosition().z, 2.0f);

    Constants::SetVehicleControl("buttons");
    vc->SetButtonsPosition();
    EXPECT_EQ(vc->v_Control, VehicleCamera::vehicleConrtrol::ButtonsControl);
    EXPECT_TRUE(leftBtn->activeSelf());
    EXPECT_TRUE(rightBtn->activeSelf());
    EXPECT_FLOAT_EQ(backBtn->localPosition().x, 275.0f);
    EXPECT_FLOAT_EQ(backBtn->localPosition().y, -300.0f);
}

TEST_F(VehicleCameraTest, StoredTiltIsAppliedWhenTheCameraComesUp) {
    // Stored before build(), since the camera reads the scheme while it comes up.
    Constants::SetVehicleControl("tilt");
    build();
    EXPECT_EQ(vc->v_Control, VehicleCamera::vehicleConrtrol::TiltControl);
    EXPECT_FALSE(leftBtn->activeSelf());
    frame();
    EXPECT_FALSE(rightBtn->activeSelf());
    EXPECT_FLOAT_EQ(backBtn->localPosition().x, -448.4f);
}

TEST_F(VehicleCameraTest, TiltSteersEveryFrameInEveryStateButtonsDoNot) {
    Constants::SetVehicleControl("tilt");
    build();
    frame();
    // Only x steers. The other two axes are non-zero so that picking the wrong one would show.
    Input::setTilt({0.4f, -0.9f, 0.1f});
    frame();
    EXPECT_FLOAT_EQ(controller->steer, 0.4f);
    // The orbit and the animation state each get a different tilt, so a steer value left over from
    // the previous state cannot pass.
    vc->isEndingPoint = true;
    Input::setTilt({-0.6f, 0, 0});
    frame();
    EXPECT_FLOAT_EQ(controller->steer, -0.6f);
    vc->isEndingPoint = false;
    vc->isAnimate = true;
    Input::setTilt({0.2f, 0, 0});
    frame();
    EXPECT_FLOAT_EQ(controller->steer, 0.2f);

    Constants::SetVehicleControl("buttons");
    vc->SetButtonsPosition();
    // With the buttons scheme the handler's value has to survive three frames of an opposite tilt.
    vc->CarSteer(1);
    Input::setTilt({-0.8f, 0, 0});
    frames(3);
    EXPECT_FLOAT_EQ(controller->steer, 1.0f);
}

TEST_F(VehicleCameraTest, ChaseSettlesBehindAndAboveTheCarFollowingItsYaw) {
    build();
    car->setEulerAngles({0, 90, 0});
    // Five seconds at 60 frames a second, long enough for the damped turn to come within a
    // hundredth of a degree.
    frames(300);
    const Vec3 e = camObject().eulerAngles();
    EXPECT_NEAR(e.x, 20.0f, 0.01f);
    EXPECT_NEAR(e.y, 90.0f, 0.01f);
    EXPECT_NEAR(e.z, 0.0f, 0.01f);
    // Behind a car facing +X: toward -X, raised by the pitch, 5 m from the pivot.
    const Vec3 pivot = car->position() + Vec3{0, 1, 0};
    // Measured from the pivot 1 m above the car, not from the car itself. With 20 degrees of pitch
    // the 5 m split into about 4.70 back and 1.71 up.
    const Vec3 offset = camObject().position() - pivot;
    EXPECT_NEAR(offset.length(), 5.0f, 1e-3f);
    EXPECT_NEAR(offset.x, -5 * std::cos(20 * 3.14159265f / 180), 1e-3f);
    EXPECT_NEAR(offset.y, 5 * std::sin(20 * 3.14159265f / 180), 1e-3f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
}

TEST_F(VehicleCameraTest, ChaseTakesTheShorterWayRoundAndIsDamped) {
    build();
    camObject().setEulerAngles({20, 350, 0});
    car->setEulerAngles({0, 10, 0});
    frame();
    // From 350 toward 10 the short way is up through 0, not down through 180.
    const float yaw = camObject().eulerAngles().y;
    // Angles wrap at 360, so a yaw on the short way reads either just above 350 or just below 10.
    // The long way down would give something between the two.
    EXPECT_TRUE(yaw > 350.0f || yaw < 10.0f) << yaw;
    // The damping's velocity is positive because the yaw is increasing, from 350 toward 370.
    EXPECT_GT(vc->yVelocity, 0.0f);
    frames(60);
    // After about a second more than 15 of the 20 degrees are covered but the target is not
    // reached yet, which rules out both a snap and a stalled turn.
    EXPECT_GT(camObject().eulerAngles().y, 5.0f);
    EXPECT_LT(camObject().eulerAngles().y, 10.0f);
}

TEST_F(VehicleCameraTest, ChaseCameraIsPulledInFrontOfAWallOnTheLineOfSightLayers) {
    build();
    vc->lineOfSightMask = 1 << kWallLayer;
    wall(-3, kWallLayer);  // its near face at z = -2.5, between the car and the camera's place
    frames(300);
    const Vec3 pivot = car->position() + Vec3{0, 1, 0};
    const Vec3 pos = camObject().position();
    // The line climbs at 20 degrees, so it meets the face 2.5 m back after about 2.66 m, at a
    // height of about 1.91.
    EXPECT_NEAR(pos.z, -2.5f, 1e-3f);
    EXPECT_LT((pos - pivot).length(), 5.0f);
    const Vec3 back = camObject().backward();
    // Asking again from the settled view must give the distance the camera already keeps, as the
    // method returns a length along the given direction.
    EXPECT_NEAR(vc->AdjustLineOfSight(pivot, back), (pos - pivot).length(), 1e-3f);
}

// Once the wall no longer stands between them, the camera goes back out to its distance over a few
// tenths of a second, never in one jump, never back in front of the car's new line; something in the
// way again pulls it in at once.
TEST_F(VehicleCameraTest, ChaseCameraPulledInByAWallEasesBackOutOnceTheWayIsClear) {
    // The action is a plain function pointer, so the lambdas cannot capture anything and receive
    // the fixture as an argument.
    struct Case {
        const char* how;
        void (*clear)(VehicleCameraTest&, SceneObject& wall);
    } cases[] = {
        {"wall taken down", [](VehicleCameraTest& t, SceneObject& w) { t.engine.destroyNow(w); }},
        {"wall hidden", [](VehicleCameraTest&, SceneObject& w) { w.setActive(false); }},
        {"car driven past it",
         [](VehicleCameraTest& t, SceneObject&) {
             // The camera's place is now near z = -16.7, so the wall at -4 lies ahead of the car
             // and no longer between the two.
             t.car->setPosition({0, 0, -12});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case builds its own scene, and clearAll() at the end of the loop removes it, so no
        // second car or wall is left for the next case.
        build();
        vc->lineOfSightMask = 1 << kWallLayer;
        SceneObject& w = wall(-4, kWallLayer);  // its near face at z = -3.5, short of the camera's place
        frames(120);
        // Reads the car's position on every call, so the distance stays right in the case where
        // the car itself is moved.
        auto fromPivot = [&] { return (camObject().position() - (car->position() + Vec3{0, 1, 0})).length(); };
        const float pulledIn = fromPivot();
        // The wall's face at -3.5 allows about 3.72 m along the sloping line. Without this check a
        // camera that was never pulled in would pass the rest.
        ASSERT_LT(pulledIn, 4.0f);
        c.clear(*this, w);
        float last = pulledIn;
        int framesOut = 0;
        // The cap of 180 frames makes a camera that never gets back out fail the checks below
        // instead of hanging the test.
        for (; framesOut < 180 && last < 5 - 1e-3f; ++framesOut) {
            frame();
            const float now = fromPivot();
            EXPECT_GE(now, last - 1e-4f) << "frame " << framesOut;
            // At 60 frames a second this limits the way out to 15 m/s. Covering the missing 1.28 m
            // in one frame would break it.
            EXPECT_LT(now - last, 0.25f) << "a jump at frame " << framesOut;
            last = now;
        }
        EXPECT_NEAR(last, 5.0f, 1e-3f);
        EXPECT_GT(framesOut, 10);
        EXPECT_LT(framesOut, 120) << "back out within two seconds";
        engine.clearAll();
    }
}

TEST_F(VehicleCameraTest, OnTheWayBackOutTheCameraIsPulledInAgainAtOnce) {
    build();
    vc->lineOfSightMask = 1 << kWallLayer;
    SceneObject& first = wall(-4, kWallLayer);
    frames(120);
    engine.destroyNow(first);
    frames(6);
    // These two bounds make sure the camera is caught halfway out, past its pulled-in 3.72 m and
    // short of 5. Otherwise the last check would say nothing about interrupting the way back.
    ASSERT_LT(vc->sightDistance, 4.9f);
    ASSERT_GT(vc->sightDistance, 3.6f);
    // Its face at z = -2.7 is about 2.87 m along the line, closer than the 3.6 m required above,
    // so the camera has to come in.
    wall(-3.2f, kWallLayer);  // nearer than where the camera is now
    frame();
    EXPECT_NEAR(camObject().position().z, -2.7f, 1e-3f);
}

TEST_F(VehicleCameraTest, LineOfSightIgnoresLayersOutsideTheMaskAndThingsBeyondTheDistance) {
    build();
    frame();
    struct Case {
        float wallZ;
        int layer;
        int mask;
        float expected;
    } cases[] = {
        {-3, kWallLayer, 0, 5},       // no layers block by default
        {-3, kWallLayer, 1 << 3, 5},  // another layer
        {-3, kWallLayer, (1 << 3) | (1 << kWallLayer), 2.5f},
        {-8, kWallLayer, 1 << kWallLayer, 5},  // beyond the chase distance
    };
    for (const Case& c : cases) {
        SceneObject& w = wall(c.wallZ, c.layer);
        vc->lineOfSightMask = c.mask;
        // The line is level and straight back from the pivot, so the expected distance is simply
        // the face's z: 2.5 for the wall at -3. The wall at -8 has its face at 7.5, past the 5 m
        // limit.
        EXPECT_NEAR(vc->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), c.expected, 1e-3f)
            << "wall at " << c.wallZ << " mask " << c.mask;
        // Removed at once, because a wall left at -3 would block the later cases as well and turn
        // the last one's 5 into 2.5.
        engine.destroyNow(w);
    }
}

TEST_F(VehicleCameraTest, FixedViewsStepWithCameraSwitchAndTheKeyC) {
    build();
    frame();
    int seen[4];
    // Each pass reads the view before stepping it. Zero is the chase and 1 and 2 are the two view
    // points, so the fourth read is back at 0 and the fourth step leaves 1.
    for (int& s : seen) {
        s = vc->Switch;
        vc->CameraSwitch();
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(vc->Switch, 1);

    vc->Switch = 0;
    Input::pressKey("C");
    frame();
    EXPECT_EQ(vc->Switch, 1);
    frame();  // a key goes down in one frame only
    EXPECT_EQ(vc->Switch, 1);
    Input::pressKey("C");
    frame();
    EXPECT_EQ(vc->Switch, 2);
    Input::pressKey("C");
    frame();
    EXPECT_EQ(vc->Switch, 0);
}

TEST_F(VehicleCameraTest, FixedViewSnapsToThePointAndTurnsTowardItsRotation) {
    build();
    frame();
    // The number is one more than the index in the list, as 0 stands for the chase: 2 selects
    // views[1].
    vc->Switch = 2;
    frame();
    EXPECT_EQ(camObject().position(), views[1]->position());
    float before = angleBetween(camObject().rotation(), views[1]->rotation());
    EXPECT_GT(before, 1.0f);  // eased, not snapped
    frames(120);
    EXPECT_LT(angleBetween(camObject().rotation(), views[1]->rotation()), 0.5f);
    // Following the car as it moves.
    car->setPosition({10, 0, 0});
    frame();
    EXPECT_EQ(camObject().position(), views[1]->position());
}

TEST_F(VehicleCameraTest, WithoutViewPointsTheCameraStaysInTheChase) {
    build();
    // Emptied before the first frame, since that is when the camera takes the car's view points.
    controller->viewPoints.clear();
    frame();
    vc->CameraSwitch();
    EXPECT_EQ(vc->Switch, 0);
    Input::pressKey("C");
    frame();
    EXPECT_EQ(vc->Switch, 0);
}

TEST_F(VehicleCameraTest, OrbitTurnsTwentyDegreesASecondAboutTheCarKeepingItsDistance) {
    build();
    car->setPosition({3, 0, 4});
    // The orbit starts from wherever the chase left the camera, so the chase is settled first to
    // have a known distance and a view aimed at the pivot.
    frames(300);
    const Vec3 carPos = car->position();
    const Vec3 start = camObject().position() - carPos;
    const float startYaw = camObject().eulerAngles().y;
    vc->isEndingPoint = true;
    frames(60);
    const Vec3 now = camObject().position() - carPos;
    // Turning about the vertical axis through the car keeps both the length and the height of the
    // offset, although the offset is measured from the car and not from the pivot.
    EXPECT_NEAR(now.length(), start.length(), 1e-3f);
    EXPECT_NEAR(now.y, start.y, 1e-3f);
    // The angle between the two offsets seen from above, from their cross and dot products. Its
    // sign is dropped in the next check, and the yaw check after that one fixes the direction.
    const float turned =
        std::atan2(start.z * now.x - start.x * now.z, start.x * now.x + start.z * now.z) * 180 / 3.14159265f;
    EXPECT_NEAR(std::fabs(turned), 20.0f, 0.01f);
    // deltaAngle takes the shorter way round, so the result holds even when the yaw passes 360
    // during the turn.
    EXPECT_NEAR(deltaAngle(startYaw, camObject().eulerAngles().y), 20.0f, 0.01f);
    // Position and view turn together: it still looks straight at the pivot above the car.
    const Vec3 toPivot = (carPos + Vec3{0, 1, 0} - camObject().position()).normalized();
    EXPECT_GT(camObject().forward().dot(toPivot), 0.99999f);

    // Leaving the orbit hands back to the chase, which eases back from where the orbit left it.
    vc->isEndingPoint = false;
    frame();
    const float back = deltaAngle(startYaw, camObject().eulerAngles().y);
    EXPECT_GT(back, 0.0f);
    EXPECT_LT(back, 20.0f);
}

TEST_F(VehicleCameraTest, OrbitEasesTheFieldOfViewTowardFortyFiveExceptAtThirty) {
    build();
    frame();
    vc->isEndingPoint = true;
    cam->fieldOfView = 60;
    frame();
    // Each frame closes 5/60 of the gap to 45, so the first step from 60 goes to 58.75.
    EXPECT_NEAR(cam->fieldOfView, 60 + (45 - 60) * 5.0f / 60, 1e-4f);
    frames(300);
    EXPECT_NEAR(cam->fieldOfView, 45.0f, 1e-3f);
    // Exactly 30 is left alone, hence the exact comparison after ten frames in which easing would
    // have moved it toward 45.
    cam->fieldOfView = 30;
    frames(10);
    EXPECT_EQ(cam->fieldOfView, 30.0f);
}

TEST_F(VehicleCameraTest, FieldOfViewFollowsSpeedWithinFiftyTwoToNinety) {
    build();
    frame();
    // The rule gives 60 at rest, 75 at 150 and 90 at 300, where the cap begins. At 400 it would be
    // 100 and is held at 90.
    for (float kmh : {0.0f, 150.0f, 300.0f, 400.0f}) {
        setSpeed(kmh);
        frame();
        // Uses the speed the car reports after the frame, as the physics step may have changed it
        // slightly from the one that was set.
        const float expected = std::min(90.0f, controller->speed() / 10 + 60);
        EXPECT_NEAR(cam->fieldOfView, expected, 1e-4f) << kmh;
    }
    setSpeed(0);
    frame();
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    setSpeed(400);
    frame();
    EXPECT_EQ(cam->fieldOfView, 90.0f);
}

TEST_F(VehicleCameraTest, GearLabelTextAndColour) {
    build();
    frame();
    const Colour green = Colour::green(), red = Colour::red(), white = Colour::white();
    struct Case {
        bool automatic;
        int gear;
        bool neutral;
        float kmh;
        const char* text;
        Colour colour;
    } cases[] = {
        {true, 2, false, 50, "2", green},
        {true, 2, false, 0.5f, "N", white},  // standing still shows neutral whatever the gear
        {true, 1, false, 0, "N", white},
        {true, 0, false, 12, "R", red},
        {true, 0, true, 12, "R", red},  // the neutral flag means nothing to an automatic
        {true, 4, true, 80, "4", green},
        {false, 3, true, 40, "N", white},  // a manual box in neutral shows N whatever the gear
        {false, 0, true, 0, "N", white},
        {false, 3, false, 0, "3", green},  // a manual box shows its gear even standing still
        {false, 0, false, 20, "R", red},
        {false, 0, false, 0, "R", red},
    };
    for (const Case& c : cases) {
        controller->automaticGear = c.automatic;
        controller->currentGear = c.gear;
        controller->neutral = c.neutral;
        setSpeed(c.kmh);
        // Called directly with no frame after the fields are set, so the car's own gearbox cannot
        // change them before they are shown.
        vc->ShowCarUI();
        SCOPED_TRACE(::testing::Message() << (c.automatic ? "automatic" : "manual") << " gear " << c.gear
                                          << (c.neutral ? " neutral" : "") << " at " << c.kmh);
        EXPECT_EQ(gearText->text, c.text);
        EXPECT_EQ(gearText->colour, c.colour);
        // The stored gear is the real one even when the label differs: gear 2 at 0.5 km/h shows N
        // but keeps 2 here.
        EXPECT_EQ(vc->gearst, c.gear);
    }
}

TEST_F(VehicleCameraTest, SpeedNeedleAndShiftBar) {
    build();
    frame();
    // The speed is cut to a whole number, not rounded, so 57.8 shows 57 and 0.9 shows 0.
    struct Case {
        float kmh;
        const char* text;
    } speeds[] = {{0, "0"}, {0.9f, "0"}, {57.8f, "57"}, {123.4f, "123"}};
    for (const Case& c : speeds) {
        setSpeed(c.kmh);
        vc->ShowCarUI();
        EXPECT_EQ(speedText->text, c.text) << c.kmh;
    }
    // The needle starts at -175 and moves 0.05 degrees per rpm: 3000 adds 150 and gives -25, and
    // 5300 adds 265 and gives 90. At 6000 it would be 125, but it stops at 90.
    struct Rpm {
        float rpm;
        float angle;
    } rpms[] = {{0, -175}, {3000, -25}, {5300, 90}, {6000, 90}};
    for (const Rpm& r : rpms) {
        controller->engineRpm = r.rpm;
        vc->ShowCarUI();
        EXPECT_FLOAT_EQ(vc->thisAngle, r.angle) << r.rpm;
        // The dial angle is negated for the rotation about z, so a rising angle turns the needle
        // the opposite way to a positive z rotation.
        EXPECT_LT(angleBetween(needle->object().rotation(), Quat::euler(0, 0, -r.angle)), 0.01f) << r.rpm;
    }
    controller->shiftPower = 50;
    vc->ShowCarUI();
    // The shift power is a percentage and scales only the bar's x, so 50 gives half the width.
    EXPECT_EQ(shiftBar->object().localScale(), (Vec3{0.5f, 1, 1}));
}

TEST_F(VehicleCameraTest, DashboardAndCooldownWaitWhileOrbitingOrIdle) {
    build();
    frame();
    vc->RestCar();
    // A text the dashboard would not write, so it survives only as long as the dashboard is not
    // redrawn.
    speedText->text = "x";
    vc->isEndingPoint = true;
    // Three seconds, longer than the whole cooldown, so a timer that kept running would have
    // reached zero.
    frames(180);
    EXPECT_FLOAT_EQ(vc->restTime, 2.0f);
    EXPECT_EQ(speedText->text, "x");
    vc->isEndingPoint = false;
    vc->isAnimate = true;
    const Vec3 pos = camObject().position();
    frames(10);
    EXPECT_FLOAT_EQ(vc->restTime, 2.0f);
    // The animation state also leaves the camera itself in place, for whatever moves it in the
    // meantime.
    EXPECT_EQ(camObject().position(), pos);
    vc->isAnimate = false;
    frame();
    EXPECT_NE(speedText->text, "x");
    EXPECT_LT(vc->restTime, 2.0f);
}

TEST_F(VehicleCameraTest, ResetLiftsAndUprightsTheCarThenCoolsDownForTwoSeconds) {
    build();
    frame();
    car->setEulerAngles({15, 30, 40});
    // The camera's yaw differs from the car's 30, which shows that the reset turns the car to the
    // camera's heading while it removes pitch and roll.
    camObject().setEulerAngles({20, 120, 0});
    vc->RestCar();
    EXPECT_FLOAT_EQ(vc->restTime, 2.0f);
    EXPECT_LT(angleBetween(car->rotation(), Quat::euler(0, 120, 0)), 0.01f);
    vc->isAnimate = true;  // hold the camera's yaw still for the next tries
    // The push is a force, so the velocity changes only once a physics step has run. It amounts to
    // 250 m/s², about 4.2 m/s over a sixtieth of a second.
    frame();
    EXPECT_GT(body->velocity().y, 1.0f);  // 500000 N over one step lifts a 2000 kg car
    vc->isAnimate = false;

    // A second reset within the cooldown does nothing.
    frames(60);
    const Quat held = car->rotation();
    const float vy = body->velocity().y;
    // A new heading, so a reset that wrongly went through would turn the car and fail the
    // comparison with the held rotation.
    camObject().setEulerAngles({20, 200, 0});
    vc->RestCar();
    EXPECT_EQ(car->rotation(), held);
    EXPECT_GT(vc->restTime, 0.0f);
    frame();
    // A second push would add several metres a second, far more than this tolerance.
    EXPECT_NEAR(body->velocity().y, vy, 0.05f);

    // Two seconds after the first it works again.
    frames(61);
    // The frame spent in the animation state did not count, so 60 + 1 + 61 = 122 frames have run,
    // just over the 120 in two seconds. The exact zero shows that the timer stops there and does
    // not go negative.
    EXPECT_EQ(vc->restTime, 0.0f);
    vc->RestCar();
    EXPECT_FLOAT_EQ(vc->restTime, 2.0f);
}

TEST_F(VehicleCameraTest, PoliceLightsToggleOnACarWithALightBar) {
    build();
    SceneObject& bar = engine.createObject("LightBar", car);
    auto& lights = bar.addComponent<PoliceLights>();
    frame();
    // The switch's value and the bar's own flag have to change together. The third press checks
    // that the lights can come on again after being put out.
    vc->PoliceLightSwitch();
    EXPECT_EQ(vc->PLValue, 1);
    EXPECT_TRUE(lights.lightActive);
    vc->PoliceLightSwitch();
    EXPECT_EQ(vc->PLValue, 0);
    EXPECT_FALSE(lights.lightActive);
    vc->PoliceLightSwitch();
    EXPECT_EQ(vc->PLValue, 1);
    EXPECT_TRUE(lights.lightActive);
}

TEST_F(VehicleCameraTest, PoliceLightSwitchDoesNothingWithoutALightBar) {
    build();
    frame();
    LogCapture log;
    vc->PoliceLightSwitch();
    vc->PoliceLightSwitch();
    // An odd number of presses: a value that toggled regardless of the missing light bar would end
    // at 1.
    vc->PoliceLightSwitch();
    EXPECT_EQ(vc->PLValue, 0);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(VehicleCameraTest, StaysWhereItIsOnceTheCarIsGone) {
    build();
    frames(30);
    Object::destroy(*car);
    frame();
    // The reference reads as empty once the car is destroyed, and the camera's pose is recorded
    // only after that frame. The fixture's own car pointer must not be used from here on.
    EXPECT_FALSE(vc->target);
    const Vec3 pos = camObject().position();
    const Quat rot = camObject().rotation();
    frames(30);
    EXPECT_EQ(camObject().position(), pos);
    EXPECT_EQ(camObject().rotation(), rot);
    // The handlers stay safe to press.
    vc->RestCar();
    // With no car to act on, the handlers have to return without touching one. There is nothing to
    // compare, so reaching the end of the test is the check.
    vc->PoliceLightSwitch();
    vc->CarAccelForward(1);
}
