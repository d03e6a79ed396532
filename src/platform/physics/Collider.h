#pragma once
// The base of box, sphere and capsule colliders: a solid or trigger volume on an object that takes
// part in physics while it is enabled and its object is active in the hierarchy.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

class btCollisionShape;
class btCollisionObject;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps (onTriggerEnter/Exit) and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    // Offset of the volume from the object's origin, in the object's local space (metres).
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 centre);

    // Enabled, attached to an object active in the hierarchy, and not being destroyed.
    bool takesPart() const { return participating_; }
    // The body this collider belongs to: the nearest rigid body on its object or an ancestor.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Contacts are dispatched in the order of these ids (given when the collider first takes part).
    std::uint32_t id() const { return id_; }

    void onHierarchyActiveChanged(bool active) override;
    void onComponentDestroyed() override;
    void onFieldsLoaded() override;

protected:
    // Builds the Bullet shape for an object whose world scale is `scale` (absolute values).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // Derived setters call this when the volume's size changed.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactBook;
    void refresh();

    bool isTrigger_ = false;
    bool enabled_ = true;
    Vec3 centre_{};

    // Bookkeeping of the physics world.
    bool participating_ = false;
    bool destroying_ = false;
    bool dirty_ = false;      // waits in the world's list to be placed
    bool shapeStale_ = true;  // size, scale or kind changed since the shape was built
    std::uint32_t id_ = 0;
    std::uint32_t bodyEpoch_ = 0;  // the world's body count when body_ was looked up
    Rigidbody* body_ = nullptr;
    int compoundIndex_ = -1;  // index among the body's solid shapes, or -1
    bool inWorld_ = false;    // its own collision object is in the Bullet world
    Vec3 shapeScale_{};
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_;  // standalone colliders and triggers of a body
};
