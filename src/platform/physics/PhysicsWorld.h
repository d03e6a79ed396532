#pragma once
// The Bullet world behind colliders and rigid bodies. The engine owns it (made on first use) and
// runs one step of 1/60 s per fixed step, then the contact dispatch.
//
// Writing an object's pose, parent or scale reaches the world through SceneObject::poseHook; the
// world brings Bullet up to date lazily, before each step and each ray cast, so a pose written is
// seen at once by every query. After a step each dynamic body's pose is written back to its object.
//
// Colliders and bodies keep only what is authored on them and a handle. The world keeps the rest in
// its own tables, one entry per component: the Bullet shape and object, where a collider sits in its
// body's compound shape, and what waits to be brought up to date. An entry lives from the first time
// its component needs Bullet until the component is freed, so ids, shapes and velocities last while
// a component sits out; a handle that outlived its entry (or its world) names nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/PhysicsStep.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/physics/ContactBook.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class Collider;
class IgnoredPairFilter;
class Rigidbody;

class PhysicsWorld final : public PhysicsStep {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, made and handed to the engine on first use; null without an engine.
    static PhysicsWorld* ensure();
    // The world if one exists.
    static PhysicsWorld* current();

    void step(float dt) override;
    void dispatchContacts() override;

    // Brings Bullet up to date with every pose and structure change since the last call.
    void sync();
    // Which colliders a ray may hit.
    struct RayFilter {
        std::uint32_t layerMask = ~0u;  // bit n: objects on layer n
        bool triggers = false;
        const Rigidbody* ignore = nullptr;  // a body whose colliders the ray passes through
    };
    // Nearest hit within `maxDistance` metres along `direction` (normalised here).
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, const RayFilter& filter, RaycastHit& hit);
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // Counts for tests and benchmarks.
    std::size_t touchingPairs() const { return book_.touchingCount(); }
    int bulletObjectCount() const;

    // For engine components built on Bullet (the vehicle controller).
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    // The collider behind a Bullet object (and child shape index, for bodies), or null.
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

    // Told of every pose, parent or scale write of an object (and so of its subtree).
    void poseChanged(SceneObject& object, SceneObject::PoseChange change = SceneObject::PoseChange::Reshaped);

    // Called by colliders and bodies. Those given a handle return the one to keep: the same, or a
    // new entry's when the one given names none.
    PhysicsHandle colliderJoined(Collider& c, PhysicsHandle h);
    void colliderLeft(PhysicsHandle h);
    void colliderDestroyed(Collider& c);
    void colliderFreed(Collider& c, PhysicsHandle h);
    void colliderChanged(PhysicsHandle h, bool shape);
    bool colliderTakesPart(PhysicsHandle h) const;
    std::uint32_t colliderId(PhysicsHandle h) const;
    Rigidbody* attachedBody(PhysicsHandle h) const;
    PhysicsHandle bodyMade(Rigidbody& b, PhysicsHandle h);
    PhysicsHandle bodyJoined(Rigidbody& b, PhysicsHandle h);
    void bodyLeft(PhysicsHandle h);
    void bodyFreed(PhysicsHandle h);
    void bodyChanged(PhysicsHandle h);
    bool bodyTakesPart(PhysicsHandle h) const;
    btRigidBody* bulletBody(PhysicsHandle h) const;

private:
    // What the world keeps of a collider. Room for any shape kind: the collider builds its shape.
    struct ColliderEntry {
        Collider* collider = nullptr;
        std::uint32_t generation = 0;  // 0 while the slot is free
        std::uint32_t id = 0;
        bool participating = false;
        bool dirty = false;           // waits in the dirty list to be placed
        bool shapeStale = true;       // size, scale or kind changed since the shape was built
        bool inWorld = false;         // its own collision object is in the Bullet world
        int compoundIndex = -1;       // index among its body's solid shapes, or -1
        int body = -1;                // the body entry it is attached to, or -1
        std::uint32_t bodyEpoch = 0;  // bodyEpoch_ when `body` was looked up
        Vec3 shapeScale{};
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> own;  // standalone colliders and triggers of a body
    };
    struct BodyEntry {
        Rigidbody* rigidbody = nullptr;
        std::uint32_t generation = 0;
        bool participating = false;
        bool queued = false;     // waits in the dirty list
        bool rebuild = false;    // shape, mass or kind changed
        bool poseDirty = false;  // its object's pose was written
        bool inWorld = false;
        Vec3 velocityBeforeStep{};
        std::vector<int> solids;  // collider entries, in the order of the compound's children
        std::vector<int> triggers;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btRigidBody> body;
    };
    struct Parts {
        std::vector<int> colliders;
        int body = -1;
    };

    static void onPose(SceneObject& object, SceneObject::PoseChange change);
    int colliderAt(PhysicsHandle h) const;  // the entry's index, or -1
    int bodyAt(PhysicsHandle h) const;
    void markSubtree(SceneObject& object, SceneObject::PoseChange change);
    void markCollider(int c);
    void markBody(int b, bool rebuild, bool pose);
    void track(SceneObject& object, int c, int b, bool add);
    int findBody(int c) const;
    void place(int c);
    void unplace(int c);
    void attach(int c, int body);
    void placeOwn(int c);
    void rebuildBody(int b);
    void placeBody(int b);
    void refreshBounds(btCollisionObject* o);
    void forgetBounds(const btCollisionObject* o);
    void flushBounds();
    void writeBack();
    int entryOf(const btCollisionObject* object, int childIndex) const;
    void gather();

    std::unique_ptr<IgnoredPairFilter> pairFilter_;  // outlives the broadphase that calls it
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};

    std::vector<ColliderEntry> colliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<int> freeColliders_;
    std::vector<int> freeBodies_;
    // Node-based, so the records the objects point at stay where they are as the map grows.
    std::unordered_map<SceneObject*, Parts> parts_;
    std::vector<int> dirtyColliders_;
    std::vector<int> dirtyBodies_;
    std::vector<int> joined_;  // bodies taking part, in the order they joined
    std::vector<ContactBook::Touch> touches_;
    std::vector<const btCollisionObject*> rayCandidates_;
    std::vector<btCollisionObject*> staleBounds_;  // awake objects moved since the last step
    std::uint32_t bodyEpoch_ = 0;                  // counts bodies joining and leaving
    ContactBook book_;
    int writingBack_ = -1;
    std::uint32_t nextColliderId_ = 0;
};
