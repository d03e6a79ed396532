/*
 * Static entry points that hand ray casts and gravity to the current physics world. Casting a ray
 * or reading gravity does not create a world: without one the ray misses and gravity reads as the
 * default. Setting gravity may create it.
 */
#include "platform/physics/Physics.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool includeTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return false;
    PhysicsWorld::RayFilter filter;
    filter.layerMask = static_cast<std::uint32_t>(layerMask);
    filter.triggers = includeTriggers;
    return world->raycast(origin, direction, maxDistance, filter, hit);
}

std::optional<float> Physics::groundBelow(Vec3 from, float maxDistance, const SceneObject* ignore) {
    Vec3 origin = from;
    float left = maxDistance;
    // Each pass steps just under what it met; a bounded number of them, through a car or a stack.
    for (int tries = 0; tries < 16 && left > 0; ++tries) {
        RaycastHit hit;
        if (!raycast(origin, {0, -1, 0}, left, kAllLayers, hit)) return std::nullopt;
        SceneObject* o = hit.object();
        bool mine = ignore && o && &o->root() == &ignore->root();
        if (!mine && hit.collider && !hit.collider->attachedRigidbody()) return hit.point.y;
        // With 10 m left from y = 5, a car roof met at y = 2 uses up 3.01 m: the next ray starts
        // at y = 1.99 with 6.99 m to go, so it does not meet the same surface again.
        left -= origin.y - hit.point.y + 0.01f;
        origin = hit.point + Vec3{0, -0.01f, 0};
    }
    return std::nullopt;
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 metresPerSecondSquared) {
    if (PhysicsWorld* world = PhysicsWorld::ensure()) world->setGravity(metresPerSecondSquared);
}
