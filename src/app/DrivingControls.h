#pragma once
// Plays the held desktop controls (keyboard, game controller) through the scene's own on-screen
// controls, as a finger would: the pedals, steering arrows and hand brake are held buttons, reset,
// police lights and pause are buttons, so hidden or covered controls refuse just as they do to a
// touch (a control is pressed only where a finger at its middle would land on it: not under a
// panel's backdrop, a question or an ad). Under a full-screen ad nothing is held at all. With tilt steering chosen, the steering keys tilt an emulated device instead, easing toward
// the key's side at `tiltRate` up to `tiltSensitivity`; a controller's accelerometer is read with
// `tiltDeadzone` taken off and scaled by `tiltSensitivity`.
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"
#include "platform/input/HeldControls.h"
#include "platform/ui/UiLayout.h"

class Button;
class Engine;
class HoldButton;
class SceneObject;

class DrivingControls {
public:
    static constexpr float kDefaultTiltSensitivity = 1.0f, kDefaultTiltDeadzone = 0.05f;
    // The player's tilt settings as the window keeps them (DesktopSettings sets them): a hand is
    // never still, but past half a g of deadzone the car would hardly steer.
    static constexpr std::string_view kTiltSensitivityKey = "window.tiltSensitivity";
    static constexpr std::string_view kTiltDeadzoneKey = "window.tiltDeadzone";
    static constexpr float kMinTiltSensitivity = 0.1f, kMaxTiltSensitivity = 5;
    static constexpr float kMaxTiltDeadzone = 0.5f;
    static bool tiltSensitivityFits(float v) { return v >= kMinTiltSensitivity && v <= kMaxTiltSensitivity; }
    static bool tiltDeadzoneFits(float v) { return v >= 0 && v <= kMaxTiltDeadzone; }
    // The kept settings (the defaults where none that fits is kept) in the store.
    static float storedTiltSensitivity();
    static float storedTiltDeadzone();
    // Takes the kept settings: at start, at every app start, and once a replay has put the recorded
    // store in place (the replayed tilt follows from the held keys through them).
    static void applyStoredTilt();
    static inline float tiltSensitivity = kDefaultTiltSensitivity;  // tilt (g) at a full key or a full device lean
    static inline float tiltDeadzone = kDefaultTiltDeadzone;        // g of device lean ignored (hands are never still)
    static inline float tiltRate = 4.0f;                            // g per second an emulated tilt moves

    // Applies `held` (and consumes its one-shot presses) before a frame of `seconds`.
    void apply(Engine& engine, HeldControls& held, float seconds);
    // Lets go of every control held on the player's behalf.
    void releaseAll();
    float emulatedTilt() const { return emulatedTilt_; }

private:
    struct Hold {
        Ref<HoldButton> button;
        bool ours = false;  // held by these controls (not by a finger)
    };
    void bind(Engine& engine);
    void hold(Hold& h, bool want);
    void press(const Ref<Button>& button);
    // A finger at the middle of `object` would land on it. Laid out at most once between presses
    // (a press may open a panel), and only when a press is wanted, never every frame.
    bool reachable(const SceneObject& object);

    int boundScene_ = -2;
    Ref<SceneObject> canvas_;
    Hold accelerate_, brake_, left_, right_, handBrake_;
    Ref<Button> reset_, lights_, pause_, resume_;
    Ref<SceneObject> pausePanel_;
    float emulatedTilt_ = 0;
    UiLayout layout_;
    bool laidOut_ = false;
};
