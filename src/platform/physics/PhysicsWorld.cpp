#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeRaycast.h"

namespace {
PhysicsWorld* gWorld = nullptr;

// What a Bullet object's user pointer holds.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// Broadphase groups. Static and kinematic solids never meet each other (not even tested); triggers
// meet every body. A trigger riding on a kinematic body (a traffic car's zone) does not meet static
// solids either: neither side is a body, and a city's streets would keep it testing the buildings it
// passes for nothing.
constexpr int kStaticSolid = 1;
constexpr int kStaticTrigger = 2;
constexpr int kKinematicSolid = 4;
constexpr int kDynamicSolid = 8;
constexpr int kBodyTrigger = 16;       // on a dynamic body
constexpr int kKinematicTrigger = 32;  // on a kinematic body
constexpr int kAllGroups = 63;

int maskOf(int group) {
    switch (group) {
        case kStaticSolid: return kDynamicSolid | kBodyTrigger;
        case kStaticTrigger: return kKinematicSolid | kDynamicSolid | kBodyTrigger | kKinematicTrigger;
        case kKinematicSolid: return kStaticTrigger | kDynamicSolid | kBodyTrigger | kKinematicTrigger;
        case kKinematicTrigger: return kAllGroups & ~kStaticSolid;
        default: return kAllGroups;
    }
}

int triggerGroupOf(const Rigidbody& body) { return body.isKinematic() ? kKinematicTrigger : kBodyTrigger; }

// Pairs closer than this count as touching (metres): resting contacts hover about zero separation.
constexpr float kTouchSlop = 0.01f;
// Child shapes whose pose moved less than this relative to their body keep their old pose.
constexpr float kPoseTolerance = 1e-5f;
constexpr float kLongestRay = 1e6f;

Vec3 absolute(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The world pose of a collider's volume: its object's pose, offset by the scaled centre.
btTransform volumePose(const Collider& c) {
    SceneObject::Pose w = c.object().worldPose();
    Vec3 p = w.position + w.rotation * c.centre().scaled(w.scale);
    return btTransform(toBullet(w.rotation), toBullet(p));
}

// A body's Bullet frame sits at its centre of mass, turned as its object.
btTransform bodyFrame(const Rigidbody& b) {
    SceneObject::Pose w = b.object().worldPose();
    Vec3 p = w.position + w.rotation * b.centreOfMass().scaled(w.scale);
    return btTransform(toBullet(w.rotation), toBullet(p));
}

btTransform childPose(const Collider& c, const Rigidbody& b) {
    const SceneObject& bo = b.object();
    const SceneObject& co = c.object();
    if (&bo == &co) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(toBullet((c.centre() - b.centreOfMass()).scaled(co.lossyScale())));
        return t;
    }
    SceneObject::Pose bw = bo.worldPose();
    SceneObject::Pose cw = co.worldPose();
    Quat br = bw.rotation;
    Vec3 bp = bw.position + br * b.centreOfMass().scaled(bw.scale);
    Quat cr = cw.rotation;
    Vec3 cp = cw.position + cr * c.centre().scaled(cw.scale);
    Quat inv = br.inverse();
    return btTransform(toBullet((inv * cr).normalized()), toBullet(inv * (cp - bp)));
}

bool near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > kPoseTolerance * kPoseTolerance) return false;
    return true;
}

// Bullet's world, with one loop narrowed: the kinematic state is saved from the moving bodies alone,
// not by visiting every static volume of the map each step (a city holds thousands).
class CityWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }
};

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Fatten moving bounds ahead of their motion, so a car does not query the static tree every step.
    broadphase->m_prediction = 10;
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<CityWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBullet(gravity_));
    // Static volumes sleep; their bounds change only when their pose is written.
    world_->setForceUpdateAllAabbs(false);
    gWorld = this;
    SceneObject::poseHook = &PhysicsWorld::onPose;
}

