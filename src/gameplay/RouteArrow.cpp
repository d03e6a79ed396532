/*
 * Each frame follows the current DirectionArrow route, picks a target from it, and holds itself
 * above the car, turned towards that target.
 */
#include "gameplay/RouteArrow.h"

#include "gameplay/DirectionArrow.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "state/Tags.h"

void RouteArrow::onStart() {
    if (!car) car = Engine::get().findWithTagFirst(Tags::kPlayer);
    hud_ = Object::findSingle<UIManager>();
}

bool RouteArrow::behindEndPanel() const {
    // Without a HUD there is no end panel to check, so the arrow is not held back.
    if (!hud_) return false;
    for (const Ref<SceneObject>& panel : {hud_->levelComplete, hud_->gameOver, hud_->crashPopUp})
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void RouteArrow::onUpdate() {
    Ref<DirectionArrow> route = DirectionArrow::instance;
    if (route && route != route_) {
        route_ = route;
        // A new route shows its first point at once; the points' triggers hand out the rest.
        route->GetNextPoint();
    }
    target = {};
    // `handedOut` is empty once the GetNextPoint without an argument has run past the last point;
    // the destination then takes over.
    if (route && route->object().activeInHierarchy())
        target = route->handedOut() ? route->handedOut() : route->Destination;
    const bool shown = target && car && !behindEndPanel();
    // Compared first, so setActive is called only when the visibility changes.
    if (pointer && pointer->activeSelf() != shown) pointer->setActive(shown);
    if (!shown) return;

    const Vec3 above = car->position() + Vec3{0, height, 0};
    object().setPosition(above);
    Vec3 aim = target->position();
    aim.y = above.y;  // turn about the vertical only
    // With the heights made equal this is the horizontal distance. Right above the target there is
    // no direction to turn to, so the last heading stays.
    if ((aim - above).length() > 1e-3f) object().lookAt(aim);
}

REGISTER_CLASS(RouteArrow, Behaviour) {
    c.field("car", &RouteArrow::car);
    c.field("pointer", &RouteArrow::pointer);
    c.field("height", &RouteArrow::height);
    c.field("target", &RouteArrow::target);
}
