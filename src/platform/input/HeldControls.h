#pragma once
// What the player holds on a desktop, as a window host reads it from the keyboard and game
// controllers: pedals and steering from 0 to 1 (analog on a controller), the hand brake, and the
// presses of this display frame that stand for on-screen buttons (reset, pause, police lights). Key
// presses the game reads itself (C for the camera) go through Input as keys.
#include "platform/core/Vec3.h"

struct HeldControls {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float steer = 0;     // -1 (left) .. 1 (right)
    bool handBrake = false;
    // Steering is asked for by keys or a stick (rather than left to the accelerometer).
    bool steering() const { return steer != 0; }

    // One-shot presses, cleared by whoever consumes them.
    bool resetPressed = false;
    bool pausePressed = false;
    bool lightsPressed = false;

    // A controller's accelerometer (in g, device axes) when one reports.
    bool hasSensorTilt = false;
    Vec3 sensorTilt{};
};
