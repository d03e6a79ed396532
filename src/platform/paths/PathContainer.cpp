/*
 * Reads a path from the listed waypoints or, with none listed, from the object's children.
 * waypoint() checks its index against count(), and point() and length() build on these.
 */
#include "platform/paths/PathContainer.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

int PathContainer::count() const {
    if (!waypoints.empty()) return static_cast<int>(waypoints.size());
    return attached() ? static_cast<int>(object().childCount()) : 0;
}

SceneObject* PathContainer::waypoint(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    if (!waypoints.empty()) return waypoints[static_cast<std::size_t>(index)].get();
    return object().child(static_cast<std::size_t>(index));
}

Vec3 PathContainer::point(int index) const {
    if (SceneObject* w = waypoint(index)) return w->position();
    return attached() ? object().position() : Vec3{};
}

// Sums the straight legs between neighbours: points at 0, 3 and 7 metres on a line give 3 + 4 = 7.
// Fewer than two waypoints give 0.
float PathContainer::length() const {
    float total = 0;
    for (int i = 1; i < count(); ++i) total += Vec3::distance(point(i - 1), point(i));
    return total;
}

REGISTER_CLASS(PathContainer, Component) { c.field("waypoints", &PathContainer::waypoints); }
