#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

Collider::Collider() = default;

Collider::~Collider() {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    if (participating_) {
        participating_ = false;
        world->colliderLeft(*this);
    }
    world->colliderFreed(*this);
}

void Collider::refresh() {
    const bool now = attached() && enabled_ && !destroying_ && !isDestroyed() && object().activeInHierarchy();
    if (now == participating_) return;
    if (now) {
        PhysicsWorld* world = PhysicsWorld::ensure();
        if (!world) return;
        participating_ = true;
        world->colliderJoined(*this);
    } else {
        participating_ = false;
        if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderLeft(*this);
    }
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // A collider changing kind ends its pairs and starts again as the new kind.
    const bool was = participating_;
    if (was) {
        participating_ = false;
        if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderLeft(*this);
    }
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
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderChanged(*this);
}

void Collider::shapeChanged() {
    shapeStale_ = true;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->colliderChanged(*this);
}

void Collider::onHierarchyActiveChanged(bool) { refresh(); }

void Collider::onComponentDestroyed() {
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
