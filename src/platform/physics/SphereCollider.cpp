/*
 * Turns a radius and the object's scale into a Bullet sphere; the setter stores the radius as
 * given, and makeShape corrects it.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"

void SphereCollider::setRadius(float metres) {
    radius_ = metres;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    // Radius -0.5 at scale (1, 2, 3) gives 1.5.
    return std::make_unique<btSphereShape>(std::max(0.001f, std::fabs(radius_) * s));
}

REGISTER_CLASS(SphereCollider, Collider) { c.property("radius", &SphereCollider::radius, &SphereCollider::setRadius); }
