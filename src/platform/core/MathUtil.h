#pragma once
// Small numeric helpers shared by the game: clamping, interpolation and the damped angle spring.
#include <algorithm>

float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
// Linear interpolation with t clamped to [0, 1] (std::lerp does not clamp, and owns the name).
float lerpClamped(float a, float b, float t);
// The signed shortest difference from `current` to `target`, in degrees within (-180, 180].
float deltaAngle(float current, float target);
// Critically damped spring toward an angle in degrees, taking the shorter way round. `velocity`
// carries the angular speed (degrees per second) from call to call; no speed limit.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// The general numeric format: up to 7 significant digits, no trailing zeros (60, 59.5, 0.3333333).
#include <string>
std::string formatGeneral(float value);
