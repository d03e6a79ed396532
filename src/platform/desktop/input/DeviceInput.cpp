/*
 * Merges keyboard, mouse, fingers and game controllers into one set of driving controls, and
 * passes touches and key presses on to Input. Events only record what is held, where the pointers
 * are and which one-off presses came in. Once a frame beginFrame turns that state into touches and
 * pedal and steering values, reading the controllers' sticks, triggers and held buttons directly
 * at that moment. Events handled after it therefore affect held controls only from the next frame.
 */
#include "platform/desktop/input/DeviceInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace {
// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp is needed.
float axis(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Rescales what lies beyond the zone so the output starts at 0 at its edge and still reaches 1:
// with a zone of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5. The zone must be below 1.
float deadzoned(float v, float zone) {
    if (std::fabs(v) <= zone) return 0;
    return (v - std::copysign(zone, v)) / (1 - zone);
}

constexpr float kStandardGravity = 9.80665f;  // SDL reports m/s^2, the game reads g
}  // namespace

DeviceInput::~DeviceInput() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

void DeviceInput::start() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) addController(i);
}

int DeviceInput::controllerCount() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.controller; }));
}

void DeviceInput::addController(int deviceIndex) {
    // A device index shifts as devices come and go, while the instance id stays the same for as
    // long as the device is connected. Comparing ids keeps a controller found by start() and
    // announced again by an event from being opened twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& p : pads_)
        if (p.controller && p.id == id) return;
    // Takes the first free slot; with every slot in use the new controller is ignored.
    for (Pad& p : pads_) {
        if (p.controller) continue;
        p.controller = SDL_GameControllerOpen(deviceIndex);
        if (!p.controller) return;
        p.id = id;
        // True only if there is an accelerometer and SDL managed to switch it on (0 means
        // success).
        p.hasSensor = SDL_GameControllerHasSensor(p.controller, SDL_SENSOR_ACCEL) &&
                      SDL_GameControllerSetSensorEnabled(p.controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
        return;
    }
}

void DeviceInput::removeController(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.controller && p.id == id) {
            SDL_GameControllerClose(p.controller);
            // Frees the slot for the next controller and clears its hasSensor, which the check
            // below relies on.
            p = Pad{};
        }
    controls_.hasSensorTilt = std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.hasSensor; });
}

void DeviceInput::key(SDL_Keycode code, bool down, bool repeat) {
    switch (code) {
        case SDLK_UP:
        case SDLK_w: keyUp_ = down; break;
        case SDLK_DOWN:
        case SDLK_s: keyDown_ = down; break;
        case SDLK_LEFT:
        case SDLK_a: keyLeft_ = down; break;
        case SDLK_RIGHT:
        case SDLK_d: keyRight_ = down; break;
        case SDLK_SPACE: keyBrake_ = down; break;
        // Or-ing latches the press: a release or auto-repeat arriving before it is read cannot
        // wipe it out.
        case SDLK_r: controls_.resetPressed |= down && !repeat; break;
        case SDLK_ESCAPE: controls_.pausePressed |= down && !repeat; break;
        case SDLK_l: controls_.lightsPressed |= down && !repeat; break;
        default: break;
    }
    // Runs for keys handled above as well, so a fresh press of R both latches the reset and
    // reaches Input by name.
    if (down && !repeat) Input::pressKey(SDL_GetKeyName(code));
}

// Only one-off actions are taken from button events; the buttons that are held to drive are polled
// in beginFrame.
void DeviceInput::button(SDL_GameControllerButton b, bool down) {
    if (!down) return;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_Y: Input::pressKey("C"); break;
        case SDL_CONTROLLER_BUTTON_BACK: controls_.resetPressed = true; break;
        case SDL_CONTROLLER_BUTTON_START: controls_.pausePressed = true; break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: controls_.lightsPressed = true; break;
        default: break;
    }
}

