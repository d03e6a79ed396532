#pragma once
// A 2D affine map, X = a x + b y + tx and Y = c x + d y + ty: how a UI rectangle's own frame (reference
// pixels, y up, origin at its pivot) lands in window pixels (y down), with its rotation and scale.
#include <cmath>

struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    struct Point {
        float x = 0, y = 0;
    };

    Point apply(float x, float y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
    // This map after `inner`: points of inner's source frame straight to this map's target.
    UiAffine after(const UiAffine& inner) const {
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,        c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // Window pixels per unit of the source frame (the geometric mean of the two axes' scales).
    float pixelScale() const { return std::sqrt(std::fabs(determinant())); }
    // Neither rotated nor sheared: text can snap to whole pixels.
    bool axisAligned() const { return b == 0 && c == 0; }
    // Back from the target to the source frame; false when the map flattens everything (a zero scale).
    bool invert(float x, float y, Point& out) const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float dx = x - tx, dy = y - ty;
        out = {(d * dx - b * dy) / det, (a * dy - c * dx) / det};
        return true;
    }
};
