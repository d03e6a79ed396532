#pragma once
// A box volume: `size` metres along the object's local axes, around `centre`.
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};
