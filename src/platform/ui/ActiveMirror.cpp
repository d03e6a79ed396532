/*
 * Each update works out whether the targets should show and changes only those whose own active
 * flag differs.
 */
#include "platform/ui/ActiveMirror.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

void ActiveMirror::onUpdate() {
    // A missing source counts as hidden, so an inverted mirror then shows its targets.
    const bool shown = (source && source->activeInHierarchy()) != invert;
    for (const Ref<SceneObject>& t : targets)
        if (SceneObject* o = t.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

REGISTER_CLASS(ActiveMirror, Behaviour) {
    c.field("source", &ActiveMirror::source);
    c.field("targets", &ActiveMirror::targets);
    c.field("invert", &ActiveMirror::invert);
}
