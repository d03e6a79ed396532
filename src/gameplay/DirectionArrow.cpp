/*
 * Keeps a route's progress as an index into its list of points, with the static `instance` naming
 * the route in force. Creation claims `instance` and collects the points; enabling a route that
 * has lost `instance` claims it back and rewinds. Both GetNextPoint overloads leave
 * `currentPointNumber` one past the point they return and record the result in `handedOut_`, so
 * calls to the two can be mixed.
 */
#include "gameplay/DirectionArrow.h"

#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "state/LevelIndex.h"

void DirectionArrow::onCreate() {
    instance = Ref<DirectionArrow>(this);
    GetDirectionPoints();
}

void DirectionArrow::onEnable() {
    if (instance == this) return;  // just created, or still the route
    instance = Ref<DirectionArrow>(this);
    for (const auto& p : directionPoints) setActiveIfSet(p, true);
    currentPointNumber = 0;
    handedOut_ = {};
}

void DirectionArrow::GetDirectionPoints() {
    // Cleared first, so a repeated call rebuilds the list instead of doubling it.
    directionPoints.clear();
    currentPointNumber = 0;
    SceneObject* container = object().child(0);
    if (!container) {
        Log::errorf("DirectionArrow on {}: no child holds the direction points", object().name);
        return;
    }
    directionPoints.reserve(container->childCount());
    for (std::size_t i = 0; i < container->childCount(); ++i) directionPoints.emplace_back(container->child(i));
}

Ref<SceneObject> DirectionArrow::GetNextPoint() {
    const int count = static_cast<int>(directionPoints.size());
    // With three points, the calls return points 0, 1 and 2, and the fourth lands here. The result
    // is empty, not Destination; RouteArrow falls back to Destination itself.
    if (currentPointNumber >= count) {
        setActiveIfSet(nextDirection, true);
        return handedOut_ = {};
    }
    if (currentPointNumber > 0)
        setActiveIfSet(directionPoints[static_cast<std::size_t>(currentPointNumber - 1)], false);
    return handedOut_ = directionPoints[static_cast<std::size_t>(currentPointNumber++)];
}

Ref<SceneObject> DirectionArrow::GetNextPoint(Ref<SceneObject> collidedObject) {
    SceneObject* touched = collidedObject.get();
    if (!touched) return {};
    SceneObject* parent = touched->parent();
    SceneObject* grandparent = parent ? parent->parent() : nullptr;
    // A point sits two levels below the arrow: arrow, container, point. When the grandparent is no
    // arrow, the touched object is taken for a part of a point and its parent is used.
    if (!(grandparent && grandparent->getComponent<DirectionArrow>())) touched = parent;
    if (!touched) {
        Log::errorf("DirectionArrow.GetNextPoint: {} is not a direction point nor part of one", collidedObject->name);
        return {};
    }
    touched->setActive(false);

    int i = -1;
    for (std::size_t k = 0; k < directionPoints.size(); ++k)
        if (directionPoints[k] == touched) {
            i = static_cast<int>(k);
            break;
        }
    // Touching index 2 of five points returns index 3 and sets the counter to 4, even if earlier
    // points were passed by. An object not in the list leaves `i` at -1, so the route starts over
    // at index 0.
    currentPointNumber = i + 1;
    if (i + 1 < static_cast<int>(directionPoints.size())) {
        currentPointNumber = i + 2;
        return handedOut_ = directionPoints[static_cast<std::size_t>(i + 1)];
    }
    setActiveIfSet(nextDirection, true);
    return handedOut_ = Destination;
}

int DirectionArrow::GetLEvelNumber() const {
    return LevelIndex::ofOrNone(UIController::SelectedMissionMode, UIController::SelectedLevel);
}

REGISTER_CLASS(DirectionArrow, Behaviour) {
    c.staticField("instance", &DirectionArrow::instance);
    c.field("Destination", &DirectionArrow::Destination);
    c.field("nextDirection", &DirectionArrow::nextDirection);
    c.field("directionPoints", &DirectionArrow::directionPoints);
    c.field("currentPointNumber", &DirectionArrow::currentPointNumber);
    c.handler("GetDirectionPoints", &DirectionArrow::GetDirectionPoints);
    // Each cast picks one overload; the bare name would be ambiguous.
    c.handler("GetNextPoint", static_cast<Ref<SceneObject> (DirectionArrow::*)()>(&DirectionArrow::GetNextPoint));
    c.handler("GetNextPoint",
              static_cast<Ref<SceneObject> (DirectionArrow::*)(Ref<SceneObject>)>(&DirectionArrow::GetNextPoint));
    c.handler("GetLEvelNumber", &DirectionArrow::GetLEvelNumber);
}
