#pragma once
// Conversions between the engine's vectors and rotations and Bullet's. Private to the physics and
// vehicle sources: game code never includes Bullet.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
