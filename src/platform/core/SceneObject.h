#pragma once
// A node of the scene graph: name, tag, layer, active flag, parent and ordered children, a
// transform (local position, rotation, scale) and its components.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0 to 31

    // Active flags; activation runs onCreate/onEnable (and deactivation onDisable) synchronously.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    const SceneObject& root() const { return *root_(); }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    // First direct child with that name; "a/b" walks down by names.
    SceneObject* findChild(std::string_view name) const;
    // The index of this object among its parent's children (or among the scene roots).
    int siblingIndex() const;
    // Whether the engine's walks over the scene (kept objects first, then the scene's, each tree
    // parent before children) reach this object before `other`.
    bool comesBefore(const SceneObject& other) const;
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    // Adds a new child object at the end (the engine's way to build trees in code and files).
    SceneObject& addChild(std::string childName);
    // Takes a tree built off-line as the last child (no callbacks; for loaders and copies).
    SceneObject& adoptChild(std::unique_ptr<SceneObject> child);
    // Marks an off-line root as a template asset: never found, never updated, only copied.
    void markTemplateAsset() { templateAsset_ = true; }
    bool isDescendantOf(const SceneObject& other) const;
    // The scene this object belongs to (0 for kept objects and templates; see Engine).
    int sceneId() const { return root_()->sceneId_; }
    bool isTemplateAsset() const { return root_()->templateAsset_; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Transform: local.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    void setLocalScale(Vec3 s);

    // Transform: world.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    // Position, rotation and scale together. World poses are kept between writes: a write marks the
    // object and its subtree stale, and a read recomputes only the stale links up from the nearest
    // ancestor still known, with the same arithmetic as a walk from the root, so the answers do not
    // depend on when they are asked for.
    const Pose& worldPose() const { return worldDirty_ ? refreshWorld() : world_; }
    Vec3 position() const { return worldPose().position; }
    Quat rotation() const { return worldPose().rotation; }
    Vec3 lossyScale() const { return worldPose().scale; }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 backward() const { return rotation() * Vec3{0, 0, -1}; }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the object's own axes.
    void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }
    // Turns the forward axis to face `target`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    // Rotates position and orientation about a world point and axis by `degrees`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // Components.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    Ref<T> getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return Ref<T>(t);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> getComponents() const {
        std::vector<Ref<T>> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.emplace_back(t);
        return out;
    }
    // This object's first, then its descendants' depth-first.
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return {};
        if (auto r = getComponent<T>()) return r;
        for (const auto& ch : children_)
            if (auto r = ch->getComponentInChildren<T>(includeInactive)) return r;
        return {};
    }
    template <class T>
    Ref<T> getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto r = o->getComponent<T>()) return r;
        return {};
    }

    // Internal: children are owned by their parent.
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // What a pose write changed: only position and rotation (nothing below changes its scale or
    // its place among the parents), or anything (scale, parent, a copy's first pose).
    enum class PoseChange : std::uint8_t { Moved, Reshaped };
    // Set by physics: told of every pose or parent write on an object (and so its subtree).
    static inline void (*poseHook)(SceneObject&, PoseChange) = nullptr;
    // Where physics keeps its record of the colliders and body on this object (null for none), so
    // a walk over a moved subtree finds them without a search.
    void* physicsParts() const { return physicsParts_; }
    void setPhysicsParts(void* parts) { physicsParts_ = parts; }

private:
    friend class Engine;
    const SceneObject* root_() const;
    void poseChanged(PoseChange change) {
        worldChanged();
        if (poseHook) poseHook(*this, change);
    }
    // Marks this object's world pose, and so its subtree's, stale. A stale object's descendants are
    // all stale (a fresh one's ancestors are all fresh), so the walk stops at the first stale one.
    void worldChanged() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (const auto& ch : children_) ch->worldChanged();
    }
    const Pose& refreshWorld() const;
    void refreshActive(bool parentActive);

    // Set over a tree while Engine::destroyNow runs its callbacks (Root on the object destroyed).
    enum class Dying : std::uint8_t { No, InTree, Root };

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Pose world_{};
    mutable bool worldDirty_ = true;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true only once in a scene (or kept) and active up the chain
    bool pendingDestroy_ = false;
    bool templateAsset_ = false;
    void* physicsParts_ = nullptr;
    Dying dying_ = Dying::No;
    int sceneId_ = -1;  // set on roots by the engine
};

// Shows or hides an object that the scene may leave unset (an optional panel or widget).
inline void setActiveIfSet(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}
