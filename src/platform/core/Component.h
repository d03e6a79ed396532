#pragma once
// A part attached to one scene object: behaviours, colliders, widgets, renderers.
#include "platform/core/Object.h"

class SceneObject;
struct ClassInfo;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    // The registered class of this component (its most derived registered type).
    const ClassInfo& classInfo() const;
    virtual bool isBehaviour() const { return false; }

    // Hooks for engine components. Called when the object's active-in-hierarchy state changes,
    // when the component is about to be destroyed, and after the component's fields were set
    // from a scene file or copied from a template.
    virtual void onHierarchyActiveChanged(bool /*active*/) {}
    virtual void onComponentDestroyed() {}
    virtual void onFieldsLoaded() {}

    bool attached() const { return owner_ != nullptr; }

protected:
    SceneObject* owner_ = nullptr;

private:
    friend class SceneObject;
    friend class Engine;
    mutable const ClassInfo* classInfo_ = nullptr;
};
