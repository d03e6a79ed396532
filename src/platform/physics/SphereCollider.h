#pragma once
// A sphere volume of `radius` metres around `centre` (scaled by the object's largest axis scale).
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float metres);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};
