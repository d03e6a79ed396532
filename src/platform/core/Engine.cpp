#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TreeCopy.h"

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() {
    assert(!gEngine && "one engine at a time");
    gEngine = this;
    Time::reset();
    Scheduler::get().clear();
}

Engine::~Engine() {
    clearAll();
    physics_.reset();  // after every collider is gone
    gEngine = nullptr;
}

Engine& Engine::get() {
    assert(gEngine && "no engine is running");
    return *gEngine;
}

bool Engine::exists() { return gEngine != nullptr; }

// ---------------------------------------------------------------------------------------------
// Frame

void Engine::runFrame(double unscaledSeconds) {
    Time::State& t = Time::s();
    inFrame_ = true;
    ++changes_;

    step_ = 0;
    ++t.frame;
    const double scale = t.held ? 0.0 : t.timeScale;
    std::int64_t added = Time::toTicks(scale * unscaledSeconds);
    t.ticks += added;
    t.deltaTime = static_cast<float>(static_cast<double>(added) / Time::kTicksPerSecond);
    t.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    t.realTime += unscaledSeconds;
    Clock::advanceSeconds(unscaledSeconds);

    step_ = 1;
    t.fixedAccumulator += added;
    while (t.fixedAccumulator >= Time::kTicksPerFixedStep) {
        t.fixedAccumulator -= Time::kTicksPerFixedStep;
        runPendingStarts();
        if (orderDirty_) rebuildOrder();
        t.inFixedStep = true;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            Behaviour* b = order_[i];
            if (b->isDestroyed() || !b->live_ || !b->started_) continue;
            b->onFixedUpdate();
        }
        if (physics_) physics_->step(Time::kFixedDeltaTime);
        t.inFixedStep = false;
        if (physics_) physics_->dispatchContacts();
    }

    step_ = 2;
    runPendingStarts();

    step_ = 3;
    if (orderDirty_) rebuildOrder();
    // The order is a snapshot: behaviours added during the walk wait for the next frame, and
    // destroyed ones keep their memory until step 5, so the flags are safe to read.
    for (std::size_t i = 0, n = order_.size(); i < n; ++i) {
        Behaviour* b = order_[i];
        if (b->isDestroyed() || !b->live_ || !b->started_) continue;
        b->onUpdate();
    }

    step_ = 4;
    for (std::size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i].second();
    Scheduler::get().runDue();

    step_ = 5;
    Scheduler::get().runEndOfFrame();
    for (std::size_t i = 0; i < deferredDestroys_.size(); ++i)
        if (SceneObject* o = deferredDestroys_[i].get()) destroyNow(*o);
    deferredDestroys_.clear();
    freeGraveyard();
    if (pendingLoad_) {
        auto load = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        load();
        freeGraveyard();
    }
    step_ = -1;
    inFrame_ = false;
    ++changes_;
}

void Engine::addFrameHook(const std::string& name, std::function<void()> hook) {
    for (auto& [n, h] : frameHooks_)
        if (n == name) return;
    frameHooks_.emplace_back(name, std::move(hook));
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
}

void Engine::runPendingStarts() {
    // One onStart may enable another behaviour; keep going until none remain.
    while (!pendingStarts_.empty()) {
        startsRunning_.swap(pendingStarts_);
        for (std::size_t i = 0; i < startsRunning_.size(); ++i) {
            Behaviour* b = startsRunning_[i].get();
            if (!b) continue;
            b->startQueued_ = false;
            if (b->started_ || !b->live_) continue;
            b->started_ = true;
            b->onStart();
        }
        startsRunning_.clear();
    }
}

void Engine::rebuildOrder() {
    order_.clear();
    forEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components_)
                if (c->isBehaviour() && !c->isDestroyed()) order_.push_back(static_cast<Behaviour*>(c.get()));
            return false;
        },
        true);
    orderDirty_ = false;
}

void Engine::freeGraveyard() {
    if (graveyard_.empty()) return;
    orderDirty_ = true;
    // Freeing may destroy more (a destructor never runs game code), so move the list out first.
    auto objects = std::move(graveyard_);
    graveyard_.clear();
    objects.clear();
}

// ---------------------------------------------------------------------------------------------
// Activation

bool Engine::isLiveRoot(const SceneObject& root) const { return root.sceneId_ >= 0 && !root.templateAsset_; }

