#pragma once
// A body moved by physics (dynamic) or by its object's pose (kinematic). Every non-trigger collider
// on its object and on descendants without a body of their own forms its shape; their triggers ride
// along with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

class btCompoundShape;
class btRigidBody;
class Collider;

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

    bool takesPart() const { return participating_; }

    void onHierarchyActiveChanged(bool active) override;
    void onComponentDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class VehicleController;
    void refresh();
    btRigidBody& bullet() const { return *body_; }

    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec3 centreOfMass_{};

    // Bookkeeping of the physics world.
    bool participating_ = false;
    bool destroying_ = false;
    bool queued_ = false;     // waits in the world's list
    bool rebuild_ = false;    // shape, mass or kind changed
    bool poseDirty_ = false;  // its object's pose was written
    bool inWorld_ = false;
    std::uint32_t id_ = 0;
    Vec3 velocityBeforeStep_{};
    std::vector<Collider*> solids_;  // in the order of the compound's children
    std::vector<Collider*> triggers_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
};
