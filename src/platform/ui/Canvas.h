#pragma once
// The root of a UI tree: everything under it is laid out in reference pixels of a 1280 x 720 screen,
// which the window scales to the real display.
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec3 referenceSize{kReferenceWidth, kReferenceHeight, 0};  // reference pixels; z unused
};
