#pragma once
// Brings a car back when it is lost: fallen under the ground, or gone past the map's edge, where it
// could only fall or roam for ever. Each physics step it looks at where its car is; once the car has
// left the map's room it is put on the nearest point of the roads, in the lane, facing along it,
// upright and at rest. The player's own reset (lift and right the car) is another thing.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class RoadNetwork;

class LostCarRecovery : public Behaviour {
public:
    Ref<RoadNetwork> roads;  // the map's roads, where a lost car is put back
    // The room a car keeps to, world space (metres): x and z are the map's edges (beyond its
    // boundary), y runs from under the lowest ground to high in the sky. A car whose origin leaves
    // it is lost.
    Vec3 areaMin{-10000, -100, -10000};
    Vec3 areaMax{10000, 1000, 10000};
    float clearance = 0.6f;  // metres from the ground to the car's origin where it is put back
    int recoveries = 0;      // times the car was put back

    bool IsLost() const;
    // Puts the car back now, lost or not; false (and nothing moved) when the map has no roads.
    bool Recover();

    void onFixedUpdate() override;
};
