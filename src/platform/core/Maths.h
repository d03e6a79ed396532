#pragma once
// The transcendental functions the game computes with: the shared implementations every build links
// (third_party/musl-math), so a run ends on the same bits on the desktop and in a browser. Call these,
// never std::sin and friends: the standard ones are compiler built-ins, which a compiler may fold at
// build time with arithmetic of its own, and the source check in tests/platform/core/MathsTest.cpp
// refuses them. The exactly rounded ones (sqrt, floor, fabs, round...) stay std::.
#include <math.h>

namespace Maths {
inline float sin(float x) { return ::sinf(x); }
inline float cos(float x) { return ::cosf(x); }
inline float tan(float x) { return ::tanf(x); }
inline float asin(float x) { return ::asinf(x); }
inline float acos(float x) { return ::acosf(x); }
inline float atan(float x) { return ::atanf(x); }
inline float atan2(float y, float x) { return ::atan2f(y, x); }
inline float pow(float x, float y) { return ::powf(x, y); }
inline float exp(float x) { return ::expf(x); }
inline float log(float x) { return ::logf(x); }
inline float fmod(float x, float y) { return ::fmodf(x, y); }
inline float hypot(float x, float y) { return ::hypotf(x, y); }
inline float tanh(float x) { return ::tanhf(x); }

inline double sin(double x) { return ::sin(x); }
inline double cos(double x) { return ::cos(x); }
inline double tan(double x) { return ::tan(x); }
inline double asin(double x) { return ::asin(x); }
inline double acos(double x) { return ::acos(x); }
inline double atan(double x) { return ::atan(x); }
inline double atan2(double y, double x) { return ::atan2(y, x); }
inline double pow(double x, double y) { return ::pow(x, y); }
inline double exp(double x) { return ::exp(x); }
inline double log(double x) { return ::log(x); }
inline double fmod(double x, double y) { return ::fmod(x, y); }
inline double hypot(double x, double y) { return ::hypot(x, y); }
inline double tanh(double x) { return ::tanh(x); }
}  // namespace Maths