PhysicsWorld::~PhysicsWorld() {
    // Anything still taking part lets go of Bullet before the world goes.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    for (auto& [object, parts] : parts_) {
        colliders.insert(colliders.end(), parts.colliders.begin(), parts.colliders.end());
        if (parts.body) bodies.push_back(parts.body);
    }
    for (Collider* c : colliders) {
        unplace(*c);
        c->participating_ = false;
        c->dirty_ = false;
    }
    for (Rigidbody* b : bodies) {
        if (b->inWorld_) world_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->participating_ = false;
        b->queued_ = false;
    }
    if (SceneObject::poseHook == &PhysicsWorld::onPose) SceneObject::poseHook = nullptr;
    if (gWorld == this) gWorld = nullptr;
    world_.reset();
}

PhysicsWorld* PhysicsWorld::current() { return gWorld; }

PhysicsWorld* PhysicsWorld::ensure() {
    if (gWorld) return gWorld;
    if (!Engine::exists()) return nullptr;
    Engine& engine = Engine::get();
    if (engine.physics()) return dynamic_cast<PhysicsWorld*>(engine.physics());
    auto world = std::make_unique<PhysicsWorld>();
    PhysicsWorld* raw = world.get();
    engine.setPhysics(std::move(world));
    return raw;
}

int PhysicsWorld::bulletObjectCount() const { return world_->getNumCollisionObjects(); }

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBullet(g));
    for (Rigidbody* b : bodies_)
        if (b->useGravity_ && !b->kinematic_) b->body_->setGravity(toBullet(g));
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping

void PhysicsWorld::onPose(SceneObject& object) {
    if (gWorld) gWorld->poseChanged(object);
}

void PhysicsWorld::poseChanged(SceneObject& object) {
    if (parts_.empty()) return;
    markSubtree(object);
}

void PhysicsWorld::markSubtree(SceneObject& object) {
    if (auto it = parts_.find(&object); it != parts_.end()) {
        for (Collider* c : it->second.colliders) markCollider(*c);
        if (Rigidbody* b = it->second.body; b && b != writingBack_) markBody(*b, false, true);
    }
    for (const auto& child : object.children()) markSubtree(*child);
}

void PhysicsWorld::markCollider(Collider& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::markBody(Rigidbody& b, bool rebuild, bool pose) {
    b.rebuild_ = b.rebuild_ || rebuild;
    b.poseDirty_ = b.poseDirty_ || pose;
    if (b.queued_) return;
    b.queued_ = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::track(SceneObject& object, Collider* c, Rigidbody* b, bool add) {
    if (add) {
        Parts& p = parts_[&object];
        if (c) p.colliders.push_back(c);
        if (b) p.body = b;
        return;
    }
    auto it = parts_.find(&object);
    if (it == parts_.end()) return;
    if (c) eraseValue(it->second.colliders, c);
    if (b && it->second.body == b) it->second.body = nullptr;
    if (it->second.colliders.empty() && !it->second.body) parts_.erase(it);
}

void PhysicsWorld::colliderJoined(Collider& c) {
    if (!c.id_) c.id_ = ++nextColliderId_;
    track(c.object(), &c, nullptr, true);
    markCollider(c);
}

void PhysicsWorld::colliderLeft(Collider& c) {
    track(c.object(), &c, nullptr, false);
    unplace(c);
    if (c.dirty_) {
        eraseValue(dirtyColliders_, &c);
        c.dirty_ = false;
    }
    book_.colliderLeft(c);
}

void PhysicsWorld::colliderDestroyed(Collider& c) { book_.colliderDestroyed(c); }

void PhysicsWorld::colliderFreed(Collider& c) {
    if (c.dirty_) eraseValue(dirtyColliders_, &c);
    book_.colliderFreed(c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.participating_) markCollider(c);
}

void PhysicsWorld::bodyJoined(Rigidbody& b) {
    ++bodyEpoch_;
    if (!b.id_) b.id_ = ++nextBodyId_;
    track(b.object(), nullptr, &b, true);
    bodies_.push_back(&b);
    markBody(b, true, true);
    // Colliders below it that already take part now belong to it.
    markSubtree(b.object());
}

void PhysicsWorld::bodyLeft(Rigidbody& b) {
    ++bodyEpoch_;
    track(b.object(), nullptr, &b, false);
    eraseValue(bodies_, &b);
    if (b.queued_) eraseValue(dirtyBodies_, &b);
    b.queued_ = false;
    if (b.inWorld_) {
        forgetBounds(b.body_.get());
        world_->removeRigidBody(b.body_.get());
    }
    b.inWorld_ = false;
    // Its colliders look for another body (or stand alone) at the next sync.
    for (int i = b.compound_->getNumChildShapes() - 1; i >= 0; --i) b.compound_->removeChildShapeByIndex(i);
    std::vector<Collider*> solids = std::move(b.solids_);
    b.solids_.clear();
    for (Collider* c : solids) {
        c->compoundIndex_ = -1;
        c->body_ = nullptr;
        markCollider(*c);
    }
    std::vector<Collider*> triggers = b.triggers_;
    for (Collider* c : triggers) {
        unplace(*c);
        markCollider(*c);
    }
    b.triggers_.clear();
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    if (b.participating_) markBody(b, true, false);
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date

void PhysicsWorld::sync() {
    // Colliders first (they may join bodies), then the bodies' shapes, masses, kinds and poses.
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i];
        c->dirty_ = false;
        if (c->participating_) place(*c);
    }
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* b = dirtyBodies_[i];
        b->queued_ = false;
        if (!b->participating_) continue;
        if (b->rebuild_) rebuildBody(*b);
        if (b->poseDirty_) placeBody(*b);
    }
    dirtyBodies_.clear();
}

Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    // The usual cases: the body on the collider's own object or on its parent, still there.
    if (Rigidbody* b = c.body_; b && b->participating_ && bodyEpoch_ == c.bodyEpoch_) {
        const SceneObject* bo = &b->object();
        if (bo == &c.object()) return b;
        if (bo == c.object().parent()) return b;
    }
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        auto it = parts_.find(o);
        if (it != parts_.end() && it->second.body) return it->second.body;
    }
    return nullptr;
}

