#pragma once
// Moves its object along a path container's waypoints at `speed`, facing the way it goes. It starts
// on its own once both `path` and a positive `speed` are set, heading for the first waypoint (or the
// second, when it already stands on the first). At the last waypoint it goes round again with
// `loop`, or stops there. It moves in onFixedUpdate, by writing its object's pose, so a kinematic
// body on the object moves with it, the move is in step with physics, and it halts with game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class PathContainer;

class PathFollower : public Behaviour {
public:
    Ref<PathContainer> path;
    float speed = 0;         // metres per second
    bool loop = true;        // at the end: back to the first waypoint, or stop
    bool faceTravel = true;  // turn the object to face the way it moves

    // State (read by the console and tests).
    bool paused = false;
    bool following = false;  // has started on its path
    bool finished = false;   // stopped at the end of a path that does not loop
    int targetWaypoint = 0;  // the waypoint it is heading for

    void pause();
    void resume();
    // Starts the path again from its first waypoint.
    void restart();

    void onFixedUpdate() override;

private:
    void begin();
    Vec3 facedHeading_{};
    Quat facing_{};
};
