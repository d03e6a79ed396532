#pragma once
// Device input as a host feeds it: touches with their phase and movement, the accelerometer
// reading, and keys going down this frame. The host writes before a frame; game code reads.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vec3.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    float x = 0, y = 0;          // screen pixels
    float deltaX = 0, deltaY = 0;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};
