/*
 * Puts the object on the straight line between both ends: factor 0.25 from 0 to 100 gives 25.
 */
#include "platform/ui/PositionTween.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

void PositionTween::sample(float factor) { object().setLocalPosition(Vec3::lerp(from, to, factor)); }

REGISTER_CLASS(PositionTween, Tween) {
    c.field("from", &PositionTween::from);
    c.field("to", &PositionTween::to);
}
