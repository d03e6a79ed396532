#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"

namespace {
constexpr float kSmallest = 0.001f;  // metres: Bullet needs a volume
}

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    btVector3 half(std::max(kSmallest, std::fabs(size_.x) * scale.x * 0.5f),
                   std::max(kSmallest, std::fabs(size_.y) * scale.y * 0.5f),
                   std::max(kSmallest, std::fabs(size_.z) * scale.z * 0.5f));
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet rounds a box's corners by its margin; keep it small against thin boxes.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
    return shape;
}

REGISTER_CLASS(BoxCollider, Collider) { c.property("size", &BoxCollider::size, &BoxCollider::setSize); }
