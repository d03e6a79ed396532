#pragma once
// The nearest thing a ray cast met.
#include "platform/core/Vec3.h"

class Collider;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;          // world space (metres)
    Vec3 normal;         // unit surface normal at the point
    float distance = 0;  // from the ray's origin (metres)

    SceneObject* object() const;
};
