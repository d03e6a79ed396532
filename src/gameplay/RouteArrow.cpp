/*
 * Places and turns the guide arrow once per frame from the current route, the car and the end
 * panels. onUpdate() picks the target first, then decides whether the arrow is visible, and moves
 * it only if it is. route_ remembers the last route seen, so a new one is asked for its first
 * point just once.
 */
#include "gameplay/RouteArrow.h"

#include <algorithm>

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
    // Worked out afresh each frame, so an inactive route leaves the target empty and hides the
    // pointer.
    target = {};
    if (route && route->object().activeInHierarchy())
        target = route->handedOut() ? route->handedOut() : route->Destination;
    const bool shown = target && car && !behindEndPanel();
    if (pointer && pointer->activeSelf() != shown) pointer->setActive(shown);
    if (!shown) return;

    Vec3 at = car->position() + Vec3{0, height, 0};
    Vec3 aim = target->position();
    aim.y = at.y;  // turn about the vertical only
    const Vec3 toAim = aim - at;
    const float distance = toAim.length();
    // With ahead at 5 and the target 20 away, the arrow moves a quarter of the way. With the
    // target 3 away it lands on it, and the check below then keeps the old heading because no
    // direction is left.
    if (distance > 1e-3f) at = at + toAim * (std::min(ahead, distance) / distance);
    object().setPosition(at);
    if ((aim - at).length() > 1e-3f) object().lookAt(aim);
}

REGISTER_CLASS(RouteArrow, Behaviour) {
    c.field("car", &RouteArrow::car);
    c.field("pointer", &RouteArrow::pointer);
    c.field("height", &RouteArrow::height);
    c.field("ahead", &RouteArrow::ahead);
    c.field("target", &RouteArrow::target);
}
