#pragma once
// What a behaviour hears when a collision begins: the other collider (and through it its object and
// body), where the two met and how fast they closed.
#include "platform/core/Vec3.h"

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Collider* collider = nullptr;  // the other collider; valid until the end of the frame
    Vec3 point;                    // a contact point, world space (metres)
    Vec3 normal;                   // unit vector from the other collider toward the listener's
    float relativeSpeed = 0;       // speed of the two bodies relative to each other as they met (m/s)

    SceneObject& object() const;   // the other collider's object
    Rigidbody* rigidbody() const;  // the other collider's body, if any
};
