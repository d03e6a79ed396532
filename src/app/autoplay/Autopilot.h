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

    // What the car does this frame. Driving follows the route (the forward legs of a turn in cuts
    // too); Reversing backs off with the wheel the other way, from what blocks a turn, from being
    // stuck, from a halted traffic car, or as the back leg of a cut; Yielding waits, backed off, for
    // that traffic car to drive on. A back-off that interrupts a wait takes the wait up again after.
    enum class Manoeuvre { Driving, Reversing, Yielding };
    Manoeuvre manoeuvre() const { return manoeuvre_; }
    // Turning round in cuts (heading far off the way on, on a road), until it heads the way on.
    bool turningRound() const { return turningRound_; }

    // The active object tagged "Player": the car the console drives.
    static Ref<SceneObject> playerCar();
    // The first start's steering question, when it is up (game time stands under it), answered as
    // a player would: with the scheme the store holds. False when none was up.
    static bool answerSteeringQuestion();

private:
    // A condition held frame after frame: the frames it has held, back to 0 the first frame it does not.
    struct Held {
        int frames = 0;
        void update(bool holds) { frames = holds ? frames + 1 : 0; }
    };

    Vec3 lookAhead(Vec3 from, float metres) const;
    float remainingAlongRoute(Vec3 from) const;
    float clearAhead(const SceneObject& car);
    // What the car sees this frame, as far as its manoeuvre goes.
    struct Sight {
        float speed;          // m/s forward
        float alpha;          // radians from the nose to the aim point, positive right
        float obstacleSpeed;  // m/s from which it stops short of what stands ahead
        float lateral;        // metres right of the line it follows
        Vec3 across;          // right of that line, in the ground plane; zero on a point segment
        Vec3 forward;         // the car's nose
    };
    void chooseManoeuvre(const Sight& sight);
    void startReversing();
    void stopReversing();

    Ref<SceneObject> car_;
    Ref<VehicleController> controller_;
    std::vector<Vec3> path_;  // the car's start first, the target last
    std::size_t segment_ = 0;
    Vec3 target_;
    float speedLimit_ = 50;  // km/h
    float laneOffset_ = 0;   // metres from a road's centre line to a lane's; 0 off the roads
    bool stopThere_ = true;
    Ref<PathFollower> blocker_;  // the traffic car the ray ahead hit last, if it was one

    Manoeuvre manoeuvre_ = Manoeuvre::Driving;
    int manoeuvreFrames_ = 0;    // frames left of the back-off or of the wait
    int yieldAfterFrames_ = 0;   // frames of a wait the back-off under way put off
    Ref<PathFollower> yieldTo_;  // the car waited for
    Held stuck_;                 // held by something that will not move, or pushing without moving
    Held heldByTraffic_;         // stopped nose to a halted traffic car
    Held stalledBack_;           // backing off without moving
    bool turningRound_ = false;  // turning round in cuts, not yet heading the way on
    int noCutsFrames_ = 0;       // frames left of turning round without cuts, the way back being shut
};
