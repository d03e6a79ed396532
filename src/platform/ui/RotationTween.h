#pragma once
// Turns its object's local rotation from `from` to `to`, Euler degrees interpolated per axis, so a
// tween from 0 to 360 makes a whole turn (spinning wheels) instead of standing still.
#include "platform/core/Vec3.h"
#include "platform/ui/Tween.h"

class RotationTween : public Tween {
public:
    Vec3 from;  // Euler degrees
    Vec3 to;    // Euler degrees

protected:
    void sample(float factor) override;
};
