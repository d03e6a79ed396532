#pragma once
// Bullet's simulation islands, worked out from the bodies that move under forces alone. The stock
// manager walks every collision object twice a step only to give the static and kinematic ones the
// same marks again (no island, no solver body); those get their marks once, as they join the world
// (markFixed), and keep them, since nothing else in Bullet writes them.
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

class MovingBodiesWorld;
class btCollisionObject;

class MovingBodiesIslands final : public btSimulationIslandManager {
public:
    explicit MovingBodiesIslands(const MovingBodiesWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* colWorld) override;

    // The marks the stock passes give an object that never moves under forces.
    static void markFixed(btCollisionObject& object);

private:
    const MovingBodiesWorld& world_;
    bool stock_ = false;                      // this step takes Bullet's own passes
    std::vector<btCollisionObject*> moving_;  // the dynamic bodies, in the world's array order
};
