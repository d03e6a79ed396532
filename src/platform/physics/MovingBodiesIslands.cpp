#include "platform/physics/MovingBodiesIslands.h"

#include <algorithm>

#include "platform/physics/MovingBodiesWorld.h"

void MovingBodiesIslands::markFixed(btCollisionObject& object) {
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(1);
}

void MovingBodiesIslands::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
    stock_ = world_.looseDynamicObjects() > 0;
    if (stock_) {
        btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
        return;
    }
    // Union-find indices follow the world's array order, as in the stock pass: the islands are
    // sorted and solved in an order that depends on them.
    moving_.clear();
    const btAlignedObjectArray<btRigidBody*>& bodies = world_.getNonStaticRigidBodies();
    for (int i = 0; i < bodies.size(); ++i)
        if (!bodies[i]->isStaticOrKinematicObject()) moving_.push_back(bodies[i]);
    std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    int index = 0;
    for (btCollisionObject* o : moving_) {
        o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
}

void MovingBodiesIslands::storeIslandActivationState(btCollisionWorld* colWorld) {
    if (stock_) {
        btSimulationIslandManager::storeIslandActivationState(colWorld);
        return;
    }
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* o : moving_) {
        o->setIslandTag(islands.find(index));
        // Where the island builder finds the object in the world's array.
        islands.getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
    }
}
