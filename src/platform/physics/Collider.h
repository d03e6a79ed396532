#pragma once
// The base of box, sphere, capsule and terrain colliders: a solid or trigger volume on an object that takes
// part in physics while it is enabled and its object is active in the hierarchy.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/physics/PhysicsHandle.h"

class btCollisionShape;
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
    // Where the shape's own origin sits, in the object's local space: the centre, unless the shape
    // is built around another point of itself (a terrain around its middle height).
    virtual Vec3 shapeOrigin() const { return centre_; }

    // Enabled, attached to an object active in the hierarchy, and not being destroyed.
    bool takesPart() const;
    // The body this collider belongs to: the nearest rigid body on its object or an ancestor.
    Rigidbody* attachedRigidbody() const;
    // Contacts are dispatched in the order of these ids (given when the collider first takes part).
    std::uint32_t id() const;
    // Its entry in the physics world, which keeps everything Bullet needs of it.
    PhysicsHandle handle() const { return handle_; }

    // Builds the Bullet shape for an object whose world scale is `scale` (absolute values).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

    void onHierarchyActiveChanged(bool active) override;
    void onComponentDestroyed() override;
    void onFieldsLoaded() override;

protected:
    // Derived setters call this when the volume's size changed.
    void shapeChanged();

private:
    void refresh();

    bool isTrigger_ = false;
    bool enabled_ = true;
    Vec3 centre_{};
    bool destroying_ = false;
    PhysicsHandle handle_;
};
