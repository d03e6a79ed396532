#pragma once
// A unit quaternion rotation, with Euler-degree helpers in the engine's convention: x = pitch,
// y = yaw, z = roll, applied roll first, then pitch, then yaw (left-handed, +yaw turns +Z toward +X).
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
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    float dot(Quat o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    bool operator==(const Quat&) const = default;
};
