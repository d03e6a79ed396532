#pragma once
// Drives the player car to a point the way a player would: only through the car's pedals,
// steering and hand brake, along the map's roads in the right-hand lane when the map declares them
// (straight at the point otherwise), slowing for bends, for the end of the route and for anything
// standing in its way.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class PathFollower;
class SceneObject;
class VehicleController;

class Autopilot {
public:
    static constexpr float kArrivalRadius = 3;  // metres, measured in the ground plane

    // Plans a route for `car` (which carries a VehicleController) to `target`; false without one.
    // With `stopThere` false the car keeps its speed through the target (a gate on the way).
    bool begin(SceneObject& car, Vec3 target, bool stopThere = true);
    // Sets the car's inputs for the next frame.
    void steer();
    // Lets go of every input.
    void release();
    // Ground-plane distance from the car to the target (metres); infinity once the car is gone.
    float distanceLeft() const;
    bool arrived() const { return distanceLeft() <= kArrivalRadius; }
    const std::vector<Vec3>& route() const { return path_; }

    // The active object tagged "Player": the car the console drives.
    static Ref<SceneObject> playerCar();
    // The first start's steering question, when it is up (game time stands under it), answered as
    // a player would: with the scheme the store holds. False when none was up.
    static bool answerSteeringQuestion();

private:
    Vec3 lookAhead(Vec3 from, float metres) const;
    float remainingAlongRoute(Vec3 from) const;
    float clearAhead(const SceneObject& car);

    Ref<SceneObject> car_;
    Ref<VehicleController> controller_;
    std::vector<Vec3> path_;  // the car's start first, the target last
    std::size_t segment_ = 0;
    Vec3 target_;
    float speedLimit_ = 50;  // km/h
    float laneOffset_ = 0;   // metres from a road's centre line to a lane's; 0 off the roads
    bool stopThere_ = true;
    int reverseFrames_ = 0;      // frames left of backing off from what blocks a turn
    Ref<PathFollower> blocker_;  // the traffic car the ray ahead hit last, if it was one
    int trafficHeldFrames_ = 0;  // frames stopped nose to a halted traffic car
    int stuckFrames_ = 0;        // frames held by something that will not move, or pushing without moving
    bool turningRound_ = false;  // turning round in cuts, not yet heading the way on
    int stalledBackFrames_ = 0;  // frames backing off without moving
    int noCutsFrames_ = 0;       // frames left of turning round without cuts, the way back being shut
    int yieldFrames_ = 0;        // frames left of waiting, backed off, for that car to go
    Ref<PathFollower> yieldTo_;  // the car waited for
};
