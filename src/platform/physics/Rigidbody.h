#pragma once
// A body moved by physics (dynamic) or by its object's pose (kinematic). Every non-trigger collider
// on its object and on descendants without a body of their own forms its shape; their triggers ride
// along with it.
#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PhysicsHandle.h"

class btRigidBody;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; values below 0.001 are taken as 0.001.
    float mass() const { return mass_; }
    void setMass(float kg);
    // A kinematic body ignores forces and moves only when its object's pose is written; making a
    // body kinematic zeroes its velocities.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Linear and angular damping, fractions of velocity lost per second (0 to 1).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    // The point the body turns about, in the object's local space (metres).
    Vec3 centreOfMass() const { return centreOfMass_; }
    void setCentreOfMass(Vec3 local);

    // Metres per second, world space. Writing a kinematic body's velocity does nothing.
    Vec3 velocity() const;
    void setVelocity(Vec3 metresPerSecond);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);
    // Newtons through the centre of mass, applied over the next fixed step (ignored while kinematic).
    void addForce(Vec3 newtons);
    // Turns the body and its object at once.
    void setRotation(Quat rotation);
    void setPosition(Vec3 position);

    bool takesPart() const;
    // Its entry in the physics world, which keeps the Bullet body, its shape and its bookkeeping.
    PhysicsHandle handle() const { return handle_; }
    // For engine components built on Bullet (the vehicle controller): the Bullet body, made in the
    // running engine's world if it has none yet; null without an engine.
    btRigidBody* bullet();

    void onHierarchyActiveChanged(bool active) override;
    void onComponentDestroyed() override;

private:
    void refresh();
    // The Bullet body if the world has made it.
    btRigidBody* motion() const;

    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec3 centreOfMass_{};
    bool destroying_ = false;
    PhysicsHandle handle_;
};
