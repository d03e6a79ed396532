#include "platform/paths/PathFollower.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/paths/PathContainer.h"

namespace {
constexpr float kArrived = 1e-4f;  // metres
}

void PathFollower::pause() { paused = true; }

void PathFollower::resume() { paused = false; }

void PathFollower::restart() {
    following = false;
    finished = false;
}

void PathFollower::begin() {
    following = true;
    finished = false;
    targetWaypoint = 0;
    const PathContainer& p = *path;
    if (Vec3::distance(object().position(), p.point(0)) <= kArrived) {
        if (p.count() > 1)
            targetWaypoint = 1;
        else
            finished = !loop;
    }
}

void PathFollower::onFixedUpdate() {
    PathContainer* p = path.get();
    if (!p || p->count() == 0 || !(speed > 0)) return;
    if (!following) begin();
    if (paused || finished) return;
    const int n = p->count();
    if (targetWaypoint >= n) targetWaypoint = 0;

    Vec3 pos = object().position();
    Vec3 heading{};
    float left = speed * Time::fixedDeltaTime();
    // A step may pass several waypoints; a path of one point (or of points on top of each other)
    // must not spin here, so give up after a lap without progress.
    for (int guard = 0; left > 0 && guard <= n; ++guard) {
        Vec3 to = p->point(targetWaypoint) - pos;
        float d = to.length();
        // Within a hair of the waypoint counts as there, so sums of steps never fall just short.
        if (d > left + kArrived) {
            heading = to / d;
            pos += heading * left;
            left = 0;
            break;
        }
        if (d > kArrived) {
            heading = to / d;
            guard = -1;
        }
        pos = p->point(targetWaypoint);
        left = std::max(0.0f, left - d);
        if (targetWaypoint + 1 < n) {
            ++targetWaypoint;
        } else if (loop) {
            targetWaypoint = 0;
        } else {
            finished = true;
            break;
        }
    }
    if (faceTravel && heading.lengthSquared() > 0) {
        // The heading changes only at waypoints; keep the rotation made for it.
        if (heading.dot(facedHeading_) < 1 - 1e-6f) {
            facedHeading_ = heading;
            facing_ = Quat::lookRotation(heading);
        }
        object().setPositionAndRotation(pos, facing_);
    } else {
        object().setPosition(pos);
    }
}

REGISTER_CLASS(PathFollower, Behaviour) {
    c.field("path", &PathFollower::path);
    c.field("speed", &PathFollower::speed);
    c.field("loop", &PathFollower::loop);
    c.field("faceTravel", &PathFollower::faceTravel);
    c.field("paused", &PathFollower::paused);
    c.field("following", &PathFollower::following);
    c.field("finished", &PathFollower::finished);
    c.field("targetWaypoint", &PathFollower::targetWaypoint);
    c.handler("pause", &PathFollower::pause);
    c.handler("resume", &PathFollower::resume);
    c.handler("restart", &PathFollower::restart);
}
