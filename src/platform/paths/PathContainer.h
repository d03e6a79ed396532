#pragma once
// An ordered list of waypoints for path followers: the objects listed in `waypoints`, or, when that
// list is empty, the container's child objects in order.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class PathContainer : public Component {
public:
    std::vector<Ref<SceneObject>> waypoints;

    int count() const;
    // The waypoint at `index` (0 to count() - 1), or null when it is gone.
    SceneObject* waypoint(int index) const;
    // Its world position (metres); the container's own position when it is gone.
    Vec3 point(int index) const;
    // Metres from the first waypoint to the last, through every one in order.
    float length() const;
};
