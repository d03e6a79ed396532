/*
 * Holds a capsule's measures and turns them into a Bullet shape. Each setter stores its value and
 * calls shapeChanged; makeShape reads the stored values together with the scale it is given.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"

void CapsuleCollider::setRadius(float metres) {
    radius_ = metres;
    shapeChanged();
}

void CapsuleCollider::setHeight(float metres) {
    height_ = metres;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    const float axisScale = direction_ == 0 ? scale.x : direction_ == 1 ? scale.y : scale.z;
    // The cross-section stays round, so the larger of the two crossways scales sets the radius.
    const float across = direction_ == 0   ? std::max(scale.y, scale.z)
                         : direction_ == 1 ? std::max(scale.x, scale.z)
                                           : std::max(scale.x, scale.y);
    // Height 2, radius 0.5, direction 1: scale (1, 2, 1) gives r 0.5 and straight 4 - 1 = 3; scale
    // (3, 1, 1) gives r 1.5 and straight 0, a sphere.
    const float r = std::max(0.001f, std::fabs(radius_) * across);
    // The height runs cap to cap; Bullet wants the straight part between the caps.
    const float straight = std::max(0.0f, std::fabs(height_) * axisScale - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

REGISTER_CLASS(CapsuleCollider, Collider) {
    c.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    c.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    c.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}