void Engine::setActiveFlags(SceneObject& o, bool parentActive, bool record) {
    bool now = parentActive && o.activeSelf_ && !o.isDestroyed();
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        if (record) walk_.emplace_back(&o);
        for (const auto& c : o.components_)
            if (!c->isDestroyed()) c->onHierarchyActiveChanged(now);
    }
    for (const auto& ch : o.children_) setActiveFlags(*ch, now, record);
}

void Engine::activeChanged(SceneObject& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : isLiveRoot(*o.root_());
    bool now = parentActive && o.activeSelf_ && !o.isDestroyed();
    if (now == o.activeInHierarchy_) return;  // then no descendant changes either
    ++changes_;
    WalkScope scope(*this);
    if (now) {
        setActiveFlags(o, parentActive, false);
        wake(o);
        return;
    }
    // Every flag first, then the callbacks. A callback may move or destroy what is on the list: an
    // entry that is active again (moved under an active parent) keeps its behaviours enabled.
    setActiveFlags(o, parentActive, true);
    for (std::size_t i = scope.base; i < walk_.size(); ++i) {
        SceneObject* x = walk_[i].get();
        if (x && !x->activeInHierarchy_) disableBehaviours(*x);
    }
}

void Engine::disableBehaviours(SceneObject& o) {
    // Components leave an object only with the object, so an index walk sees each once.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->isBehaviour() && !c->isDestroyed()) disableBehaviour(*static_cast<Behaviour*>(c));
    }
}

void Engine::wake(SceneObject& o) {
    if (!o.activeInHierarchy_ || o.isDestroyed() || o.dying_ != SceneObject::Dying::No) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->isBehaviour() || c->isDestroyed()) continue;
        wakeBehaviour(*static_cast<Behaviour*>(c));
        if (!o.activeInHierarchy_) return;  // a callback deactivated (or destroyed) its own object
    }
    // The children as they were when the walk got here: one a callback moves away (it is woken where
    // it lands, see reparent) or destroys is passed over, and the next one is still reached.
    WalkScope scope(*this);
    for (const auto& ch : o.children_) walk_.emplace_back(ch.get());
    for (std::size_t i = scope.base, end = walk_.size(); i < end; ++i) {
        SceneObject* ch = walk_[i].get();
        if (ch && ch->parent_ == &o) wake(*ch);
        if (!o.activeInHierarchy_) return;
    }
}

void Engine::wakeBehaviour(Behaviour& b) {
    // Nothing on its way out is created or enabled again.
    if (b.object().dying_ != SceneObject::Dying::No) return;
    if (!b.created_) {
        b.created_ = true;
        b.onCreate();
    }
    if (b.isDestroyed() || !b.enabled_ || b.live_ || !b.object().activeInHierarchy_) return;
    b.live_ = true;
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.emplace_back(&b);
    }
    b.onEnable();
}

void Engine::disableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    b.stopAllRoutines();
    b.onDisable();
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
    ++changes_;
    if (!b.object().activeInHierarchy_ || !b.created_) return;
    if (b.enabled_)
        wakeBehaviour(b);
    else
        disableBehaviour(b);
}

void Engine::componentAttached(SceneObject& o, Component& c) {
    orderDirty_ = true;
    ++changes_;
    if (o.activeInHierarchy_) {
        c.onHierarchyActiveChanged(true);
        if (c.isBehaviour()) wakeBehaviour(static_cast<Behaviour&>(c));
    }
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        childAdded(ref);
        return ref;
    }
    obj->sceneId_ = sceneId_;
    scene_.push_back(std::move(obj));
    orderDirty_ = true;
    activeChanged(ref);
    return ref;
}

void Engine::childAdded(SceneObject& child) {
    orderDirty_ = true;
    ++changes_;
    // A child given to an object being destroyed goes with it, never woken.
    if (child.parent_->dying_ != SceneObject::Dying::No) {
        destroyNow(child);
        return;
    }
    activeChanged(child);
}

void Engine::addRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    WalkScope scope(*this);
    scene_.reserve(scene_.size() + roots.size());
    for (auto& r : roots) {
        r->sceneId_ = sceneId_;
        r->parent_ = nullptr;
        r->worldChanged();
        walk_.emplace_back(r.get());
        scene_.push_back(std::move(r));
    }
    orderDirty_ = true;
    // Every flag first, so an onCreate may look at objects later in the file, then the walk. A root
    // that a callback moved under another object was woken there (or will be, with that object).
    for (std::size_t i = scope.base, end = walk_.size(); i < end; ++i)
        if (SceneObject* r = walk_[i].get()) setActiveFlags(*r, true, false);
    for (std::size_t i = scope.base, end = walk_.size(); i < end; ++i)
        if (SceneObject* r = walk_[i].get(); r && !r->parent_) wake(*r);
}

