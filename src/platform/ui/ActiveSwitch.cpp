/*
 * Forwards show, hide and setActive to the object this component sits on and registers them as
 * handlers; while unattached, they do nothing.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

void ActiveSwitch::show() { setActive(true); }
void ActiveSwitch::hide() { setActive(false); }
void ActiveSwitch::setActive(bool active) {
    if (attached()) object().setActive(active);
}

REGISTER_CLASS(ActiveSwitch, Component) {
    c.handler("show", &ActiveSwitch::show);
    c.handler("hide", &ActiveSwitch::hide);
    c.handler("setActive", &ActiveSwitch::setActive);
}
