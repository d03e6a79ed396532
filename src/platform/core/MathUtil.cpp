/*
 * Clamping, angle, damping and number-formatting helpers that hold no state. The angle spring
 * reduces to the plain one, whose velocity the caller keeps between calls.
 */
#include "platform/core/MathUtil.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Maths.h"

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float deltaAngle(float current, float target) {
    float d = Maths::fmod(target - current, 360.0f);
    // fmod keeps the sign of its first operand: 350 to 10 gives -340, then 20; 10 to 350 gives
    // 340, then -20.
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), the spring's decay over dt.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // May leave 0 to 360, as may the result: 350 toward 10 aims at 370.
    float shortTarget = current + deltaAngle(current, target);
    return smoothDamp(current, shortTarget, velocity, smoothTime, dt);
}

std::string formatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which %g would print as "-0".
    if (value == 0.0f) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string s = buf;
    // %g writes e+07; the general format writes E+07.
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}
