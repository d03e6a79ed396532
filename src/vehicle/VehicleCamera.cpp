/*
 * Turns per-frame updates and UI callbacks into car inputs, a camera pose and dashboard readings.
 * onStart finds the car and caches its controller, body and view points; the control handlers then
 * write straight into that controller. Each onUpdate picks one camera mode: the orbit first, then
 * nothing at all while isAnimate is set or there is no car, then a fixed view or the chase
 * according to Switch. The two car-following modes also run the reset cooldown, the dashboard and
 * the speed-dependent field of view. The chase carries its smoothing state from frame to frame in
 * member fields.
 */
#include "vehicle/VehicleCamera.h"

#include <algorithm>
#include <cstdio>

#include "gameplay/PlayerController.h"
#include "platform/core/Colour.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quat.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/media/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/PoliceLights.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"

namespace {
constexpr float kTiltBackX = -448.4f;    // reference pixels: the back button's place with tilt steering
constexpr float kButtonsBackX = 275.0f;  // ... and with the steering buttons showing
constexpr float kOrbitDegreesPerSecond = 20;
constexpr float kOrbitFieldOfView = 45;
constexpr float kResetForce = 500000;  // newtons, straight up
constexpr float kResetCooldown = 2;    // seconds
constexpr float kSightSlide = 2;       // metres a second the chase follows its clear distance out unsmoothed

void setLocalX(SceneObject& o, float x) {
    Vec3 p = o.localPosition();
    p.x = x;
    o.setLocalPosition(p);
}

void setText(Text& label, int value) {
    // Formatted into a small buffer: the dashboard refreshes every frame and should not allocate
    // beyond what the label already holds.
    char buf[16];
    // snprintf returns the length it wanted to write, which is a safe count for assign only
    // because a 32-bit int needs at most 11 characters, as in -2147483648.
    int n = std::snprintf(buf, sizeof buf, "%d", value);
    label.text.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}
}  // namespace

void VehicleCamera::onEnable() { SetButtonsPosition(); }

// A target set beforehand is kept when no PlayerController is found. The view points are replaced
// only if the car has a VehicleController.
void VehicleCamera::onStart() {
    if (Ref<PlayerController> player = Object::findSingle<PlayerController>())
        target = Ref<SceneObject>(&player->object());
    if (SceneObject* car = target.get()) {
        carScript = car->getComponent<VehicleController>();
        carBody = car->getComponent<Rigidbody>();
        if (carScript) cameraSwitchView = carScript->viewPoints;
    }
    SetButtonsPosition();
}

void VehicleCamera::onUpdate() {
    // Tilt steers in every state, the orbit and an idle camera included.
    if (v_Control == vehicleConrtrol::TiltControl) CarSteerGyro();
    // Returning here leaves the dashboard, the view key and the reset cooldown standing still
    // during the orbit.
    if (isEndingPoint) {
        orbitStep();
        return;
    }
    SceneObject* car = target.get();
    if (isAnimate || !car) return;
    carScript = car->getComponent<VehicleController>();
    // Clamped to land on exactly 0, because RestCar compares with 0: 0.01 s left and a 0.02 s
    // frame give 0, not -0.01.
    if (restTime != 0) restTime = std::max(0.0f, restTime - Time::deltaTime());
    ShowCarUI();
    if (Ref<Camera> cam = object().getComponent<Camera>()) {
        const float speed = carScript ? carScript->speed() : 0.0f;
        // Speed 0, or no controller, gives 60 degrees and speed 100 gives 70; the upper limit of
        // 90 is reached at 300.
        cam->fieldOfView = clamp(speed / 10 + 60, 52.0f, 90.0f);
    }
    // Read before Switch is tested, so the new view already applies in this frame.
    if (Input::getKeyDown("C")) CameraSwitch();
    if (Switch != 0) {
        fixedViewStep();
        return;
    }
    chaseStep();
}

void VehicleCamera::CarAccelForward(float amount) {
    if (carScript) carScript->accelForward = amount;
}

void VehicleCamera::CarAccelBack(float amount) {
    if (carScript) carScript->accelBack = amount;
}

// With tilt steering this value lasts only until the next onUpdate, where CarSteerGyro overwrites
// it.
void VehicleCamera::CarSteer(float amount) {
    if (carScript) carScript->steer = amount;
}

