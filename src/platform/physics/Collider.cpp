/*
 * Keeps a collider's place in the physics world in step with its own state. Changes to enabling,
 * hierarchy or destruction go through refresh, which compares what should hold with what the world
 * reports and joins or leaves on a difference. Changes to centre or size are passed on through the
 * handle and leave membership alone. Without a current world, the queries answer false, null or 0.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

Collider::Collider() = default;

Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderFreed(*this, handle_);
}

bool Collider::takesPart() const {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world && world->colliderTakesPart(handle_);
}

Rigidbody* Collider::attachedRigidbody() const {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->attachedBody(handle_) : nullptr;
}

std::uint32_t Collider::id() const {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->colliderId(handle_) : 0;
}

void Collider::refresh() {
    // attached() comes first because object() is read further along the same condition.
    const bool now = attached() && enabled_ && !destroying_ && !isDestroyed() && object().activeInHierarchy();
    // Repeated calls stop here, so a collider does not join or leave twice.
    if (now == takesPart()) return;
    if (now) {
        PhysicsWorld* world = PhysicsWorld::ensure();
        if (!world) return;
        handle_ = world->colliderJoined(*this, handle_);
    } else if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->colliderLeft(handle_);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // A collider changing kind ends its pairs and starts again as the new kind.
    const bool was = takesPart();
    // Leaving comes before the flag flips, so the pairs end under the old kind. refresh then finds
    // the collider out and joins it again. takesPart was true, so a current world exists.
    if (was) PhysicsWorld::current()->colliderLeft(handle_);
    isTrigger_ = trigger;
    if (was) refresh();
}

void Collider::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    refresh();
}

void Collider::setCentre(Vec3 centre) {
    centre_ = centre;
    // False marks a moved centre; shapeChanged passes true for a changed size.
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderChanged(handle_, false);
}

void Collider::shapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderChanged(handle_, true);
}

void Collider::onHierarchyActiveChanged(bool) { refresh(); }

void Collider::onComponentDestroyed() {
    // Set first: the collider may still be enabled on an active object, and refresh would
    // otherwise keep it in.
    destroying_ = true;
    refresh();
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderDestroyed(*this);
}

void Collider::onFieldsLoaded() { shapeChanged(); }

REGISTER_CLASS(Collider, Component) {
    c.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    c.property("enabled", &Collider::enabled, &Collider::setEnabled);
    c.property("centre", &Collider::centre, &Collider::setCentre);
    c.handler("enable", &Collider::enable);
    c.handler("disable", &Collider::disable);
}
