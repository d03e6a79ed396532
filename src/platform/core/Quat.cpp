/*
 * Builds rotations from an axis and angle, from Euler angles or from a view direction, and blends,
 * compares and converts them back. Callers work in degrees, which become radians just before the
 * trigonometry. euler() and eulerAngles() rely on the same axis order, so a change to one needs a
 * matching change to the other.
 */
#include "platform/core/Quat.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// Brings an angle into [0, 360), so -90 becomes 270. The second test catches tiny negatives:
// -0.000001 + 360 rounds to exactly 360 in a float and then becomes 0.
float wrapDegrees(float d) {
    float r = Maths::fmod(d, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = Maths::sin(half);
    return Quat{n.x * s, n.y * s, n.z * s, Maths::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Applied roll (z), then pitch (x), then yaw (y): q = yaw * pitch * roll.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::nlerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation, so b is negated when the dot product is negative to make the
    // blend take the shorter way round.
    if (a.dot(b) < 0) b = Quat{-b.x, -b.y, -b.z, -b.w};
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
}

float Quat::angle(Quat a, Quat b) {
    // fabs makes q and -q count as equal, and the cap stops rounding from handing acos a value
    // above 1.
    float d = std::min(std::fabs(a.normalized().dot(b.normalized())), 1.0f);
    return 2.0f * Maths::acos(d) * kRadToDeg;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry(yaw) * Rx(pitch) * Rz(roll).
    Quat q = normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch, yaw, roll;
    if (std::fabs(sinPitch) > 0.99999f) {
        // Gimbal lock: fold roll into yaw.
        pitch = std::copysign(90.0f, sinPitch);
        // At pitch 90 only yaw minus roll is defined (at -90, their sum), so euler(90, 50, 20)
        // reads back as (90, 30, 0).
        yaw = Maths::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
        roll = 0;
    } else {
        pitch = Maths::asin(sinPitch) * kRadToDeg;
        yaw = Maths::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
        roll = Maths::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
    }
    return Vec3{wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return identity();
    Vec3 r = up.cross(f);
    if (r.lengthSquared() < 1e-12f) {
        // Looking straight up or down: any right vector perpendicular to forward will do.
        r = Vec3::forward().cross(f).lengthSquared() > 1e-6f ? Vec3::forward().cross(f) : Vec3::up().cross(f);
    }
    r = r.normalized();
    Vec3 u = f.cross(r);
    // Rows of the rotation matrix whose columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // The branches pick a component well away from zero, because s is four times that component
    // and divides the others. For a half turn about y the trace is -1 and m11 is 1, giving s = 4
    // and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