void PhysicsWorld::place(Collider& c) {
    Rigidbody* body = findBody(c);
    c.bodyEpoch_ = bodyEpoch_;
    Vec3 scale = absolute(c.object().lossyScale());
    if (c.shapeStale_ || !c.shape_ || !(scale == c.shapeScale_)) {
        unplace(c);
        c.shape_ = c.makeShape(scale);
        c.shape_->setUserPointer(&c);
        c.shapeScale_ = scale;
        c.shapeStale_ = false;
        attach(c, body);
        return;
    }
    bool placed = c.inWorld_ || c.compoundIndex_ >= 0;
    if (!placed || body != c.body_) {
        unplace(c);
        attach(c, body);
        return;
    }
    // Only the pose changed.
    if (c.compoundIndex_ >= 0) {
        btTransform t = childPose(c, *c.body_);
        if (near(t, c.body_->compound_->getChildTransform(c.compoundIndex_))) return;
        c.body_->compound_->updateChildTransform(c.compoundIndex_, t, true);
        if (c.body_->inWorld_) refreshBounds(c.body_->body_.get());
        return;
    }
    c.own_->setWorldTransform(volumePose(c));
    refreshBounds(c.own_.get());
}

void PhysicsWorld::refreshBounds(btCollisionObject* o) {
    // Sleeping (static) volumes are refreshed now; Bullet refreshes awake ones at the start of each
    // step, so for those a ray cast in between does it first.
    if (o->isActive())
        staleBounds_.push_back(o);
    else
        world_->updateSingleAabb(o);
}

void PhysicsWorld::forgetBounds(const btCollisionObject* o) {
    staleBounds_.erase(std::remove(staleBounds_.begin(), staleBounds_.end(), o), staleBounds_.end());
}

void PhysicsWorld::flushBounds() {
    for (btCollisionObject* o : staleBounds_) world_->updateSingleAabb(o);
    staleBounds_.clear();
}

void PhysicsWorld::attach(Collider& c, Rigidbody* body) {
    c.body_ = body;
    if (body && !c.isTrigger_) {
        c.compoundIndex_ = static_cast<int>(body->solids_.size());
        body->solids_.push_back(&c);
        body->compound_->addChildShape(childPose(c, *body), c.shape_.get());
        markBody(*body, true, false);
        return;
    }
    if (body) body->triggers_.push_back(&c);
    placeOwn(c);
}

