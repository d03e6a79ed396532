/*
 * Keeps a tree in which an object owns its children and components, and derives world poses from
 * local ones. Setters store local values and report through poseChanged; refreshWorld rebuilds the
 * cached world pose from the parent's. The root's scene id decides how additions are handled: from
 * 0 up the engine takes part, below 0 the tree grows without it.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
    // Children and components go first, while their owner is still whole.
    children_.clear();
    components_.clear();
}

const SceneObject* SceneObject::root_() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject& SceneObject::root() { return *const_cast<SceneObject*>(root_()); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (Engine::exists()) Engine::get().activeChanged(*this);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Walks down one name per '/' and returns null as soon as a name is not found. The first live
// match at each level is final: with two children called "a", "a/b" fails if only the second has a
// "b".
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (cur) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (!ch->isDestroyed() && ch->name == part) {
                next = ch.get();
                break;
            }
        if (!next || slash == std::string_view::npos) return const_cast<SceneObject*>(next);
        cur = next;
        path = path.substr(slash + 1);
    }
    return nullptr;
}

// Depth-first order, as a strict comparison. The deeper object is lifted to the other's depth,
// then both climb until they share a parent. If A holds B and C, and B holds D, then D against C
// becomes B against C, so D comes first.
bool SceneObject::comesBefore(const SceneObject& other) const {
    if (this == &other) return false;
    auto depthOf = [](const SceneObject* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_) ++d;
        return d;
    };
    const SceneObject* a = this;
    const SceneObject* b = &other;
    const int depthA = depthOf(a), depthB = depthOf(b);
    for (int d = depthA; d > depthB; --d) a = a->parent_;
    for (int d = depthB; d > depthA; --d) b = b->parent_;
    // An ancestor comes before everything under it.
    if (a == b) return depthA < depthB;
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    if (a->parent_) return a->siblingIndex() < b->siblingIndex();
    // Two roots: the kept ones are walked first.
    const bool aKept = a->sceneId_ == 0, bKept = b->sceneId_ == 0;
    if (aKept != bKept) return aKept;
    return a->siblingIndex() < b->siblingIndex();
}

// Position in the parent's list, or in the engine's list for a root; -1 when the object is in
// neither. Destroyed siblings still in the list are counted.
int SceneObject::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    if (!Engine::exists()) return -1;
    const Engine& e = Engine::get();
    const auto& list = sceneId_ == 0 ? e.keptRoots() : e.sceneRoots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    Engine::get().reparent(*this, parent, worldPositionStays);
}

SceneObject& SceneObject::addChild(std::string childName) {
    if (Engine::exists() && root_()->sceneId_ >= 0) return Engine::get().createObject(std::move(childName), this);
    return adoptChild(std::make_unique<SceneObject>(std::move(childName)));
}

SceneObject& SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    // Taken before the move below, which leaves the pointer null.
    SceneObject& ref = *child;
    child->parent_ = this;
    // Scene membership is read from the root, so a child carries -1 rather than an id of its own.
    child->sceneId_ = -1;
    child->worldChanged();
    children_.push_back(std::move(child));
    if (Engine::exists() && root_()->sceneId_ >= 0) Engine::get().childAdded(ref);
    return ref;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    component->owner_ = this;
    components_.push_back(std::move(component));
    // Both tests look at the root, so a component added anywhere under a template asset is
    // attached without telling the engine.
    if (Engine::exists() && root_()->sceneId_ >= 0 && !root_()->templateAsset_)
        Engine::get().componentAttached(*this, ref);
    return ref;
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    poseChanged(PoseChange::Moved);
}

void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    poseChanged(PoseChange::Moved);
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    poseChanged(PoseChange::Reshaped);
}

// Scales, rotates, then offsets the local position by the parent's pose. Under a parent at (10, 0,
// 0) with scale 2 and yaw 90, local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
const SceneObject::Pose& SceneObject::refreshWorld() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const Pose& p = parent_->worldPose();
        // Local rotations are unit quaternions, so their product is one too.
        world_.position = p.position + p.rotation * localPosition_.scaled(p.scale);
        world_.rotation = p.rotation * localRotation_;
        world_.scale = p.scale.scaled(localScale_);
    }
    worldDirty_ = false;
    return world_;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    const Pose& w = worldPose();
    return w.position + w.rotation * local.scaled(w.scale);
}

// Undoes transformPoint's steps in reverse order. An axis with zero scale cannot be undone, so its
// component is left undivided instead of becoming infinite or NaN.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    const Pose& w = worldPose();
    Vec3 l = w.rotation.inverse() * (world - w.position);
    Vec3 s = w.scale;
    return {s.x != 0 ? l.x / s.x : l.x, s.y != 0 ? l.y / s.y : l.y, s.z != 0 ? l.z / s.z : l.z};
}

void SceneObject::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void SceneObject::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

// Writes both values before a single poseChanged, where separate setters would report twice.
void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    poseChanged(PoseChange::Moved);
}

void SceneObject::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the present rotation stays.
    if (dir.lengthSquared() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

// Multiplying by q on the left makes the axis a world axis, and the object turns along with its
// orbit. From (0, 0, 5), 90 degrees about up through the origin leads to (5, 0, 0), with 90 added
// to its yaw.
void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    Vec3 p = point + q * (position() - point);
    setPositionAndRotation(p, (q * rotation()).normalized());
}
