#pragma once
// The layout rectangle of a UI object, in reference pixels of its canvas (1280 x 720): anchors in
// the parent's rectangle, a pivot, a size and a position. The object's own transform stays the one
// truth for where it is: the anchored position is that local position measured from the anchors.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right); z unused.
    Vec3 anchorMin{0.5f, 0.5f, 0};
    Vec3 anchorMax{0.5f, 0.5f, 0};
    // The point of this rectangle that sits on its position, as a fraction of its size; z unused.
    Vec3 pivot{0.5f, 0.5f, 0};
    // Reference pixels added to the span of the anchors (the plain size when both anchors meet).
    Vec3 sizeDelta{100, 100, 0};

    // Reference pixels from the anchors' reference point to the pivot (reads and writes the local position).
    Vec3 anchoredPosition() const;
    void setAnchoredPosition(Vec3 position);

    // Local width and height in reference pixels (z = 0).
    Vec3 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }

    // Bottom-left, top-left, top-right, bottom-right, in world space (through the object's
    // position, rotation and scale).
    std::array<Vec3, 4> worldCorners() const;
    std::vector<Vec3> worldCornerList() const;

    // The same rectangle laid on a parent of another size (a canvas stretched to a window's aspect):
    // its size, and where its pivot sits in the parent's frame (origin at the parent's pivot), keeping
    // its anchors and anchored position. On the parent it was authored on, these are size() and the
    // local position.
    Vec3 sizeOn(Vec3 parentSize) const;
    Vec3 pivotPositionOn(Vec3 parentSize, Vec3 parentPivot) const;

private:
    struct ParentRect {
        Vec3 size;
        Vec3 pivot;
    };
    ParentRect parentRect() const;
    Vec3 anchorReference() const;
    Vec3 anchorReferenceOn(Vec3 parentSize, Vec3 parentPivot) const;
};
