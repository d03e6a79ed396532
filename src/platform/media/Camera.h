#pragma once
// A view into the world: perspective (vertical field of view) or orthographic (the minimap), from
// its object's world pose. Projects world points to viewport coordinates: x and y from 0 at the
// bottom-left to 1 at the top-right of the view, z the distance in metres along its forward axis
// (negative behind it).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class Camera : public Component {
public:
    float fieldOfView = 60;       // degrees, vertical
    float aspect = 16.0f / 9.0f;  // width over height
    float nearClip = 0.3f;        // metres
    float farClip = 1000;         // metres
    bool orthographic = false;
    float orthographicSize = 5;  // metres, half the view's height
    bool isMain = false;

    Vec3 worldToViewportPoint(Vec3 world) const;

    // The first camera marked main on an active object, in lookup order; empty when none.
    static Ref<Camera> main();
};