void PhysicsWorld::placeOwn(Collider& c) {
    if (!c.own_) c.own_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.own_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    o.setWorldTransform(volumePose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int group;
    if (c.body_) {
        // A trigger riding on a body: moved with it, never tested against it.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setIgnoreCollisionCheck(c.body_->body_.get(), true);
        group = triggerGroupOf(*c.body_);
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        group = c.isTrigger_ ? kStaticTrigger : kStaticSolid;
    }
    world_->addCollisionObject(&o, group, maskOf(group));
    o.forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.inWorld_ = true;
}

void PhysicsWorld::unplace(Collider& c) {
    if (c.compoundIndex_ >= 0 && c.body_) {
        Rigidbody& b = *c.body_;
        int i = c.compoundIndex_;
        // Bullet moves the last child into the freed slot; the list follows suit.
        b.compound_->removeChildShapeByIndex(i);
        b.solids_[static_cast<std::size_t>(i)] = b.solids_.back();
        b.solids_.pop_back();
        if (static_cast<std::size_t>(i) < b.solids_.size()) b.solids_[static_cast<std::size_t>(i)]->compoundIndex_ = i;
        markBody(b, true, false);
    }
    c.compoundIndex_ = -1;
    if (c.inWorld_) {
        forgetBounds(c.own_.get());
        world_->removeCollisionObject(c.own_.get());
        c.inWorld_ = false;
    }
    if (c.body_ && c.own_) {
        eraseValue(c.body_->triggers_, &c);
        c.own_->setIgnoreCollisionCheck(c.body_->body_.get(), false);
    }
    c.body_ = nullptr;
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
    b.rebuild_ = false;
    btRigidBody& rb = *b.body_;
    if (b.inWorld_) {
        forgetBounds(&rb);
        world_->removeRigidBody(&rb);
    }
    b.inWorld_ = false;
    b.compound_->recalculateLocalAabb();
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic_) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound_->getNumChildShapes() > 0)
            b.compound_->calculateLocalInertia(b.mass_, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * b.mass_);
        rb.setCollisionFlags(flags);
        rb.setMassProps(b.mass_, inertia);
    }
    rb.updateInertiaTensor();
    rb.setDamping(b.drag_, b.angularDrag_);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int group = b.kinematic_ ? kKinematicSolid : kDynamicSolid;
    world_->addRigidBody(&rb, group, maskOf(group));
    rb.setGravity(b.useGravity_ && !b.kinematic_ ? toBullet(gravity_) : btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld_ = true;
    for (Collider* t : b.triggers_) {
        if (!t->own_) continue;
        t->own_->setIgnoreCollisionCheck(&rb, true);
        // A body that turned kinematic (or back) takes its triggers to the matching group. Put back
        // before the step, their pairs with bodies are found again in that same step, so nothing
        // reads as an exit and a new enter.
        btBroadphaseProxy* proxy = t->own_->getBroadphaseHandle();
        int group = triggerGroupOf(b);
        if (!t->inWorld_ || !proxy || proxy->m_collisionFilterGroup == group) continue;
        forgetBounds(t->own_.get());
        world_->removeCollisionObject(t->own_.get());
        world_->addCollisionObject(t->own_.get(), group, maskOf(group));
        t->own_->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::placeBody(Rigidbody& b) {
    b.poseDirty_ = false;
    btTransform t = bodyFrame(b);
    btRigidBody& rb = *b.body_;
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (b.inWorld_) refreshBounds(&rb);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::step(float dt) {
    sync();
    for (Rigidbody* b : bodies_)
        b->velocityBeforeStep_ = b->kinematic_ ? Vec3{} : fromBullet(b->body_->getLinearVelocity());
    staleBounds_.clear();  // the step refreshes every awake object's bounds itself
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    gather();
    book_.compare(touches_);
}

void PhysicsWorld::dispatchContacts() { book_.dispatch(); }

void PhysicsWorld::writeBack() {
    for (Rigidbody* b : bodies_) {
        if (b->kinematic_ || !b->inWorld_) continue;
        const btTransform& t = b->body_->getWorldTransform();
        Quat r = fromBullet(t.getRotation());
        SceneObject& o = b->object();
        Vec3 p = fromBullet(t.getOrigin()) - r * b->centreOfMass_.scaled(o.lossyScale());
        writingBack_ = b;
        o.setPositionAndRotation(p, r);
        writingBack_ = nullptr;
    }
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* b = static_cast<const Rigidbody*>(object->getUserPointer());
    if (b->solids_.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->solids_.size()) childIndex = 0;
    return b->solids_[static_cast<std::size_t>(childIndex)];
}

void PhysicsWorld::gather() {
    touches_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchSlop) continue;
            Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->participating_ || !c1->participating_) continue;
            if (c0->body_ && c0->body_ == c1->body_) continue;
            const bool swap = c0->id_ > c1->id_;
            ContactBook::Touch t;
            t.a = swap ? c1 : c0;
            t.b = swap ? c0 : c1;
            t.idA = t.a->id_;
            t.idB = t.b->id_;
            t.trigger = c0->isTrigger_ || c1->isTrigger_;
            t.depth = pt.getDistance();
            t.point = fromBullet(pt.getPositionWorldOnB());
            // Bullet's normal points from body 1 toward body 0.
            Vec3 n = fromBullet(pt.m_normalWorldOnB);
            t.normal = swap ? -n : n;
            Vec3 va = t.a->body_ ? t.a->body_->velocityBeforeStep_ : Vec3{};
            Vec3 vb = t.b->body_ ? t.b->body_->velocityBeforeStep_ : Vec3{};
            t.relativeSpeed = (va - vb).length();
            touches_.push_back(t);
        }
    }
    std::sort(touches_.begin(), touches_.end(), [](const ContactBook::Touch& x, const ContactBook::Touch& y) {
        if (x.idA != y.idA) return x.idA < y.idA;
        if (x.idB != y.idB) return x.idB < y.idB;
        return x.depth < y.depth;
    });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const ContactBook::Touch& x, const ContactBook::Touch& y) {
                                   return x.idA == y.idA && x.idB == y.idB;
                               }),
                   touches_.end());
}

