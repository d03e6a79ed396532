#pragma once
// A capsule volume: `height` metres end to end (caps included) along the local axis `direction`
// (0 = X, 1 = Y, 2 = Z), `radius` metres thick, around `centre`.
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float metres);
    float height() const { return height_; }
    void setHeight(float metres);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
