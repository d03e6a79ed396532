#pragma once
// Exact ray tests against the shapes colliders make (box, sphere, capsule, heightfield). Bullet's
// own convex ray casts lose their way on large shapes such as a road box kilometres long; these
// stay exact. Private to the physics sources.
#include <btBulletDynamicsCommon.h>

// The distance along the ray (origin `from`, unit direction `dir`) to where it enters `shape` placed
// at `pose`, if that is within `maxDistance`; negative when it misses or starts inside. `normal`
// receives the outward surface normal (world space) at the entry point.
float raycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
                   float maxDistance, btVector3& normal);
