#include "app/host/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/services/DesktopSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"

namespace {
// Where the gameplay scenes keep their controls.
constexpr const char* kCanvas = "Canvas";
constexpr const char* kControls = "Controls";
constexpr float kPedalOn = 0.3f;  // a trigger pressed this far holds the pedal down

SceneObject* child(SceneObject* parent, const char* name) { return parent ? parent->findChild(name) : nullptr; }

template <class T>
Ref<T> componentAt(SceneObject* o) {
    return o ? o->getComponent<T>() : Ref<T>();
}
}  // namespace

void DrivingControls::bind(Engine& engine) {
    releaseAll();
    boundScene_ = engine.sceneIndex();
    SceneObject* canvas = engine.findRoot(kCanvas);
    canvas_ = Ref<SceneObject>(canvas);
    SceneObject* controls = child(canvas, kControls);
    accelerate_ = {componentAt<HoldButton>(child(controls, "Accelerate"))};
    brake_ = {componentAt<HoldButton>(child(controls, "Brake"))};
    left_ = {componentAt<HoldButton>(child(controls, "Left"))};
    right_ = {componentAt<HoldButton>(child(controls, "Right"))};
    handBrake_ = {componentAt<HoldButton>(child(controls, "HandBrake"))};
    reset_ = componentAt<Button>(child(controls, "ResetBtn"));
    lights_ = componentAt<Button>(child(controls, "LightsBtn"));
    pause_ = componentAt<Button>(child(canvas, "PauseBtn"));
    SceneObject* panel = child(canvas, "Pause");
    pausePanel_ = Ref<SceneObject>(panel);
    resume_ = componentAt<Button>(child(panel, "ResumeBtn"));
}

bool DrivingControls::reachable(const SceneObject& object) {
    const UiLayout& layout = UiLayout::ofFrame();
    const int i = layout.find(object);
    if (i < 0) return false;
    const UiAffine::Point c = layout.nodes()[static_cast<std::size_t>(i)].centre();
    return layout.handlerAt(c.x, c.y) == i;
}

void DrivingControls::hold(Hold& h, bool want) {
    HoldButton* b = h.button.get();
    if (!b) return;
    if (want && !h.ours && !b->held()) {
        h.ours = b->object().activeInHierarchy() && b->interactable && reachable(b->object()) && b->pressDown();
    } else if (!want && h.ours) {
        b->release();
        h.ours = false;
    } else if (h.ours && !b->held()) {
        // The button let go by itself (hidden under a panel): press again once it can take it.
        h.ours = false;
    }
}

void DrivingControls::press(const Ref<Button>& button) {
    Button* b = button.get();
    if (!b || !b->object().activeInHierarchy() || !reachable(b->object())) return;
    b->press();
}

void DrivingControls::apply(Engine& engine, HeldControls& held, float seconds) {
    // Bound once per scene (the canvas of the last one is gone after a load), never per frame.
    if (engine.sceneIndex() != boundScene_ || !canvas_) bind(engine);

    // The game under a full-screen ad takes nothing: keys held through it count again once it is gone.
    if (AdNetwork::fullScreenShowing()) {
        releaseAll();
        held.resetPressed = held.lightsPressed = held.pausePressed = false;
        return;
    }

    hold(accelerate_, held.throttle >= kPedalOn);
    hold(brake_, held.brake >= kPedalOn);
    hold(handBrake_, held.handBrake);
    const bool arrows = left_.button && left_.button->object().activeInHierarchy();
    hold(left_, arrows && held.steer <= -0.5f);
    hold(right_, arrows && held.steer >= 0.5f);

    // Tilt steering: the keys lean an emulated device; with no key held, a controller's sensor
    // (if any) stands, else the emulated device eases back level.
    const float tiltSensitivity = DesktopSettings::tiltInUse.sensitivity;
    const float tiltDeadzone = DesktopSettings::tiltInUse.deadzone;
    const float target = held.steering() ? held.steer * tiltSensitivity : 0.0f;
    const float step = tiltRate * std::max(seconds, 0.0f);
    emulatedTilt_ += std::clamp(target - emulatedTilt_, -step, step);
    if (!held.steering() && held.hasSensorTilt) {
        Vec3 t = held.sensorTilt;
        const float x = std::fabs(t.x) <= tiltDeadzone ? 0.0f : (t.x - std::copysign(tiltDeadzone, t.x));
        t.x = std::clamp(x * tiltSensitivity, -1.0f, 1.0f);
        emulatedTilt_ = t.x;
        Input::setTilt(t);
    } else {
        const float x = std::fabs(emulatedTilt_) <= tiltDeadzone ? 0.0f : emulatedTilt_;
        Input::setTilt({x, 0, -1});
    }

    if (held.resetPressed) press(reset_);
    if (held.lightsPressed) press(lights_);
    if (held.pausePressed) press(pausePanel_ && pausePanel_->activeInHierarchy() ? resume_ : pause_);
    held.resetPressed = held.lightsPressed = held.pausePressed = false;
}

void DrivingControls::releaseAll() {
    for (Hold* h : {&accelerate_, &brake_, &left_, &right_, &handBrake_}) hold(*h, false);
    emulatedTilt_ = 0;
}

REGISTER_CLASS(DrivingControls, void) {
    // The tilt these controls steer by, as the console has always named it.
    c.staticField("tiltSensitivity", &DesktopSettings::tiltInUse.sensitivity);
    c.staticField("tiltDeadzone", &DesktopSettings::tiltInUse.deadzone);
    c.staticField("tiltRate", &DrivingControls::tiltRate);
}