void Engine::destroyRoots(std::vector<std::unique_ptr<SceneObject>>& roots) {
    // Last root first, as the roots' onDestroy have always run; each detach then finds its root at
    // the end of the list, so a scene of any number of top-level objects goes in linear time.
    while (!roots.empty()) {
        SceneObject& last = *roots.back();
        destroyNow(last);
        if (roots.empty() || roots.back().get() != &last) continue;
        if (!last.isDestroyed()) break;  // a destroy under way (this one's caller) finishes it
        graveyard_.push_back(detach(last));
    }
}

void Engine::installScene(std::vector<std::unique_ptr<SceneObject>> roots, std::string name, int buildIndex) {
    destroyRoots(scene_);
    freeGraveyard();
    ++sceneId_;
    sceneName_ = std::move(name);
    sceneIndex_ = buildIndex;
    addRoots(std::move(roots));
}

void Engine::clearAll() {
    // An onDestroy may make new objects or keep one across loads while everything goes (a manager
    // that respawns its panel, a controller that keeps itself), so go round until both lists are
    // empty; the cap ends a chain of objects that each make another in their onDestroy.
    for (int round = 0; round < 8 && (!scene_.empty() || !kept_.empty()); ++round) {
        destroyRoots(scene_);
        destroyRoots(kept_);
    }
    deferredDestroys_.clear();
    pendingStarts_.clear();
    pendingLoad_ = nullptr;
    Scheduler::get().clear();
    freeGraveyard();
    order_.clear();
    sceneName_.clear();
    sceneIndex_ = -1;
    Time::reset();
}

std::unique_ptr<SceneObject> Engine::detach(SceneObject& o) {
    orderDirty_ = true;
    // Searched from the back: whole scenes are destroyed last root first (see destroyRoots).
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            ++searchSteps_;
            if (it->get() == &o) {
                auto p = std::move(*it);
                list.erase(std::next(it).base());
                return p;
            }
        }
        return nullptr;
    };
    if (o.parent_) {
        auto p = take(o.parent_->children_);
        o.parent_ = nullptr;
        o.worldChanged();
        return p;
    }
    if (auto p = take(scene_)) return p;
    return take(kept_);
}

void Engine::markDying(SceneObject& o) {
    ++changes_;
    o.dying_ = SceneObject::Dying::InTree;
    o.pendingDestroy_ = true;
    walk_.emplace_back(&o);
    for (const auto& ch : o.children_) markDying(*ch);
}

void Engine::clearDying(SceneObject& o) {
    o.dying_ = SceneObject::Dying::No;
    o.pendingDestroy_ = false;
    for (const auto& ch : o.children_) clearDying(*ch);
}

void Engine::destroyNow(SceneObject& o) {
    // One already on its way out is finished by the destroy under way (nothing is called twice).
    if (o.isDestroyed() || o.dying_ != SceneObject::Dying::No) return;
    WalkScope scope(*this);
    markDying(o);
    o.dying_ = SceneObject::Dying::Root;
    // The tree as it was when the destroy began, less what a callback destroyed or moved out of it
    // (that lives on where it went, see reparent).
    auto entry = [&](std::size_t i) -> SceneObject* {
        SceneObject* x = walk_[i].get();
        return x && x->dying_ != SceneObject::Dying::No ? x : nullptr;
    };
    const std::size_t end = walk_.size();
    for (std::size_t i = scope.base; i < end; ++i)
        if (SceneObject* x = entry(i)) disableBehaviours(*x);
    for (std::size_t i = scope.base; i < end; ++i) {
        SceneObject* x = entry(i);
        if (!x) continue;
        for (std::size_t k = 0; k < x->components_.size(); ++k) {
            Component* c = x->components_[k].get();
            if (!c->isBehaviour() || c->isDestroyed()) continue;
            auto* b = static_cast<Behaviour*>(c);
            // Before: a disabled behaviour's routines were not stopped with it, and none may resume
            // once its onDestroy has begun. After: onDestroy may start one (through a handler it
            // calls), and a routine never outlives its behaviour.
            b->stopAllRoutines();
            if (b->created_) b->onDestroy();
            b->stopAllRoutines();
        }
    }
    for (std::size_t i = scope.base; i < end; ++i) {
        SceneObject* x = entry(i);
        if (!x) continue;
        if (x->activeInHierarchy_) {
            x->activeInHierarchy_ = false;
            for (const auto& c : x->components_)
                if (!c->isDestroyed()) c->onHierarchyActiveChanged(false);
        }
        for (const auto& c : x->components_)
            if (!c->isDestroyed()) {
                c->onComponentDestroyed();
                c->releaseHandle();
            }
        x->releaseHandle();
    }
    if (o.isTemplateAsset() && !o.parent_) return;  // template roots are owned by their cache
    if (auto owned = detach(o)) graveyard_.push_back(std::move(owned));
}

