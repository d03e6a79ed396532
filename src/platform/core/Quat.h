#pragma once
// A unit quaternion rotation, with Euler-degree helpers in the engine's convention: x = pitch,
// y = yaw, z = roll, applied roll first, then pitch, then yaw (left-handed, +yaw turns +Z toward +X).
#include <cmath>

#include "platform/core/Vec3.h"

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float pitch, float yaw, float roll) { return euler(Vec3{pitch, yaw, roll}); }
    // The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat nlerp(Quat a, Quat b, float t);
    // The angle in degrees between two rotations.
    static float angle(Quat a, Quat b);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    // Inline: transforms compose these on every pose read.
    Quat operator*(Quat o) const {
        return Quat{w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                    w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = u.cross(v) * 2.0f;
        return v + t * w + u.cross(t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(dot(*this));
        if (l < 1e-9f) return identity();
        return Quat{x / l, y / l, z / l, w / l};
    }
    float dot(Quat o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    bool operator==(const Quat&) const = default;
};
