#pragma once
// Moves its object's local position from `from` to `to` (metres, or reference pixels on a canvas).
#include "platform/core/Vec3.h"
#include "platform/ui/Tween.h"

class PositionTween : public Tween {
public:
    Vec3 from;
    Vec3 to;

protected:
    void sample(float factor) override;
};
