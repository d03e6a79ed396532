#pragma once
// The root of a UI tree: everything under it is laid out in reference pixels of a 1280 x 720 screen,
// which the window scales to the real display as `scaleMode` says. Canvases draw in `sortOrder`
// (higher on top), ties in scene order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

// How the reference screen meets a window of another size. Every mode keeps the aspect of what it
// draws; they differ in what gives when the window's aspect is not the reference's.
enum class CanvasScaleMode {
    // The whole reference screen, as large as fits, centred; the rest of the window is bars.
    Letterbox,
    // The reference width fills the window's width; the canvas grows or shrinks in height, so
    // widgets anchored to the top and bottom edges stay on the window's edges.
    MatchWidth,
    // The reference height fills the window's height; the canvas grows or shrinks in width.
    MatchHeight,
    // The reference screen fits inside the window (nothing is cut) and the canvas grows along the
    // other axis to reach the window's edges: corner widgets sit in the window's corners.
    Expand,
};

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    Vec3 referenceSize{kReferenceWidth, kReferenceHeight, 0};  // reference pixels; z unused
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    int sortOrder = 0;

    Canvas();
    ~Canvas() override;

    // Every canvas that exists, in no particular order (the window finds what to draw here instead
    // of walking every object of the scene each frame).
    static const std::vector<Canvas*>& all();
};