bool DeviceInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            // Setting the last position too makes the first movement of a drag zero, rather than a
            // jump from wherever the pointer was before.
            mouseX_ = lastMouseX_ = static_cast<float>(e.button.x);
            mouseY_ = lastMouseY_ = static_cast<float>(e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            // The last position is left alone, so several motions within one frame add up to a
            // single movement.
            mouseX_ = static_cast<float>(e.motion.x);
            mouseY_ = static_cast<float>(e.motion.y);
            return true;
        // SDL puts a device index in `which` when a controller is added but an instance id when
        // one is removed, hence the different parameters of the two methods.
        case SDL_CONTROLLERDEVICEADDED: addController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: removeController(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(static_cast<SDL_GameControllerButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor != SDL_SENSOR_ACCEL) return true;
            // SDL's axes for a held controller: x to the right, y up, z toward the player;
            // the game reads a phone lying in the hands, x to the right of the screen.
            controls_.hasSensorTilt = true;
            // A reading of 9.80665 on SDL's y axis becomes -1 in the third component.
            controls_.sensorTilt = {e.csensor.data[0] / kStandardGravity, e.csensor.data[2] / kStandardGravity,
                                    -e.csensor.data[1] / kStandardGravity};
            return true;
        default: return false;
    }
}

void DeviceInput::fingerDown(std::int64_t id, float x, float y) {
    // Drops any entry still held under this id, so a repeated down event cannot occupy two slots.
    // If no slot is free, the new finger is ignored, and so are its later moves.
    fingerUp(id);
    for (Finger& f : fingers_)
        if (!f.down) {
            f = Finger{true, id, x, y, x, y};
            return;
        }
}

void DeviceInput::fingerMoved(std::int64_t id, float x, float y) {
    for (Finger& f : fingers_)
        if (f.down && f.id == id) {
            f.x = x;
            f.y = y;
        }
}

void DeviceInput::fingerUp(std::int64_t id) {
    for (Finger& f : fingers_)
        if (f.down && f.id == id) f = Finger{};
}

int DeviceInput::fingersDown() const {
    return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

void DeviceInput::beginFrame() {
    // Movement is measured since the previous call, so this should run once per frame; a second
    // call would report the touches again with no movement.
    if (mouseDown_) Input::addTouch(mouseX_, mouseY_, mouseX_ - lastMouseX_, mouseY_ - lastMouseY_);
    lastMouseX_ = mouseX_;
    lastMouseY_ = mouseY_;
    for (Finger& f : fingers_) {
        if (!f.down) continue;
        Input::addTouch(f.x, f.y, f.x - f.lastX, f.y - f.lastY);
        f.lastX = f.x;
        f.lastY = f.y;
    }

    float throttle = keyUp_ ? 1.0f : 0.0f;
    float brake = keyDown_ ? 1.0f : 0.0f;
    float steer = (keyRight_ ? 1.0f : 0.0f) - (keyLeft_ ? 1.0f : 0.0f);
    bool handBrake = keyBrake_;
    for (const Pad& p : pads_) {
        if (!p.controller) continue;
        SDL_GameController* c = p.controller;
        // The strongest source wins instead of the sum: with no key held, a trigger at 0.4 gives
        // 0.4, and pressing A raises it to 1.
        throttle = std::max({throttle, axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)),
                             SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) ? 1.0f : 0.0f});
        brake = std::max({brake, axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)),
                          SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ? 1.0f : 0.0f});
        float stick = deadzoned(axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)), kStickDeadzone);
        // The d-pad overrides the stick, and right wins if both directions are reported.
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) stick = -1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) stick = 1;
        // The larger deflection wins whatever its sign: a left key (-1) beats a stick at 0.5. On a
        // tie the earlier source stays, so keys come before controllers.
        if (std::fabs(stick) > std::fabs(steer)) steer = stick;
        handBrake = handBrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X);
    }
    controls_.throttle = throttle;
    controls_.brake = brake;
    controls_.steer = std::clamp(steer, -1.0f, 1.0f);
    controls_.handBrake = handBrake;
}

// Forgets held keys, mouse and fingers. Latched presses, tilt and open controllers are kept, so a
// trigger still pulled counts again at the next beginFrame.
void DeviceInput::releaseAll() {
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = keyBrake_ = false;
    mouseDown_ = false;
    for (Finger& f : fingers_) f = Finger{};
    // Cleared here as well, so that a reader before the next beginFrame does not see the old
    // pedals and steering.
    controls_.throttle = controls_.brake = controls_.steer = 0;
    controls_.handBrake = false;
}
