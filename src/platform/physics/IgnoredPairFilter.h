#pragma once
// Keeps out of Bullet's pair cache the pairs the narrow phase would skip every step anyway: the
// broadphase groups' usual test, and then neither object set to ignore the other (a trigger riding
// on a body ignores that body). Every traffic car's zone sits on its car, so without this each car
// keeps one pair that is visited, tested and thrown away every step.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class IgnoredPairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
