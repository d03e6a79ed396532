#include "platform/physics/IgnoredPairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

bool IgnoredPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
    if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // The same test the dispatcher makes before the narrow phase; an object's ignore list is set
    // before it joins the world and cleared after it leaves, so it holds for the pair's lifetime.
    return !a || !b || (a->checkCollideWith(b) && b->checkCollideWith(a));
}
