#pragma once
// Bullet's world, narrowed to what moves: a map holds thousands of static volumes, and the stock
// world visits every one of them several times a step (their bounds, the kinematic state, the
// islands) although they never move. Every pass here visits the bodies that can move and leaves the
// rest as they were, with the same results bit for bit.
#include <btBulletDynamicsCommon.h>

class MovingBodiesWorld final : public btDiscreteDynamicsWorld {
public:
    MovingBodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);

    // Bounds are refreshed for the awake dynamic bodies only: every other volume gets its bounds
    // when its pose is written (PhysicsWorld::refreshBounds and the start of each step).
    void updateAabbs() override;

    // Objects take their island marks as they join. A body changes kind only while it is out of the
    // world (PhysicsWorld::rebuildBody takes it out, changes mass and flags, and puts it back).
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

    // Collision objects that are neither rigid bodies nor static nor kinematic: Bullet would move
    // them under forces, so the islands take the stock way while any is in the world.
    int looseDynamicObjects() const { return looseDynamic_; }

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    int looseDynamic_ = 0;
};
