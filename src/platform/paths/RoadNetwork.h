#pragma once
// A map's roads, as content declares them: RoadNode objects anywhere below this one, linked to each
// other. It plans a route between two points along the roads, in the lane on the right-hand side,
// and finds the lane nearest a point.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"

class RoadNode;

class RoadNetwork : public Component {
public:
    float laneOffset = 1.75f;  // metres right of a road's centre line
    float speedLimit = 50;     // km/h

    // Extra cost (metres) of starting a route by turning round: a car mid-road goes on to the end
    // ahead unless the way back is this much shorter.
    static constexpr float kTurnRoundCost = 100;

    // Waypoints in the lane from near `from` to `to`, `to` itself last. The route joins the roads at
    // an end of the road the start lies on (the end ahead of `heading` when one is given) and leaves
    // them at an end of the road the target lies on; a target further along the start's own road is
    // reached straight. Without nodes, or when the two roads are not connected, the route is `to`
    // alone.
    std::vector<Vec3> route(Vec3 from, Vec3 to, Vec3 heading = {}) const;
    // The nodes below this object, in scene order.
    std::vector<const RoadNode*> nodes() const;

    // A point in a lane and the way that lane runs there (a unit vector in the ground plane).
    struct LanePoint {
        Vec3 position;
        Vec3 direction;
    };
    // The lane point nearest `p` in the ground plane: on the nearest road, in the lane that runs
    // nearer the way of `heading` (the road's own way when `heading` has none, and always for a
    // one-way road), at the height of the road's centre line there. False without roads.
    bool nearestLane(Vec3 p, Vec3 heading, LanePoint& out) const;

private:
    int nearest(const std::vector<const RoadNode*>& nodes, Vec3 p) const;
};
