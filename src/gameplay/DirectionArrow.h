#pragma once
// The direction points of a route, handed out one at a time: each request hides the point handed
// out before and returns the next; when they are used up it shows a follow-on object and returns the
// route's destination.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DirectionArrow : public Behaviour {
public:
    static inline Ref<DirectionArrow> instance;

    Ref<SceneObject> Destination;                   // may be empty
    Ref<SceneObject> nextDirection;                 // may be empty
    std::vector<Ref<SceneObject>> directionPoints;  // the children of the first child, in order
    int currentPointNumber = 0;

    void onCreate() override;
    // Shown again after another route took over (the same ride taken a second time), it becomes the
    // route again and guides from its first point, its points shown again.
    void onEnable() override;

    void GetDirectionPoints();
    Ref<SceneObject> GetNextPoint();
    // The point after the one the car touched (`collidedObject` is a point or a child of one).
    Ref<SceneObject> GetNextPoint(Ref<SceneObject> collidedObject);
    int GetLEvelNumber() const;

    // What the latest next-point request returned (empty before the first and after the end).
    Ref<SceneObject> handedOut() const { return handedOut_; }

private:
    Ref<SceneObject> handedOut_;
};
