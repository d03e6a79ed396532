/*
 * Keeps a Bullet world in line with the scene's colliders and bodies. Joining, leaving, changes
 * and pose writes mostly just mark table entries dirty; sync() then places the dirty colliders and
 * after them rebuilds and poses the dirty bodies, and both step() and raycast() begin with it. A
 * step runs Bullet, writes the dynamic poses back to the objects, gathers the touching pairs and
 * has the contact book compare them; dispatchContacts() delivers the outcome separately. Solids of
 * a body are child shapes of its compound, while triggers and bodiless colliders have a collision
 * object of their own.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IgnoredPairFilter.h"
#include "platform/physics/MovingBodiesWorld.h"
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

// Bullet and the pair filter want both sides to accept a pair, so the masks must stay symmetric: a
// group added to one mask needs the matching bit in the other. A static solid's mask is 8 | 16 =
// 24, and a kinematic trigger's is 63 without bit 1 = 62, so those two refuse each other from both
// sides.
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
// Keeps the end point of a ray finite when the caller passes an infinite or huge distance.
constexpr float kLongestRay = 1e6f;

// Shapes are built from the size of the scale alone, so mirroring an axis (2 to -2) does not make
// place() build a new one; the offsets still use the signed scale.
Vec3 absolute(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The world pose of a collider's volume: its object's pose, offset by the scaled centre.
btTransform volumePose(const Collider& c) {
    SceneObject::Pose w = c.object().worldPose();
    Vec3 p = w.position + w.rotation * c.shapeOrigin().scaled(w.scale);
    return btTransform(toBullet(w.rotation), toBullet(p));
}

// A body's Bullet frame sits at its centre of mass, turned as its object.
btTransform bodyFrame(const Rigidbody& b) {
    SceneObject::Pose w = b.object().worldPose();
    Vec3 p = w.position + w.rotation * b.centreOfMass().scaled(w.scale);
    return btTransform(toBullet(w.rotation), toBullet(p));
}

// The collider's pose in the frame of the body's centre of mass. On the body's own object no
// rotation is involved: a shape centre at y = 1, a centre of mass at y = 0.4 and a scale of 2 give
// an offset of (1 - 0.4) * 2 = 1.2. Elsewhere both world poses are worked out and the body's is
// undone; the rotation is normalised because the product gathers rounding error.
btTransform childPose(const Collider& c, const Rigidbody& b) {
    const SceneObject& bo = b.object();
    const SceneObject& co = c.object();
    if (&bo == &co) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(toBullet((c.shapeOrigin() - b.centreOfMass()).scaled(co.lossyScale())));
        return t;
    }
    SceneObject::Pose bw = bo.worldPose();
    SceneObject::Pose cw = co.worldPose();
    Quat br = bw.rotation;
    Vec3 bp = bw.position + br * b.centreOfMass().scaled(bw.scale);
    Quat cr = cw.rotation;
    Vec3 cp = cw.position + cr * c.shapeOrigin().scaled(cw.scale);
    Quat inv = br.inverse();
    return btTransform(toBullet((inv * cr).normalized()), toBullet(inv * (cp - bp)));
}

// Compares origins and then the rows of the rotation matrices, by squared length to save the
// square roots. place() uses it to drop moves that are only rounding noise.
bool near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > kPoseTolerance * kPoseTolerance) return false;
    return true;
}

void eraseValue(std::vector<int>& v, int x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

// Hands out the generations of every table entry of every world, so no two entries share one.
std::uint32_t gGeneration = 0;

// Zero means "no entry" in a handle, so it is skipped when the counter wraps round.
std::uint32_t nextGeneration() {
    if (++gGeneration == 0) ++gGeneration;
    return gGeneration;
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }
}  // namespace

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Fatten moving bounds ahead of their motion, so a car does not query the static tree every step.
    broadphase->m_prediction = 10;
    // The pair cache keeps only a plain pointer to the filter, so the world owns it as a member.
    pairFilter_ = std::make_unique<IgnoredPairFilter>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<MovingBodiesWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBullet(gravity_));
    // Static volumes sleep; their bounds change only when their pose is written.
    world_->setForceUpdateAllAabbs(false);
    // The newest world becomes the current one; the destructor clears this pointer and the pose
    // hook only if they are still its own.
    gWorld = this;
    SceneObject::poseHook = &PhysicsWorld::onPose;
}

PhysicsWorld::~PhysicsWorld() {
    // Anything still taking part lets go of Bullet before the world goes; the tables go with it, and
    // the handles the components keep name nothing from then on.
    std::vector<int> colliders;
    std::vector<int> bodies;
    for (auto& [object, parts] : parts_) {
        object->setPhysicsParts(nullptr);
        colliders.insert(colliders.end(), parts.colliders.begin(), parts.colliders.end());
        if (parts.body >= 0) bodies.push_back(parts.body);
    }
    // Colliders go before bodies: unplace() takes shapes out of a body's compound and clears
    // ignore entries that name its Bullet body, so both must still exist.
    for (int c : colliders) {
        unplace(c);
        colliders_[at(c)].participating = false;
        colliders_[at(c)].dirty = false;
    }
    for (int i : bodies) {
        BodyEntry& b = bodies_[at(i)];
        if (b.inWorld) world_->removeRigidBody(b.body.get());
        b.inWorld = false;
        b.participating = false;
        b.queued = false;
    }
    if (SceneObject::poseHook == &PhysicsWorld::onPose) SceneObject::poseHook = nullptr;
    if (gWorld == this) gWorld = nullptr;
    // Freed by hand first, since Bullet's world still uses the dispatcher and the broadphase
    // through plain pointers while it is destroyed.
    world_.reset();
}

PhysicsWorld* PhysicsWorld::current() { return gWorld; }

// Returns null when there is no engine, or when the engine already holds a physics object of
// another type. A world made here is owned by the engine, and its constructor sets gWorld, so
// later calls return on the first line.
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
    // rebuildBody() flags bodies to ignore the world's gravity, so each one that wants it has to
    // be given the new value here. Kinematic bodies and those with gravity switched off keep zero.
    for (int i : joined_) {
        const BodyEntry& b = bodies_[at(i)];
        if (b.rigidbody->useGravity() && !b.rigidbody->isKinematic()) b.body->setGravity(toBullet(g));
    }
}

// ---------------------------------------------------------------------------------------------
// The tables

int PhysicsWorld::colliderAt(PhysicsHandle h) const {
    // If slot 3 was handed out with generation 7, freed and reused with generation 12, the old
    // handle {3, 7} fails the last test and gives -1 instead of the new owner.
    if (h.generation == 0 || h.index >= colliders_.size() || colliders_[h.index].generation != h.generation) return -1;
    return static_cast<int>(h.index);
}

int PhysicsWorld::bodyAt(PhysicsHandle h) const {
    if (h.generation == 0 || h.index >= bodies_.size() || bodies_[h.index].generation != h.generation) return -1;
    return static_cast<int>(h.index);
}

bool PhysicsWorld::colliderTakesPart(PhysicsHandle h) const {
    int c = colliderAt(h);
    return c >= 0 && colliders_[at(c)].participating;
}

std::uint32_t PhysicsWorld::colliderId(PhysicsHandle h) const {
    int c = colliderAt(h);
    return c >= 0 ? colliders_[at(c)].id : 0;
}

Rigidbody* PhysicsWorld::attachedBody(PhysicsHandle h) const {
    int c = colliderAt(h);
    if (c < 0 || colliders_[at(c)].body < 0) return nullptr;
    return bodies_[at(colliders_[at(c)].body)].rigidbody;
}

bool PhysicsWorld::bodyTakesPart(PhysicsHandle h) const {
    int b = bodyAt(h);
    return b >= 0 && bodies_[at(b)].participating;
}

btRigidBody* PhysicsWorld::bulletBody(PhysicsHandle h) const {
    int b = bodyAt(h);
    return b >= 0 ? bodies_[at(b)].body.get() : nullptr;
}

// Makes the Bullet body without putting it in the world; bodyJoined() does that part. A handle
// that still names an entry comes back unchanged, so calling this twice makes one body.
PhysicsHandle PhysicsWorld::bodyMade(Rigidbody& rigidbody, PhysicsHandle h) {
    if (bodyAt(h) >= 0) return h;
    int i;
    if (freeBodies_.empty()) {
        i = static_cast<int>(bodies_.size());
        bodies_.emplace_back();
    } else {
        i = freeBodies_.back();
        freeBodies_.pop_back();
    }
    BodyEntry& b = bodies_[at(i)];
    b.rigidbody = &rigidbody;
    b.generation = nextGeneration();
    b.compound = std::make_unique<btCompoundShape>();
    // There is no motion state: placeBody() and writeBack() carry poses between the object and
    // Bullet themselves. The mass of 1 only stands until rebuildBody() sets the real one.
    b.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, b.compound.get(), btVector3(0, 0, 0)));
    b.body->setUserPointer(&rigidbody);
    b.body->setUserIndex(kBodyTag);
    // The slot number leads from a Bullet object back to its entry in entryOf() and raycast().
    b.body->setUserIndex2(i);
    return PhysicsHandle{static_cast<std::uint32_t>(i), b.generation};
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping

void PhysicsWorld::onPose(SceneObject& object, SceneObject::PoseChange change) {
    if (gWorld) gWorld->poseChanged(object, change);
}

void PhysicsWorld::poseChanged(SceneObject& object, SceneObject::PoseChange change) {
    if (parts_.empty()) return;
    markSubtree(object, change);
}

void PhysicsWorld::markSubtree(SceneObject& object, SceneObject::PoseChange change) {
    if (const auto* parts = static_cast<const Parts*>(object.physicsParts())) {
        for (int c : parts->colliders) {
            // A solid shape of the body on its own object sits where it sat in the body's frame
            // unless a scale changed: moving the object moves the body, and the shape goes along.
            const ColliderEntry& e = colliders_[at(c)];
            const bool ridesOwnBody = e.compoundIndex >= 0 && parts->body >= 0 && e.body == parts->body;
            if (change == SceneObject::PoseChange::Reshaped || !ridesOwnBody) markCollider(c);
        }
        // While writeBack() moves an object, its own body is not marked, because that pose has
        // just come out of Bullet. Other bodies further down the hierarchy are still marked.
        if (int b = parts->body; b >= 0 && b != writingBack_) markBody(b, false, true);
    }
    // Most of a car's parts are leaves without physics (its meshes): not worth a call each.
    for (const auto& child : object.children())
        if (child->physicsParts() || child->childCount() > 0) markSubtree(*child, change);
}

// The flag mirrors membership of dirtyColliders_, so a collider is queued once however often it
// moves between two syncs.
void PhysicsWorld::markCollider(int c) {
    ColliderEntry& e = colliders_[at(c)];
    if (e.dirty) return;
    e.dirty = true;
    dirtyColliders_.push_back(c);
}

// The flags are merged before the queue test, so a body already waiting for a new pose also gets
// its rebuild when one is asked for later.
void PhysicsWorld::markBody(int i, bool rebuild, bool pose) {
    BodyEntry& b = bodies_[at(i)];
    b.rebuild = b.rebuild || rebuild;
    b.poseDirty = b.poseDirty || pose;
    if (b.queued) return;
    b.queued = true;
    dirtyBodies_.push_back(i);
}

// Adds or removes a collider or a body on the object's list; -1 for either index leaves that side
// alone.
void PhysicsWorld::track(SceneObject& object, int c, int b, bool add) {
    if (add) {
        Parts& p = parts_[&object];
        object.setPhysicsParts(&p);
        if (c >= 0) p.colliders.push_back(c);
        if (b >= 0) p.body = b;
        return;
    }
    auto it = parts_.find(&object);
    if (it == parts_.end()) return;
    if (c >= 0) eraseValue(it->second.colliders, c);
    if (b >= 0 && it->second.body == b) it->second.body = -1;
    // An entry lasts only as long as it lists something. Clearing the object's pointer with it
    // keeps that pointer from dangling, and lets markSubtree() skip the object again if it is a
    // leaf.
    if (it->second.colliders.empty() && it->second.body < 0) {
        parts_.erase(it);
        object.setPhysicsParts(nullptr);
    }
}

// A live handle gets its old slot back; one that names nothing gets a new slot. Call it once per
// stay: a second join without a leave would list the collider twice on its object. Nothing reaches
// Bullet until the next sync.
PhysicsHandle PhysicsWorld::colliderJoined(Collider& collider, PhysicsHandle h) {
    int c = colliderAt(h);
    if (c < 0) {
        if (freeColliders_.empty()) {
            c = static_cast<int>(colliders_.size());
            colliders_.emplace_back();
        } else {
            c = freeColliders_.back();
            freeColliders_.pop_back();
        }
        ColliderEntry& fresh = colliders_[at(c)];
        fresh.collider = &collider;
        fresh.generation = nextGeneration();
        h = PhysicsHandle{static_cast<std::uint32_t>(c), fresh.generation};
    }
    ColliderEntry& e = colliders_[at(c)];
    e.participating = true;
    // The id outlives leaving and joining again, and goes only when the slot is freed. Contact
    // pairs and equal ray hits are ordered by it.
    if (!e.id) e.id = ++nextColliderId_;
    track(collider.object(), c, -1, true);
    markCollider(c);
    return h;
}

void PhysicsWorld::colliderLeft(PhysicsHandle h) {
    int c = colliderAt(h);
    if (c < 0 || !colliders_[at(c)].participating) return;
    ColliderEntry& e = colliders_[at(c)];
    e.participating = false;
    track(e.collider->object(), c, -1, false);
    // Done at once rather than at the next sync: colliderFreed() destroys the shape right after
    // this, and Bullet must no longer point at it.
    unplace(c);
    if (e.dirty) {
        // An index left in the queue could come to name the slot's next owner.
        eraseValue(dirtyColliders_, c);
        e.dirty = false;
    }
    book_.colliderLeft(*e.collider);
}

void PhysicsWorld::colliderDestroyed(Collider& c) { book_.colliderDestroyed(c); }

void PhysicsWorld::colliderFreed(Collider& collider, PhysicsHandle h) {
    int c = colliderAt(h);
    if (c >= 0) {
        colliderLeft(h);
        if (colliders_[at(c)].dirty) eraseValue(dirtyColliders_, c);
    }
    book_.colliderFreed(collider);
    if (c < 0) return;
    // The slot goes back to the free list; its next owner gets a new generation.
    ColliderEntry& e = colliders_[at(c)];
    // The collision object points at the shape, so it goes first. Overwriting the entry also sets
    // the generation to 0, which ends every old handle, and the id to 0, so the next owner draws a
    // fresh one.
    e.own.reset();
    e.shape.reset();
    e = ColliderEntry{};
    freeColliders_.push_back(c);
}

void PhysicsWorld::colliderChanged(PhysicsHandle h, bool shape) {
    int c = colliderAt(h);
    if (c < 0) return;  // a new entry builds its shape anyway
    // Kept even while the collider takes no part, so that its old shape is replaced when it joins
    // again.
    if (shape) colliders_[at(c)].shapeStale = true;
    if (colliders_[at(c)].participating) markCollider(c);
}

PhysicsHandle PhysicsWorld::bodyJoined(Rigidbody& rigidbody, PhysicsHandle h) {
    h = bodyMade(rigidbody, h);
    const int i = static_cast<int>(h.index);
    bodies_[at(i)].participating = true;
    // Any body joining or leaving can change which one is nearest to a collider, so the new epoch
    // makes findBody() distrust every remembered answer.
    ++bodyEpoch_;
    track(rigidbody.object(), -1, i, true);
    joined_.push_back(i);
    markBody(i, true, true);
    // Colliders below it that already take part now belong to it.
    markSubtree(rigidbody.object(), SceneObject::PoseChange::Reshaped);
    return h;
}

// Takes the body out of Bullet at once and sets its colliders free, but keeps the entry and the
// Bullet body so that it can join again under the same handle. Leaving twice does nothing.
void PhysicsWorld::bodyLeft(PhysicsHandle h) {
    const int i = bodyAt(h);
    if (i < 0 || !bodies_[at(i)].participating) return;
    BodyEntry& b = bodies_[at(i)];
    b.participating = false;
    ++bodyEpoch_;
    track(b.rigidbody->object(), -1, i, false);
    eraseValue(joined_, i);
    if (b.queued) eraseValue(dirtyBodies_, i);
    b.queued = false;
    if (b.inWorld) {
        forgetBounds(b.body.get());
        world_->removeRigidBody(b.body.get());
    }
    b.inWorld = false;
    // Its colliders look for another body (or stand alone) at the next sync.
    for (int k = b.compound->getNumChildShapes() - 1; k >= 0; --k) b.compound->removeChildShapeByIndex(k);
    // The compound is already empty here, so the solids are detached by hand: unplace() would try
    // to remove their child shapes a second time and queue the departing body for a rebuild.
    std::vector<int> solids = std::move(b.solids);
    b.solids.clear();
    for (int c : solids) {
        colliders_[at(c)].compoundIndex = -1;
        colliders_[at(c)].body = -1;
        markCollider(c);
    }
    // A copy, because unplace() erases from b.triggers while this loop runs.
    std::vector<int> triggers = b.triggers;
    for (int c : triggers) {
        unplace(c);
        markCollider(c);
    }
    b.triggers.clear();
}

void PhysicsWorld::bodyFreed(PhysicsHandle h) {
    const int i = bodyAt(h);
    if (i < 0) return;
    bodyLeft(h);
    BodyEntry& b = bodies_[at(i)];
    // The Bullet body refers to the compound, so it is destroyed before it.
    b.body.reset();
    b.compound.reset();
    b = BodyEntry{};
    freeBodies_.push_back(i);
}

void PhysicsWorld::bodyChanged(PhysicsHandle h) {
    // A body that takes no part needs no mark, since joining asks for a full rebuild anyway.
    if (int i = bodyAt(h); i >= 0 && bodies_[at(i)].participating) markBody(i, true, false);
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date

void PhysicsWorld::sync() {
    // Colliders first (they may join bodies), then the bodies' shapes, masses, kinds and poses.
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
        // The loop goes by index and the flag is cleared before placing, so a mark made in the
        // meantime would queue the collider again instead of being lost.
        const int c = dirtyColliders_[i];
        colliders_[at(c)].dirty = false;
        if (colliders_[at(c)].participating) place(c);
    }
    dirtyColliders_.clear();
    // Runs second because attach() and unplace() queue bodies whose set of shapes has changed.
    // Within a body the rebuild comes before the pose: it puts the body in the world, and only
    // then does placeBody() refresh its bounds.
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
        const int k = dirtyBodies_[i];
        BodyEntry& b = bodies_[at(k)];
        b.queued = false;
        if (!b.participating) continue;
        if (b.rebuild) rebuildBody(k);
        if (b.poseDirty) placeBody(k);
    }
    dirtyBodies_.clear();
}

// The remembered body counts only while the epochs match, that is while no body has joined or left
// since this collider was last placed. The parent is read afresh, so a collider moved to another
// parent falls through to the full search.
int PhysicsWorld::findBody(int c) const {
    const ColliderEntry& e = colliders_[at(c)];
    const SceneObject& own = e.collider->object();
    // The usual cases: the body on the collider's own object or on its parent, still there.
    if (e.body >= 0 && bodies_[at(e.body)].participating && bodyEpoch_ == e.bodyEpoch) {
        const SceneObject* bo = &bodies_[at(e.body)].rigidbody->object();
        if (bo == &own) return e.body;
        if (bo == own.parent()) return e.body;
    }
    // The nearest body wins, starting from the collider's own object; -1 means it stands alone.
    for (const SceneObject* o = &own; o; o = o->parent())
        if (const auto* parts = static_cast<const Parts*>(o->physicsParts()); parts && parts->body >= 0)
            return parts->body;
    return -1;
}

// Takes the cheapest of three ways: a new shape when the scale or the collider's data changed, a
// move to another body when the owner changed or it was not placed yet, and otherwise only a new
// pose.
void PhysicsWorld::place(int c) {
    const int body = findBody(c);
    ColliderEntry& e = colliders_[at(c)];
    const Collider& collider = *e.collider;
    // Written after findBody(), which has to compare the old value.
    e.bodyEpoch = bodyEpoch_;
    Vec3 scale = absolute(collider.object().lossyScale());
    if (e.shapeStale || !e.shape || !(scale == e.shapeScale)) {
        // Bullet must let go of the old shape before the assignment below destroys it.
        unplace(c);
        e.shape = collider.makeShape(scale);
        e.shape->setUserPointer(e.collider);
        e.shapeScale = scale;
        e.shapeStale = false;
        attach(c, body);
        return;
    }
    bool placed = e.inWorld || e.compoundIndex >= 0;
    if (!placed || body != e.body) {
        unplace(c);
        attach(c, body);
        return;
    }
    // Only the pose changed.
    if (e.compoundIndex >= 0) {
        BodyEntry& b = bodies_[at(e.body)];
        btTransform t = childPose(collider, *b.rigidbody);
        // Moving a body marks the solids on the objects below it too, although they have not
        // shifted relative to it. They end here, without touching the compound or its bounds.
        if (near(t, b.compound->getChildTransform(e.compoundIndex))) return;
        // The last argument has the compound work out its bounds again. The body stays in the
        // world, and its inertia stays as rebuildBody() last set it.
        b.compound->updateChildTransform(e.compoundIndex, t, true);
        if (b.inWorld) refreshBounds(b.body.get());
        return;
    }
    e.own->setWorldTransform(volumePose(collider));
    refreshBounds(e.own.get());
}

void PhysicsWorld::refreshBounds(btCollisionObject* o) {
    // Sleeping (static) volumes are refreshed now; Bullet refreshes awake ones at the start of each
    // step, so for those a ray cast in between does it first.
    if (o->isActive())
        staleBounds_.push_back(o);
    else
        world_->updateSingleAabb(o);
}

// The list holds plain pointers. An object that leaves a world that goes on running is struck off
// first, or a later refresh would look for a broadphase proxy it no longer has.
void PhysicsWorld::forgetBounds(const btCollisionObject* o) {
    staleBounds_.erase(std::remove(staleBounds_.begin(), staleBounds_.end(), o), staleBounds_.end());
}

void PhysicsWorld::flushBounds() {
    for (btCollisionObject* o : staleBounds_) world_->updateSingleAabb(o);
    staleBounds_.clear();
}

void PhysicsWorld::attach(int c, int body) {
    ColliderEntry& e = colliders_[at(c)];
    e.body = body;
    if (body >= 0 && !e.collider->isTrigger()) {
        BodyEntry& b = bodies_[at(body)];
        // b.solids and the compound's children run in parallel: the same index names the collider
        // and its shape. With solids [4, 9], collider 7 gets index 2. entryOf(), unplace() and
        // raycast() rely on this.
        e.compoundIndex = static_cast<int>(b.solids.size());
        b.solids.push_back(c);
        b.compound->addChildShape(childPose(*e.collider, *b.rigidbody), e.shape.get());
        // Another shape changes the inertia and the bounds, so the body is rebuilt later in the
        // same sync.
        markBody(body, true, false);
        return;
    }
    if (body >= 0) bodies_[at(body)].triggers.push_back(c);
    placeOwn(c);
}

void PhysicsWorld::placeOwn(int c) {
    ColliderEntry& e = colliders_[at(c)];
    const Collider& collider = *e.collider;
    // The collision object is kept when a collider is unplaced, and set up afresh here each time.
    if (!e.own) e.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.own;
    o.setCollisionShape(e.shape.get());
    o.setUserPointer(e.collider);
    o.setUserIndex(kColliderTag);
    o.setUserIndex2(c);
    o.setWorldTransform(volumePose(collider));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int group;
    if (e.body >= 0) {
        // A trigger riding on a body: moved with it, never tested against it.
        const BodyEntry& b = bodies_[at(e.body)];
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setIgnoreCollisionCheck(b.body.get(), true);
        group = triggerGroupOf(*b.rigidbody);
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (collider.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        group = collider.isTrigger() ? kStaticTrigger : kStaticSolid;
    }
    world_->addCollisionObject(&o, group, maskOf(group));
    // This state decides the path in refreshBounds(): a sleeping volume has its bounds updated as
    // soon as its pose is written, while one riding on a body waits in staleBounds_. Bullet also
    // skips pairs in which neither side is active.
    o.forceActivationState(e.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.inWorld = true;
}

// Undoes attach() and placeOwn() and can be called on a collider that is not placed. The body
// index is cleared last because the steps before it need it.
void PhysicsWorld::unplace(int c) {
    ColliderEntry& e = colliders_[at(c)];
    if (e.compoundIndex >= 0 && e.body >= 0) {
        BodyEntry& b = bodies_[at(e.body)];
        int i = e.compoundIndex;
        // Bullet moves the last child into the freed slot; the list follows suit.
        b.compound->removeChildShapeByIndex(i);
        // With solids [4, 9, 7], removing index 0 makes [7, 9] here and in the compound alike.
        b.solids[at(i)] = b.solids.back();
        b.solids.pop_back();
        // Collider 7 of that example now learns its index 0. If the removed shape was the last
        // one, i equals the new size and nothing has moved.
        if (at(i) < b.solids.size()) colliders_[at(b.solids[at(i)])].compoundIndex = i;
        markBody(e.body, true, false);
    }
    e.compoundIndex = -1;
    if (e.inWorld) {
        forgetBounds(e.own.get());
        world_->removeCollisionObject(e.own.get());
        e.inWorld = false;
    }
    if (e.body >= 0 && e.own) {
        BodyEntry& b = bodies_[at(e.body)];
        eraseValue(b.triggers, c);
        e.own->setIgnoreCollisionCheck(b.body.get(), false);
    }
    e.body = -1;
}

// Takes the body out of the world and puts it back, since Bullet files a body as static or not,
// and under its collision group, when it is added.
void PhysicsWorld::rebuildBody(int i) {
    BodyEntry& b = bodies_[at(i)];
    const Rigidbody& rigidbody = *b.rigidbody;
    b.rebuild = false;
    btRigidBody& rb = *b.body;
    if (b.inWorld) {
        forgetBounds(&rb);
        world_->removeRigidBody(&rb);
    }
    b.inWorld = false;
    // Adding a child only grows the compound's bounds; this shrinks them again after one was
    // removed.
    b.compound->recalculateLocalAabb();
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    const bool kinematic = rigidbody.isKinematic();
    if (kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // With the static flag set, Bullet leaves the body out of its list of non-static bodies,
        // so step() has to refresh its bounds itself.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty compound has no volume to work from, so a body without solids turns like a
        // solid sphere of radius 1: 2/5 of the mass on each axis, 400 for 1000 kg.
        if (b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(rigidbody.mass(), inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * rigidbody.mass());
        rb.setCollisionFlags(flags);
        rb.setMassProps(rigidbody.mass(), inertia);
    }
    rb.updateInertiaTensor();
    rb.setDamping(rigidbody.drag(), rigidbody.angularDrag());
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int group = kinematic ? kKinematicSolid : kDynamicSolid;
    world_->addRigidBody(&rb, group, maskOf(group));
    // Bullet turns the acceleration into a force using the mass, so this has to follow
    // setMassProps().
    rb.setGravity(rigidbody.useGravity() && !kinematic ? toBullet(gravity_) : btVector3(0, 0, 0));
    // Comes after addRigidBody(), which puts bodies flagged static, the kinematic ones here, to
    // sleep.
    rb.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    for (int c : b.triggers) {
        const ColliderEntry& t = colliders_[at(c)];
        if (!t.own) continue;
        t.own->setIgnoreCollisionCheck(&rb, true);
        // A body that turned kinematic (or back) takes its triggers to the matching group. Put back
        // before the step, their pairs with bodies are found again in that same step, so nothing
        // reads as an exit and a new enter.
        btBroadphaseProxy* proxy = t.own->getBroadphaseHandle();
        int triggerGroup = triggerGroupOf(rigidbody);
        if (!t.inWorld || !proxy || proxy->m_collisionFilterGroup == triggerGroup) continue;
        forgetBounds(t.own.get());
        world_->removeCollisionObject(t.own.get());
        world_->addCollisionObject(t.own.get(), triggerGroup, maskOf(triggerGroup));
        t.own->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Puts the body where its object is. The velocity is left alone, so a moving body whose object is
// set elsewhere keeps its speed.
void PhysicsWorld::placeBody(int i) {
    BodyEntry& b = bodies_[at(i)];
    b.poseDirty = false;
    btTransform t = bodyFrame(*b.rigidbody);
    btRigidBody& rb = *b.body;
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    if (b.inWorld) refreshBounds(&rb);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::step(float dt) {
    sync();
    // Taken before the step because the solver has already changed the velocities by the time
    // gather() works out how fast a pair met.
    for (int i : joined_) {
        BodyEntry& b = bodies_[at(i)];
        b.velocityBeforeStep = b.rigidbody->isKinematic() ? Vec3{} : fromBullet(b.body->getLinearVelocity());
    }
    // The step refreshes the bounds of dynamic bodies itself; what moves only when its pose is
    // written (kinematic bodies, which Bullet files as static, and their zones) is brought up to date
    // here.
    for (btCollisionObject* o : staleBounds_) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        if (!rb || rb->isStaticObject()) world_->updateSingleAabb(o);
    }
    staleBounds_.clear();
    // With zero substeps Bullet makes one step of exactly dt and keeps no leftover time.
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    gather();
    book_.compare(touches_);
}

void PhysicsWorld::dispatchContacts() { book_.dispatch(); }

void PhysicsWorld::writeBack() {
    for (int i : joined_) {
        const BodyEntry& b = bodies_[at(i)];
        if (b.rigidbody->isKinematic() || !b.inWorld) continue;
        const btTransform& t = b.body->getWorldTransform();
        Quat r = fromBullet(t.getRotation());
        SceneObject& o = b.rigidbody->object();
        // The reverse of bodyFrame(): with the centre of mass 0.5 above the object's origin at
        // scale 1, an upright body at y = 2 puts the object at y = 1.5.
        Vec3 p = fromBullet(t.getOrigin()) - r * b.rigidbody->centreOfMass().scaled(o.lossyScale());
        writingBack_ = i;
        o.setPositionAndRotation(p, r);
        writingBack_ = -1;
    }
}

// Finds the collider entry behind a Bullet object: straight from the slot for a volume of its own,
// through the child index for a body. Gives -1 for an unknown object or a body without solids.
int PhysicsWorld::entryOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return -1;
    if (object->getUserIndex() == kColliderTag) return object->getUserIndex2();
    if (object->getUserIndex() != kBodyTag) return -1;
    const BodyEntry& b = bodies_[at(object->getUserIndex2())];
    if (b.solids.empty()) return -1;
    // An index that names no child falls back to the first solid, so the contact still counts for
    // the body.
    if (childIndex < 0 || at(childIndex) >= b.solids.size()) childIndex = 0;
    return b.solids[at(childIndex)];
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    const int c = entryOf(object, childIndex);
    return c >= 0 ? colliders_[at(c)].collider : nullptr;
}

// Turns Bullet's contact points into at most one touch per pair of colliders, sorted by id, as the
// list for the contact book to compare.
void PhysicsWorld::gather() {
    touches_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchSlop) continue;
            const int i0 = entryOf(m->getBody0(), pt.m_index0);
            const int i1 = entryOf(m->getBody1(), pt.m_index1);
            if (i0 < 0 || i1 < 0 || i0 == i1) continue;
            const ColliderEntry& e0 = colliders_[at(i0)];
            const ColliderEntry& e1 = colliders_[at(i1)];
            if (!e0.participating || !e1.participating) continue;
            // Parts of one body, its triggers included, do not touch each other.
            if (e0.body >= 0 && e0.body == e1.body) continue;
            // The lower id is always side a, so a pair looks the same whichever way round Bullet
            // stored it. The normal is flipped along with the sides.
            const bool swap = e0.id > e1.id;
            const ColliderEntry& ea = swap ? e1 : e0;
            const ColliderEntry& eb = swap ? e0 : e1;
            ContactBook::Touch t;
            t.a = ea.collider;
            t.b = eb.collider;
            t.idA = ea.id;
            t.idB = eb.id;
            t.trigger = e0.collider->isTrigger() || e1.collider->isTrigger();
            t.depth = pt.getDistance();
            t.point = fromBullet(pt.getPositionWorldOnB());
            // Bullet's normal points from body 1 toward body 0.
            Vec3 n = fromBullet(pt.m_normalWorldOnB);
            t.normal = swap ? -n : n;
            // Linear velocity of the whole body, without its spin; a collider without a body
            // counts as still. Bodies meeting head-on at 5 and 3 m/s give a relative speed of 8.
            Vec3 va = ea.body >= 0 ? bodies_[at(ea.body)].velocityBeforeStep : Vec3{};
            Vec3 vb = eb.body >= 0 ? bodies_[at(eb.body)].velocityBeforeStep : Vec3{};
            t.relativeSpeed = (va - vb).length();
            touches_.push_back(t);
        }
    }
    // Within a pair the smallest distance comes first, and a negative one means overlap. Of points
    // at 0.004 and -0.02 the second leads, and it is the one that survives the removal of
    // duplicates below.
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
    // Brings Bullet up to date first, so a ray sees poses written since the last step.
    sync();
    Vec3 dir = direction.normalized();
    // Written as a negation so that a distance that is not a number is refused as well.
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
        // An axis the ray does not move along gets a huge value in place of a division by zero.
        candidates.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = length;
    // Has to come after sync(), which fills the list, and before the broadphase query, which would
    // otherwise look for moved bodies at their old bounds.
    flushBounds();
    rayCandidates_.clear();
    candidates.out = &rayCandidates_;
    world_->getBroadphase()->rayTest(from, to, candidates);

    auto accepts = [&](const ColliderEntry& e) {
        if (e.collider->isTrigger() && !filter.triggers) return false;
        if (filter.ignore && e.body >= 0 && bodies_[at(e.body)].rigidbody == filter.ignore) return false;
        int layer = e.collider->object().layer;
        // The range test comes first because shifting a 32-bit mask by a negative amount or by 32
        // and more is undefined; an object on such a layer is not hit.
        return layer >= 0 && layer < 32 && ((filter.layerMask >> layer) & 1u);
    };
    const ColliderEntry* best = nullptr;
    float nearest = length;
    btVector3 normal(0, 1, 0);
    auto test = [&](const ColliderEntry& e, const btTransform& pose) {
        if (!e.shape || !accepts(e)) return;
        btVector3 n;
        // The nearest hit so far is passed as the limit for the next shape; a negative result is a
        // miss.
        float t = raycastShape(*e.shape, pose, from, d, nearest, n);
        // Ties go to the lower id, so the answer never depends on the broadphase's order.
        if (t < 0 || (best && t == nearest && e.id > best->id)) return;
        best = &e;
        nearest = t;
        normal = n;
    };
    for (const btCollisionObject* o : rayCandidates_) {
        if (o->getUserIndex() == kColliderTag) {
            test(colliders_[at(o->getUserIndex2())], o->getWorldTransform());
        } else if (o->getUserIndex() == kBodyTag) {
            const BodyEntry& b = bodies_[at(o->getUserIndex2())];
            // A body's bounds enclose its whole compound, so each solid is tested by itself, at
            // the body's pose times the child's. Layer and trigger rules therefore apply to the
            // single collider, not to the body.
            for (std::size_t i = 0; i < b.solids.size(); ++i)
                test(colliders_[at(b.solids[i])],
                     o->getWorldTransform() * b.compound->getChildTransform(static_cast<int>(i)));
        }
    }
    if (!best) return false;
    hit.collider = best->collider;
    hit.distance = nearest;
    hit.point = origin + dir * nearest;
    hit.normal = fromBullet(normal).normalized();
    return true;
}
