/*
 * Replaces Bullet's island manager with one that follows the moving bodies, and limits two
 * per-step passes to the world's list of non-static rigid bodies. Adding and removing objects
 * keeps the fixed marks and the loose-object count up to date, and the island manager reads that
 * count each step to choose between its short way and Bullet's own.
 */
#include "platform/physics/MovingBodiesWorld.h"

#include <new>

#include "platform/physics/MovingBodiesIslands.h"

MovingBodiesWorld::MovingBodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base made its own island manager; the world frees whichever it holds the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    // The base world ends it with a destructor call and btAlignedFree, so it must come from
    // btAlignedAlloc, not plain new.
    m_islandManager = new (btAlignedAlloc(sizeof(MovingBodiesIslands), 16)) MovingBodiesIslands(*this);
    m_ownsIslandManager = true;
}

void MovingBodiesWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) updateSingleAabb(body);
    }
}

void MovingBodiesWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void MovingBodiesWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Rigid bodies come through addRigidBody, which lists the dynamic ones for the islands.
    if (object->isStaticOrKinematicObject())
        MovingBodiesIslands::markFixed(*object);
    else if (!btRigidBody::upcast(object))
        ++looseDynamic_;
}

void MovingBodiesWorld::removeCollisionObject(btCollisionObject* object) {
    // The count balances only if the object's flags are the same as when it joined.
    if (!object->isStaticOrKinematicObject() && !btRigidBody::upcast(object)) --looseDynamic_;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}
