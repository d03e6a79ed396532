/*
 * Turns its object a little each frame, by the first finger's movement when there is some and by a
 * slow idle turn otherwise.
 */
#include "vehicle/CharacterRotation.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void CharacterRotation::onUpdate() {
    const float dt = Time::deltaTime();
    float degrees = speed * kIdleFactor * dt;
    if (Input::touchCount() > 0) {
        const Touch& finger = Input::getTouch(0);
        // Replaces the idle turn, not adds to it. At speed 2, a 10 pixel move in a 0.02 second
        // frame gives -0.32 degrees, against -0.004 idle. A finger held still leaves the idle turn
        // running.
        if (finger.phase == TouchPhase::Moved) degrees = dt * (finger.deltaX * speed * kDragFactor);
    }
    object().rotate({0, degrees, 0});
}

REGISTER_CLASS(CharacterRotation, Behaviour) {
    c.field("speed", &CharacterRotation::speed);
    c.field("target", &CharacterRotation::target);
}
