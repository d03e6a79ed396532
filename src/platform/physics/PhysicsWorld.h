#pragma once
// The Bullet world behind colliders and rigid bodies. The engine owns it (made on first use) and
// runs one step of 1/60 s per fixed step, then the contact dispatch.
//
// Writing an object's pose, parent or scale reaches the world through SceneObject::poseHook; the
// world brings Bullet up to date lazily, before each step and each ray cast, so a pose written is
// seen at once by every query. After a step each dynamic body's pose is written back to its object.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/PhysicsStep.h"
#include "platform/core/Vec3.h"
#include "platform/physics/ContactBook.h"
#include "platform/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class Collider;
class Rigidbody;
class SceneObject;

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
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);

    // Told of every pose, parent or scale write of an object (and so of its subtree).
    void poseChanged(SceneObject& object);
    // Called by colliders and bodies.
    void colliderJoined(Collider& c);
    void colliderLeft(Collider& c);
    void colliderDestroyed(Collider& c);
    void colliderFreed(Collider& c);
    void colliderChanged(Collider& c);
    void bodyJoined(Rigidbody& b);
    void bodyLeft(Rigidbody& b);
    void bodyChanged(Rigidbody& b);

private:
    struct Parts {
        std::vector<Collider*> colliders;
        Rigidbody* body = nullptr;
    };

    static void onPose(SceneObject& object);
    void markSubtree(SceneObject& object);
    void markCollider(Collider& c);
    void markBody(Rigidbody& b, bool rebuild, bool pose);
    void track(SceneObject& object, Collider* c, Rigidbody* b, bool add);
    Rigidbody* findBody(const Collider& c) const;
    void place(Collider& c);
    void unplace(Collider& c);
    void attach(Collider& c, Rigidbody* body);
    void placeOwn(Collider& c);
    void rebuildBody(Rigidbody& b);
    void placeBody(Rigidbody& b);
    void refreshBounds(btCollisionObject* o);
    void forgetBounds(const btCollisionObject* o);
    void flushBounds();
    void writeBack();
    void gather();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};

    std::unordered_map<const SceneObject*, Parts> parts_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Rigidbody*> bodies_;  // taking part, in the order they joined
    std::vector<ContactBook::Touch> touches_;
    std::vector<const btCollisionObject*> rayCandidates_;
    std::vector<btCollisionObject*> staleBounds_;  // awake objects moved since the last step
    std::uint32_t bodyEpoch_ = 0;                  // counts bodies joining and leaving
    ContactBook book_;
    const Rigidbody* writingBack_ = nullptr;
    std::uint32_t nextColliderId_ = 0;
    std::uint32_t nextBodyId_ = 0;
};