void Engine::destroyAtEndOfFrame(SceneObject& o) {
    if (o.isDestroyed()) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& x) {
        x.pendingDestroy_ = true;
        for (const auto& ch : x.children_) mark(*ch);
    };
    mark(o);
    deferredDestroys_.emplace_back(&o);
}

void Engine::keepAcrossLoads(SceneObject& o) {
    SceneObject& root = o.root();
    if (root.sceneId_ == 0 || root.isDestroyed() || !isLiveRoot(root)) return;
    for (auto it = scene_.begin(); it != scene_.end(); ++it)
        if (it->get() == &root) {
            root.sceneId_ = 0;
            kept_.push_back(std::move(*it));
            scene_.erase(it);
            orderDirty_ = true;
            return;
        }
}

void Engine::reparent(SceneObject& o, SceneObject* parent, bool worldStays) {
    if (parent == o.parent_) return;
    ++changes_;
    if (parent && (parent == &o || parent->isDescendantOf(o))) {
        Log::errorf("cannot parent '{}' under its own descendant '{}'", o.name, parent->name);
        return;
    }
    Vec3 wp = o.position();
    Quat wr = o.rotation();
    Vec3 ws = o.lossyScale();
    int sceneId = o.root_()->sceneId_;
    bool templ = o.root_()->templateAsset_;
    auto owned = detach(o);
    if (!owned) {
        Log::errorf("cannot move '{}': it is not in the scene", o.name);
        return;
    }
    // Moved out of a tree being destroyed, it lives on; moved into one, it goes with it.
    bool intoDying = parent && parent->dying_ != SceneObject::Dying::No;
    if (o.dying_ == SceneObject::Dying::InTree && !intoDying) clearDying(o);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        o.sceneId_ = sceneId < 0 ? sceneId_ : sceneId;
        o.templateAsset_ = templ;
        (o.sceneId_ == 0 ? kept_ : scene_).push_back(std::move(owned));
    }
    if (worldStays) {
        Quat pr = parent ? parent->rotation() : Quat{};
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        o.localRotation_ = (pr.inverse() * wr).normalized();
        o.localPosition_ = parent ? parent->inverseTransformPoint(wp) : wp;
        o.localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                         ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    orderDirty_ = true;
    o.poseChanged(SceneObject::PoseChange::Reshaped);
    if (intoDying) {
        destroyNow(o);
        return;
    }
    activeChanged(o);
    // A walk under way may have flagged it active without reaching it yet, and it no longer finds it
    // where it was: it is woken here (nothing happens to what is awake already).
    if (walks_ > 0) wake(o);
}

Ref<SceneObject> Engine::instantiate(const SceneObject& original, SceneObject* parent, bool worldStays,
                                     const Vec3* position, const Quat* rotation) {
    if (original.isDestroyed()) {
        Log::error("cannot copy a destroyed object");
        return {};
    }
    TreeCopy::Result copy = TreeCopy::copy(original);
    SceneObject& ref = *copy.root;
    ref.sceneId_ = -1;
    // A pose given is a world pose; otherwise the template's local pose becomes the local pose
    // under the parent (or its world pose stays, with worldStays).
    Vec3 lp = ref.localPosition_;
    Quat lr = ref.localRotation_;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(copy.root));
    } else {
        ref.sceneId_ = sceneId_;
        scene_.push_back(std::move(copy.root));
    }
    if (worldStays && parent) {
        ref.localPosition_ = parent->inverseTransformPoint(original.position());
        ref.localRotation_ = (parent->rotation().inverse() * original.rotation()).normalized();
    } else {
        ref.localPosition_ = lp;
        ref.localRotation_ = lr;
    }
    ref.worldChanged();
    if (position) ref.setPosition(*position);
    if (rotation) ref.setRotation(*rotation);
    for (Component* c : copy.components) c->onFieldsLoaded();
    orderDirty_ = true;
    ref.poseChanged(SceneObject::PoseChange::Reshaped);
    if (parent && parent->dying_ != SceneObject::Dying::No) {
        destroyNow(ref);
        return {};
    }
    activeChanged(ref);
    return Ref<SceneObject>(&ref);
}

