#pragma once
// Plays the held desktop controls (keyboard, game controller) through the scene's own on-screen
// controls, as a finger would: the pedals, steering arrows and hand brake are held buttons, reset,
// police lights and pause are buttons, so hidden or covered controls refuse just as they do to a
// touch (a control is pressed only where a finger at its middle would land on it: not under a
// panel's backdrop, a question or an ad). Under a full-screen ad nothing is held at all. With tilt
// steering chosen, the steering keys tilt an emulated device instead, easing toward the key's side at
// `tiltRate` up to the tilt sensitivity in use; a controller's accelerometer is read with the
// deadzone in use taken off and scaled by that sensitivity (DesktopSettings::tiltInUse).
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
    static inline float tiltRate = 4.0f;  // g per second an emulated tilt moves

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
    // A finger at the middle of `object` would land on it, on the frame's layout (UiLayout::ofFrame:
    // laid out again after a press, which may open a panel), read only when a press is wanted.
    bool reachable(const SceneObject& object);

    int boundScene_ = -2;
    Ref<SceneObject> canvas_;
    Hold accelerate_, brake_, left_, right_, handBrake_;
    Ref<Button> reset_, lights_, pause_, resume_;
    Ref<SceneObject> pausePanel_;
    float emulatedTilt_ = 0;
};
