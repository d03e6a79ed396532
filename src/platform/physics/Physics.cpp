/*
 * Passes game code's ray casts and gravity on to the current physics world; without one, reading
 * falls back to a miss or the default, while setting gravity creates it.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool includeTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return false;
    PhysicsWorld::RayFilter filter;
    // kAllLayers is -1, which becomes 32 set bits here, so layers 0 to 31 all pass.
    filter.layerMask = static_cast<std::uint32_t>(layerMask);
    filter.triggers = includeTriggers;
    return world->raycast(origin, direction, maxDistance, filter, hit);
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 metresPerSecondSquared) {
    if (PhysicsWorld* world = PhysicsWorld::ensure()) world->setGravity(metresPerSecondSquared);
}
