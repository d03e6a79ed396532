#include "platform/physics/ShapeRaycast.h"

#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {
constexpr float kMiss = -1;
constexpr float kClipPad = 0.05f;  // metres

float rayBox(const btVector3& o, const btVector3& d, const btVector3& half, btVector3& n) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return kMiss;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        if (t2 < leave) leave = t2;
        if (enter > leave) return kMiss;
    }
    if (axis < 0 || enter < 0) return kMiss;  // no slab crossed, or starting inside
    n.setValue(0, 0, 0);
    n[axis] = sign;
    return enter;
}

// Entry into a sphere of radius r centred at c; negative when missing or starting inside.
float raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r) {
    btVector3 m = o - c;
    float b = m.dot(d);
    float k = m.dot(m) - r * r;
    if (k <= 0) return kMiss;
    float disc = b * b - k;
    if (disc < 0) return kMiss;
    float t = -b - std::sqrt(disc);
    return t >= 0 ? t : kMiss;
}

float rayCapsule(const btVector3& o, const btVector3& d, float r, float halfHeight, int up, btVector3& n) {
    // Starting inside (within r of the axis segment) meets nothing.
    btVector3 onAxis(0, 0, 0);
    onAxis[up] = std::max(-halfHeight, std::min(halfHeight, o[up]));
    if ((o - onAxis).length2() <= r * r) return kMiss;
    float best = std::numeric_limits<float>::infinity();
    btVector3 op = o, dp = d;
    op[up] = 0;
    dp[up] = 0;
    float a = dp.dot(dp);
    if (a > 1e-12f) {
        float b = op.dot(dp);
        float c = op.dot(op) - r * r;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float h = o[up] + t * d[up];
            if (t >= 0 && h >= -halfHeight && h <= halfHeight) {
                best = t;
                n = (op + dp * t) / r;
            }
        }
    }
    for (float end : {-halfHeight, halfHeight}) {
        btVector3 c(0, 0, 0);
        c[up] = end;
        float t = raySphere(o, d, c, r);
        if (t >= 0 && t < best) {
            best = t;
            n = (o + d * t - c) / r;
        }
    }
    return std::isfinite(best) ? best : kMiss;
}
// The nearest hit on a heightfield's upper side. The ground is solid below its surface, so a ray
// coming from underneath (it starts inside) meets nothing, as for the other shapes.
class GroundHit : public btTriangleRaycastCallback {
public:
    GroundHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& towardSource, btScalar fraction, int, int) override {
        // Bullet turns the normal toward the ray's start: pointing down, the ray came from below.
        if (towardSource.y() <= 0) return m_hitFraction;
        normal = towardSource;
        return fraction;
    }
    btVector3 normal{0, 1, 0};
};

float rayHeightfield(const btHeightfieldTerrainShape& shape, const btVector3& o, const btVector3& d, float maxDistance,
                     btVector3& n) {
    // Bullet walks the grid cell by cell along the whole ray, so first cut it to the shape's box.
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    shape.getAabb(identity, lo, hi);
    // A little beyond it, so a ray down to flat ground at the lowest height still crosses it.
    const btVector3 pad(kClipPad, kClipPad, kClipPad);
    lo -= pad;
    hi += pad;
    float enter = 0, leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return kMiss;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return kMiss;
    }
    const btVector3 from = o + d * enter, to = o + d * leave;
    GroundHit hit(from, to);
    shape.performRaycast(&hit, from, to);
    if (hit.m_hitFraction >= 1) return kMiss;
    n = hit.normal.normalized();
    return enter + hit.m_hitFraction * (leave - enter);
}
}  // namespace

float raycastShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
                   float maxDistance, btVector3& normal) {
    // Into the shape's own frame.
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 o = basis.transpose() * (from - pose.getOrigin());
    btVector3 d = basis.transpose() * dir;
    btVector3 n(0, 1, 0);
    float t = kMiss;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            t = rayBox(o, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), n);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            t = raySphere(o, d, btVector3(0, 0, 0), r);
            if (t >= 0) n = (o + d * t) / r;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            t = rayCapsule(o, d, c.getRadius(), c.getHalfHeight(), c.getUpAxis(), n);
            break;
        }
        case TERRAIN_SHAPE_PROXYTYPE:
            t = rayHeightfield(static_cast<const btHeightfieldTerrainShape&>(shape), o, d, maxDistance, n);
            break;
        default: break;
    }
    if (t < 0 || t > maxDistance) return kMiss;
    normal = basis * n;
    return t;
}
