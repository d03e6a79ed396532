#pragma once
// The arrow above the player's car: each frame it sits over the car and turns toward the direction
// point the route handed out last, then toward the route's destination. It follows the newest route
// (a career level's, or each free ride's), asking it for its first point when it appears.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DirectionArrow;

class RouteArrow : public Behaviour {
public:
    Ref<SceneObject> car;      // followed; the object tagged "Player" before the first frame if unset
    Ref<SceneObject> pointer;  // the drawn arrow (a cone under this object), hidden while it has no target
    float height = 3;          // metres above the car
    Ref<SceneObject> target;   // where it points now (read by tests and the console)

    void onStart() override;
    void onUpdate() override;

private:
    Ref<DirectionArrow> route_;
};