// ---------------------------------------------------------------------------------------------
// Lookups

namespace {
bool walk(SceneObject& o, const std::function<bool(SceneObject&)>& visit, bool includeInactive) {
    if (o.pendingDestroy() || o.isDestroyed()) return false;
    if (!includeInactive && !o.activeInHierarchy()) return false;
    if (visit(o)) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (walk(*o.child(i), visit, includeInactive)) return true;
    return false;
}
}  // namespace

bool Engine::forEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive) const {
    for (const auto& r : kept_)
        if (walk(*r, visit, includeInactive)) return true;
    for (const auto& r : scene_)
        if (walk(*r, visit, includeInactive)) return true;
    return false;
}

std::vector<Ref<SceneObject>> Engine::findWithTag(std::string_view tag) const {
    std::vector<Ref<SceneObject>> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag == tag) out.emplace_back(&o);
        return false;
    });
    return out;
}

Ref<SceneObject> Engine::findWithTagFirst(std::string_view tag) const {
    Ref<SceneObject> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag != tag) return false;
        out = Ref<SceneObject>(&o);
        return true;
    });
    return out;
}

Component* Engine::firstComponent(const std::function<bool(const Component&)>& match, bool anyState) const {
    Component* found = nullptr;
    forEachObject(
        [&](SceneObject& o) {
            for (const auto& c : o.components()) {
                if (c->isDestroyed() || !match(*c)) continue;
                if (!anyState && c->isBehaviour() && !static_cast<const Behaviour*>(c.get())->enabled()) continue;
                found = c.get();
                return true;
            }
            return false;
        },
        anyState);
    return found;
}

Ref<Component> Engine::findSingle(const ClassInfo& cls, bool fallbackAny) const {
    auto isA = [&](const Component& c) { return c.classInfo().isA(cls); };
    Component* found = firstComponent(isA, false);
    if (!found && fallbackAny) found = firstComponent(isA, true);
    return Ref<Component>(found);
}

SceneObject* Engine::findRoot(std::string_view name) const {
    for (const auto& r : kept_)
        if (!r->pendingDestroy() && r->name == name) return r.get();
    for (const auto& r : scene_)
        if (!r->pendingDestroy() && r->name == name) return r.get();
    return nullptr;
}

SceneObject* Engine::rootAt(std::size_t index) const {
    if (index < kept_.size()) return kept_[index].get();
    index -= kept_.size();
    return index < scene_.size() ? scene_[index].get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// App events

void Engine::appPause(bool paused) {
    if (orderDirty_) rebuildOrder();
    std::vector<Ref<Behaviour>> list(order_.begin(), order_.end());
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->live_) b->onAppPause(paused);
}

void Engine::appQuit() {
    if (orderDirty_) rebuildOrder();
    std::vector<Ref<Behaviour>> list(order_.begin(), order_.end());
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->live_) b->onAppQuit();
}

// ---------------------------------------------------------------------------------------------
// The services game code reaches through Object

Ref<SceneObject> Object::instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
    return Engine::get().instantiate(original, parent, worldPositionStays, nullptr, nullptr);
}

Ref<SceneObject> Object::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    return Engine::get().instantiate(original, parent, false, &position, &rotation);
}

void Object::destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0)
        Scheduler::get().destroyLater(object, delaySeconds);
    else
        Engine::get().destroyAtEndOfFrame(object);
}

void Object::destroyNow(SceneObject& object) { Engine::get().destroyNow(object); }

Component* Object::findFirstComponent(bool (*match)(const Component*)) {
    return Engine::get().firstComponent([match](const Component& c) { return match(&c); }, false);
}

void Object::keepAcrossLoads(SceneObject& object) { Engine::get().keepAcrossLoads(object); }