// ---------------------------------------------------------------------------------------------
// Ray casts

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, const RayFilter& filter, RaycastHit& hit) {
    sync();
    Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0 || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + dir * length);
    const btVector3 d = toBullet(dir);

    // The broadphase names the candidates; each collider's shape is then tested exactly.
    struct Candidates : btBroadphaseRayCallback {
        std::vector<const btCollisionObject*>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    for (int i = 0; i < 3; ++i) {
        candidates.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = length;
    flushBounds();
    rayCandidates_.clear();
    candidates.out = &rayCandidates_;
    world_->getBroadphase()->rayTest(from, to, candidates);

    auto accepts = [&](const Collider& c) {
        if (c.isTrigger() && !filter.triggers) return false;
        if (filter.ignore && c.attachedRigidbody() == filter.ignore) return false;
        int layer = c.object().layer;
        return layer >= 0 && layer < 32 && ((filter.layerMask >> layer) & 1u);
    };
    Collider* best = nullptr;
    float nearest = length;
    btVector3 normal(0, 1, 0);
    auto test = [&](Collider& c, const btTransform& pose) {
        if (!c.shape_ || !accepts(c)) return;
        btVector3 n;
        float t = raycastShape(*c.shape_, pose, from, d, nearest, n);
        // Ties go to the lower id, so the answer never depends on the broadphase's order.
        if (t < 0 || (best && t == nearest && c.id_ > best->id_)) return;
        best = &c;
        nearest = t;
        normal = n;
    };
    for (const btCollisionObject* o : rayCandidates_) {
        if (o->getUserIndex() == kColliderTag) {
            test(*static_cast<Collider*>(o->getUserPointer()), o->getWorldTransform());
        } else if (o->getUserIndex() == kBodyTag) {
            const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
            for (std::size_t i = 0; i < b->solids_.size(); ++i)
                test(*b->solids_[i], o->getWorldTransform() * b->compound_->getChildTransform(static_cast<int>(i)));
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.distance = nearest;
    hit.point = origin + dir * nearest;
    hit.normal = fromBullet(normal).normalized();
    return true;
}
