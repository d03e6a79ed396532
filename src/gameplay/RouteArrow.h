#pragma once
// The arrow that guides the player's car: each frame it lies on the way ahead of the car (`ahead`
// metres toward its target, never past it, `height` metres up) and turns toward the direction point
// the route handed out last, then toward the route's destination, so the driver reads it over the
// road from the chase camera. It follows the newest route
// (a career level's, or each free ride's), asking it for its first point when it appears. It hides
// while an end-of-run panel of the HUD (level complete, game over, crash popup) covers the view: the
// see-through panel would show it pointing on behind the buttons.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DirectionArrow;
class UIManager;

class RouteArrow : public Behaviour {
public:
    Ref<SceneObject> car;      // followed; the object tagged "Player" before the first frame if unset
    Ref<SceneObject> pointer;  // the drawn arrow (a cone under this object), hidden while it has no target
    float height = 3;          // metres above the car
    float ahead = 0;           // metres from the car toward the target, where the arrow lies
    Ref<SceneObject> target;   // where it points now (read by tests and the console)

    void onStart() override;
    void onUpdate() override;

private:
    bool behindEndPanel() const;

    Ref<DirectionArrow> route_;
    Ref<UIManager> hud_;  // the scene's HUD, looked up before the first frame; may be absent
};
