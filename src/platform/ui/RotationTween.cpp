/*
 * Blends the angles before building the quaternion, so factor 0.25 between 0 and 360 gives 90
 * degrees.
 */
#include "platform/ui/RotationTween.h"

#include "platform/core/Quat.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

void RotationTween::sample(float factor) { object().setLocalRotation(Quat::euler(Vec3::lerp(from, to, factor))); }

REGISTER_CLASS(RotationTween, Tween) {
    c.field("from", &RotationTween::from);
    c.field("to", &RotationTween::to);
}
