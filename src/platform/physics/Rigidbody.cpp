#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()),
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, compound_.get(), btVector3(0, 0, 0)))) {
    body_->setUserPointer(this);
    body_->setUserIndex(2);  // see PhysicsWorld's tags
}

Rigidbody::~Rigidbody() {
    if (!participating_) return;
    participating_ = false;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyLeft(*this);
}

void Rigidbody::refresh() {
    const bool now = attached() && !destroying_ && !isDestroyed() && object().activeInHierarchy();
    if (now == participating_) return;
    if (now) {
        PhysicsWorld* world = PhysicsWorld::ensure();
        if (!world) return;
        participating_ = true;
        world->bodyJoined(*this);
    } else {
        participating_ = false;
        if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyLeft(*this);
    }
}

void Rigidbody::onHierarchyActiveChanged(bool) { refresh(); }

void Rigidbody::onComponentDestroyed() {
    destroying_ = true;
    refresh();
}

void Rigidbody::setMass(float kg) {
    kg = std::max(0.001f, kg);
    if (kg == mass_) return;
    mass_ = kg;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (kinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
    }
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->bodyChanged(*this);
}

void Rigidbody::setDrag(float perSecond) {
    drag_ = std::clamp(perSecond, 0.0f, 1.0f);
    body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float perSecond) {
    angularDrag_ = std::clamp(perSecond, 0.0f, 1.0f);
    body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::setCentreOfMass(Vec3 local) {
    if (local == centreOfMass_) return;
    centreOfMass_ = local;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->bodyChanged(*this);
        // Its frame and every child shape's offset move with the centre.
        if (participating_) world->poseChanged(object());
    }
}

Vec3 Rigidbody::velocity() const { return fromBullet(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(Vec3 metresPerSecond) {
    if (kinematic_) return;
    body_->setLinearVelocity(toBullet(metresPerSecond));
}

Vec3 Rigidbody::angularVelocity() const { return fromBullet(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (kinematic_) return;
    body_->setAngularVelocity(toBullet(radiansPerSecond));
}

void Rigidbody::addForce(Vec3 newtons) {
    if (kinematic_) return;
    body_->applyCentralForce(toBullet(newtons));
}

void Rigidbody::setRotation(Quat rotation) {
    if (attached()) object().setRotation(rotation);
}

void Rigidbody::setPosition(Vec3 position) {
    if (attached()) object().setPosition(position);
}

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
