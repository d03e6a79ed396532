/*
 * Moves its object in a circle about a centre and draws it back to a set distance. The start puts
 * it on the circle at once; each update turns it about the axis, then steps it along the line from
 * the centre towards the wanted radius. Without a centre it stays put, and the warned flags keep
 * the updates from logging the same error every frame.
 */
#include "vehicle/CamRotation.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {
// Compared with squared lengths, so it treats vectors up to about 0.001 long as zero.
constexpr float kTiny = 1e-6f;
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Vec3 CamRotation::outward(Vec3 centre) const {
    Vec3 away = object().position() - centre;
    if (away.lengthSquared() > kTiny && finite(away)) return away.normalized();
    return object().backward();
}

Vec3 CamRotation::turnAxis() {
    if (axis.lengthSquared() > kTiny && finite(axis)) return axis;
    if (!warnedAxis_) Log::errorf("CamRotation on '{}': the axis is zero; turning about world up", object().name);
    warnedAxis_ = true;
    return Vec3::up();
}

void CamRotation::onStart() {
    cube = center;
    if (!center) {
        Log::errorf("CamRotation on '{}': no centre set; the camera stays where it is", object().name);
        warnedCentre_ = true;
        return;
    }
    Vec3 c = center->position();
    object().setPosition(c + outward(c) * radius);
}

void CamRotation::onUpdate() {
    if (!center) {
        if (!warnedCentre_) Log::errorf("CamRotation on '{}': its centre is gone", object().name);
        warnedCentre_ = true;
        return;
    }
    const float dt = Time::deltaTime();
    const Vec3 c = center->position();
    // The turn comes first because outward() reads the position it leaves. At 80 degrees per
    // second a full circle takes 4.5 seconds.
    object().rotateAround(c, turnAxis(), rotationSpeed * dt);
    desiredPosition = c + outward(c) * radius;
    const Vec3 p = object().position();
    const Vec3 step = desiredPosition - p;
    const float maxStep = radiusSpeed * dt;
    const float dist = step.length();
    // Limits the correction to maxStep: at 0.5 metres per second and a 0.02 second frame that is
    // 0.01 metres, so an error of 0.2 metres shrinks by a twentieth. Within reach it lands exactly
    // on the target, and the zero test keeps the division from a zero distance.
    object().setPosition(dist <= maxStep || dist <= 0 ? desiredPosition : p + step * (maxStep / dist));
}

REGISTER_CLASS(CamRotation, Behaviour) {
    c.field("cube", &CamRotation::cube);
    c.field("center", &CamRotation::center);
    c.field("axis", &CamRotation::axis);
    c.field("desiredPosition", &CamRotation::desiredPosition);
    c.field("radius", &CamRotation::radius);
    c.field("radiusSpeed", &CamRotation::radiusSpeed);
    c.field("rotationSpeed", &CamRotation::rotationSpeed);
}
