/*
 * Keeps a body's authored settings and passes changes on to the physics world, which holds the
 * Bullet body behind a handle. Setters store the value first, so it lasts without a world; drag
 * then goes straight to Bullet, while mass, gravity and kind are left for the world to pick up
 * through bodyChanged. Reading motion makes no body, but writing a velocity or force makes one on
 * demand. Joining and leaving the world both go through refresh().
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Looks up the world without making one, so freeing a body during shutdown creates nothing.
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyFreed(handle_);
}

bool Rigidbody::takesPart() const {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world && world->bodyTakesPart(handle_);
}

btRigidBody* Rigidbody::bullet() {
    PhysicsWorld* world = PhysicsWorld::ensure();
    if (!world) return nullptr;
    // The world returns a new handle when the old one names no entry, so it must be stored before
    // the lookup.
    handle_ = world->bodyMade(*this, handle_);
    return world->bulletBody(handle_);
}

btRigidBody* Rigidbody::motion() const {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->bulletBody(handle_) : nullptr;
}

void Rigidbody::refresh() {
    const bool now = attached() && !destroying_ && !isDestroyed() && object().activeInHierarchy();
    // The world's own record is the state compared against, so repeated calls change nothing.
    if (now == takesPart()) return;
    if (now) {
        PhysicsWorld* world = PhysicsWorld::ensure();
        if (!world) return;
        handle_ = world->bodyJoined(*this, handle_);
    } else if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->bodyLeft(handle_);
    }
}

void Rigidbody::onHierarchyActiveChanged(bool) { refresh(); }

void Rigidbody::onComponentDestroyed() {
    // Set before refresh(), so the body leaves the world even while its object is still active.
    destroying_ = true;
    refresh();
}

void Rigidbody::setMass(float kg) {
    // Limited before the comparison: writing 0 stores 0.001, and writing 0 again returns early.
    kg = std::max(0.001f, kg);
    if (kg == mass_) return;
    mass_ = kg;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(handle_);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Only the switch to kinematic stops the body, and motion() avoids making one just to stop it.
    if (btRigidBody* rb = kinematic ? motion() : nullptr) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->clearForces();
    }
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(handle_);
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(handle_);
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = std::clamp(perSecond, 0.0f, 1.0f);
    // Bullet takes both dampings in one call, so the unchanged one is passed again.
    if (btRigidBody* rb = motion()) rb->setDamping(drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::clamp(perSecond, 0.0f, 1.0f);
    if (btRigidBody* rb = motion()) rb->setDamping(drag_, angularDrag_);
}

void Rigidbody::setCentreOfMass(Vec3 local) {
    if (local == centreOfMass_) return;
    centreOfMass_ = local;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->bodyChanged(handle_);
        // Its frame and every child shape's offset move with the centre.
        if (world->bodyTakesPart(handle_)) world->poseChanged(object());
    }
}

// Motion lives in the Bullet body; one not made yet is at rest.
Vec3 Rigidbody::velocity() const {
    const btRigidBody* rb = motion();
    return rb ? fromBullet(rb->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 metresPerSecond) {
    if (kinematic_) return;
    // Makes the Bullet body if needed, so a velocity written before joining has somewhere to be
    // kept.
    if (btRigidBody* rb = bullet()) rb->setLinearVelocity(toBullet(metresPerSecond));
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* rb = motion();
    return rb ? fromBullet(rb->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (kinematic_) return;
    if (btRigidBody* rb = bullet()) rb->setAngularVelocity(toBullet(radiansPerSecond));
}

void Rigidbody::addForce(Vec3 newtons) {
    if (kinematic_) return;
    // Forces add up until the step: two calls of 10 N act as 20 N.
    if (btRigidBody* rb = bullet()) rb->applyCentralForce(toBullet(newtons));
}

void Rigidbody::setRotation(Quat rotation) {
    // Goes through the object, whose pose hook brings the Bullet body along; a detached body
    // ignores the call.
    if (attached()) object().setRotation(rotation);
}

void Rigidbody::setPosition(Vec3 position) {
    if (attached()) object().setPosition(position);
}

// Bound to the setters, not the fields, so their limits hold here too.
REGISTER_CLASS(Rigidbody, Component) {
    c.property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    c.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
    c.property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
    c.property("drag", &Rigidbody::drag, &Rigidbody::setDrag);
    c.property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
    c.property("centreOfMass", &Rigidbody::centreOfMass, &Rigidbody::setCentreOfMass);
    c.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
    c.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
    c.handler("addForce", &Rigidbody::addForce);
}