void VehicleCamera::CarSteerGyro() {
    if (carScript) carScript->steer = Input::acceleration().x;
}

void VehicleCamera::CarHandBrake(bool HBrakeing) {
    if (carScript) carScript->handBrake = HBrakeing;
}

void VehicleCamera::CarShift(bool Shifting) {
    if (carScript) carScript->shiftRequest = Shifting;
}

// Any stored value other than "tilt" selects the buttons. v_Control is set here as well, so the
// visible buttons and the steering source that onUpdate uses change together.
void VehicleCamera::SetButtonsPosition() {
    const bool tilt = Constants::GetVehicleControl() == "tilt";
    v_Control = tilt ? vehicleConrtrol::TiltControl : vehicleConrtrol::ButtonsControl;
    setActiveIfSet(leftBtn, !tilt);
    setActiveIfSet(rightBtn, !tilt);
    if (backBtn) setLocalX(*backBtn, tilt ? kTiltBackX : kButtonsBackX);
}

// Cycles through the chase and every view point: with three points Switch runs 0, 1, 2, 3, 0. With
// an empty list it returns to 0 at once.
void VehicleCamera::CameraSwitch() {
    Switch += 1;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void VehicleCamera::RestCar() {
    if (restTime != 0) return;
    if (Rigidbody* body = carBody.get()) {
        body->addForce(Vec3::up() * kResetForce);
        // Drops pitch and roll to set the car upright, and takes the yaw from the camera, so the
        // car ends up facing the way the view does.
        body->setRotation(Quat::euler(0, object().eulerAngles().y, 0));
    }
    restTime = kResetCooldown;
}

void VehicleCamera::PoliceLightSwitch() {
    SceneObject* car = target.get();
    if (!car) return;
    Ref<PoliceLights> bar = car->getComponentInChildren<PoliceLights>(/*includeInactive=*/true);
    if (!bar) return;
    // Alternates 0 and 1. It changes only once a light bar has been found, so a press without one
    // does not put PLValue out of step with the lights.
    PLValue = PLValue + 1 > 1 ? 0 : PLValue + 1;
    bar->lightActive = PLValue == 1;
}

void VehicleCamera::ShowCarUI() {
    VehicleController* car = carScript.get();
    if (!car) return;
    // Must be stored before showGear runs, which reads gearst for the number it prints.
    gearst = car->currentGear;
    const float speed = car->speed();
    if (Text* label = CarUI.speedText.get()) setText(*label, static_cast<int>(speed));
    showGear(speed);
    // 0 rpm gives -175, 3500 gives 0, and from 5300 upwards the needle rests at 90. The sign is
    // reversed when the angle is applied as a z rotation.
    thisAngle = clamp(car->engineRpm / 20 - 175, -180.0f, 90.0f);
    if (Image* needle = CarUI.tachometerNeedle.get()) needle->object().setRotation(Quat::euler(0, 0, -thisAngle));
    if (Image* bar = CarUI.barShiftGUI.get()) bar->object().setLocalScale({car->shiftPower / 100, 1, 1});
}

// Dereferences carScript unchecked, so the caller must have tested it, as ShowCarUI does.
void VehicleCamera::showGear(float speed) {
    Text* label = CarUI.GearText.get();
    if (!label) return;
    const VehicleController& car = *carScript;
    enum class Shown { Gear, Reverse, Neutral } shown;
    // An automatic shows a gear or R only above speed 1: gear 1 at speed 0.5 reads N, and gear 0
    // at speed 5 reads R. A manual ignores speed; its neutral flag wins over the gear number, and
    // gear 0 means reverse.
    if (car.automaticGear) {
        if (gearst >= 1 && speed > 1)
            shown = Shown::Gear;
        else if (speed > 1)
            shown = Shown::Reverse;
        else
            shown = Shown::Neutral;
    } else {
        if (car.neutral)
            shown = Shown::Neutral;
        else if (car.currentGear != 0)
            shown = Shown::Gear;
        else
            shown = Shown::Reverse;
    }
    switch (shown) {
        case Shown::Gear:
            label->colour = Colour::green();
            setText(*label, gearst);
            break;
        case Shown::Reverse:
            label->colour = Colour::red();
            label->text = "R";
            break;
        case Shown::Neutral:
            label->colour = Colour::white();
            label->text = "N";
            break;
    }
}

float VehicleCamera::AdjustLineOfSight(Vec3 pivot, Vec3 direction) {
    RaycastHit hit;
    if (Physics::raycast(pivot, direction, distance, lineOfSightMask, hit)) return hit.distance;
    return distance;
}

void VehicleCamera::orbitStep() {
    const float dt = Time::deltaTime();
    if (SceneObject* car = target.get())
        object().rotateAround(car->position(), Vec3::up(), kOrbitDegreesPerSecond * dt);
    // Covers a share of the remaining difference each frame: from 60 with a 0.02 s step it moves a
    // tenth of the way to 45, giving 58.5. A field of view of exactly 30 is left alone.
    if (Camera* cam = myCam.get(); cam && cam->fieldOfView != 30)
        cam->fieldOfView = lerpClamped(cam->fieldOfView, kOrbitFieldOfView, 5 * dt);
}

void VehicleCamera::fixedViewStep() {
    // Switch 1 maps to index 0. A negative Switch becomes a huge unsigned value, so the one range
    // check below rejects it too, and the camera then stays where it is.
    const std::size_t k = static_cast<std::size_t>(Switch) - 1;
    if (k >= cameraSwitchView.size()) return;
    SceneObject* view = cameraSwitchView[k].get();
    if (!view) return;
    const SceneObject::Pose pose = view->worldPose();
    SceneObject& self = object();
    // The position is taken over at once so the camera stays fixed to the car, while the rotation
    // eases in and softens the car's jolts.
    self.setPositionAndRotation(pose.position, Quat::nlerp(self.rotation(), pose.rotation, 5 * Time::deltaTime()));
}

// Needs a live target, which onUpdate has checked. Rotation is smoothed first, then the camera is
// placed back along that rotation from a pivot above the car, so the pivot stays in the centre of
// the view whatever the distance.
void VehicleCamera::chaseStep() {
    SceneObject& self = object();
    const SceneObject& car = *target;
    const SceneObject::Pose carPose = car.worldPose();
    const Vec3 carAngles = carPose.rotation.eulerAngles();
    const Vec3 angles = self.eulerAngles();
    const float dt = Time::deltaTime();
    const float pitch = smoothDampAngle(angles.x, carAngles.x + Angle, xVelocity, smooth, dt);
    const float yaw = smoothDampAngle(angles.y, carAngles.y, yVelocity, smooth, dt);
    // Roll is fixed at 0, so the horizon stays level when the car leans or tips over.
    const Quat rotation = Quat::euler(pitch, yaw, 0);
    // Points backwards along the view. With a settled pitch of 20 degrees and a distance of 5, the
    // camera sits about 4.7 m behind the pivot and 1.7 m above it.
    const Vec3 direction = rotation * Vec3{0, 0, -1};
    const Vec3 pivot = carPose.position + Vec3{0, height, 0};
    // Nearer at once, so nothing ever stands between the camera and the car. Farther, it follows
    // the clear distance as it grows slowly (the car drawing away from a wall); what it gains faster
    // (a wall passed, a corner turned) becomes a gap that closes smoothly, so the view does not
    // lurch back. It is never nearer than it was unless it must be.
    const float clear = AdjustLineOfSight(pivot, direction);
    const float before = sightDistance;
    // Covers the first chase frame and any obstacle at or inside the last distance. Clearing the
    // gap and its velocity keeps an earlier return from carrying over into the next one.
    if (before < 0 || clear <= before) {
        sightDistance = clear;
        sightGap = 0;
        sightVelocity = 0;
    } else {
        // Both branches leave sightDistance + sightGap equal to that frame's clear distance, so
        // this is its change since the last chase frame. From 2 m to 5 m clear in 0.02 s, rise is
        // 3; 0.04 passes directly and 2.96 joins the gap to be smoothed away. At 1 m/s the rise is
        // 0.02, below the allowance, and adds no gap.
        const float rise = clear - (before + sightGap);
        const float gap =
            smoothDamp(sightGap + std::max(0.0f, rise - kSightSlide * dt), 0, sightVelocity, returnTime, dt);
        // The inner max stops an overshoot below zero from pushing the camera past the clear
        // distance. The outer one stops a shrinking clear distance from pulling it in needlessly:
        // at 2 m with a gap near 2.5, a drop to 3 m clear would give about 0.5, so 2 is kept.
        sightDistance = std::max(clear - std::max(gap, 0.0f), before);
        // Recomputed from the distance actually used, since the limits above may have changed it
        // and the next frame's rise depends on the sum.
        sightGap = clear - sightDistance;
    }
    self.setPositionAndRotation(pivot + direction * sightDistance, rotation);
}

REGISTER_CLASS(VehicleCamera, Behaviour) {
    // The names and numbers are repeated by hand and must be kept in step with the enum in the
    // header.
    Reflect::defineEnum<VehicleCamera::vehicleConrtrol>("VehicleCamera::vehicleConrtrol",
                                                        {{"TiltControl", 0}, {"ButtonsControl", 1}});
    c.field("v_Control", &VehicleCamera::v_Control);
    c.field("backBtn", &VehicleCamera::backBtn);
    c.field("leftBtn", &VehicleCamera::leftBtn);
    c.field("rightBtn", &VehicleCamera::rightBtn);
    c.field("target", &VehicleCamera::target);
    c.field("smooth", &VehicleCamera::smooth);
    c.field("distance", &VehicleCamera::distance);
    c.field("height", &VehicleCamera::height);
    c.field("Angle", &VehicleCamera::Angle);
    c.field("cameraSwitchView", &VehicleCamera::cameraSwitchView);
    c.field("lineOfSightMask", &VehicleCamera::lineOfSightMask);
    // The registry has no record fields, so the dashboard record's four widgets sit here, in its place.
    c.property(
        "tachometerNeedle", [](const VehicleCamera& v) { return v.CarUI.tachometerNeedle; },
        [](VehicleCamera& v, Ref<Image> w) { v.CarUI.tachometerNeedle = w; });
    c.property(
        "barShiftGUI", [](const VehicleCamera& v) { return v.CarUI.barShiftGUI; },
        [](VehicleCamera& v, Ref<Image> w) { v.CarUI.barShiftGUI = w; });
    c.property(
        "speedText", [](const VehicleCamera& v) { return v.CarUI.speedText; },
        [](VehicleCamera& v, Ref<Text> w) { v.CarUI.speedText = w; });
    c.property(
        "GearText", [](const VehicleCamera& v) { return v.CarUI.GearText; },
        [](VehicleCamera& v, Ref<Text> w) { v.CarUI.GearText = w; });
    c.field("yVelocity", &VehicleCamera::yVelocity);
    c.field("xVelocity", &VehicleCamera::xVelocity);
    c.field("Switch", &VehicleCamera::Switch);
    c.field("gearst", &VehicleCamera::gearst);
    c.field("thisAngle", &VehicleCamera::thisAngle);
    c.field("restTime", &VehicleCamera::restTime);
    c.field("carBody", &VehicleCamera::carBody);
    c.field("carScript", &VehicleCamera::carScript);
    c.field("PLValue", &VehicleCamera::PLValue);
    c.field("isAnimate", &VehicleCamera::isAnimate);
    c.field("isEndingPoint", &VehicleCamera::isEndingPoint);
    c.field("myCam", &VehicleCamera::myCam);
    c.field("returnTime", &VehicleCamera::returnTime);
    c.field("sightDistance", &VehicleCamera::sightDistance);
    c.field("sightGap", &VehicleCamera::sightGap);
    c.field("sightVelocity", &VehicleCamera::sightVelocity);
    // The registered string is separate from the method pointer, so renaming a method in C++
    // leaves the name used for lookup unchanged.
    c.handler("CarAccelForward", &VehicleCamera::CarAccelForward);
    c.handler("CarAccelBack", &VehicleCamera::CarAccelBack);
    c.handler("CarSteer", &VehicleCamera::CarSteer);
    c.handler("CarSteerGyro", &VehicleCamera::CarSteerGyro);
    c.handler("CarHandBrake", &VehicleCamera::CarHandBrake);
    c.handler("CarShift", &VehicleCamera::CarShift);
    c.handler("SetButtonsPosition", &VehicleCamera::SetButtonsPosition);
    c.handler("CameraSwitch", &VehicleCamera::CameraSwitch);
    c.handler("RestCar", &VehicleCamera::RestCar);
    c.handler("PoliceLightSwitch", &VehicleCamera::PoliceLightSwitch);
    c.handler("ShowCarUI", &VehicleCamera::ShowCarUI);
    c.handler("AdjustLineOfSight", &VehicleCamera::AdjustLineOfSight);
}
