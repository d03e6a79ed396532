#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kComfortBrake = 3.0f;       // m/s^2 planned for stopping at the end
constexpr float kObstacleBrake = 4.5f;      // m/s^2 planned for stopping short of an obstacle
constexpr float kObstacleGap = 4.0f;        // metres left between the bumper and what stands ahead
constexpr float kBlockedTurnAngle = 0.5f;   // radians off the nose at which a blocked car backs off
constexpr int kReverseFrames = 90;          // how long it backs off
constexpr int kTrafficPatienceFrames = 60;  // stopped nose to a halted traffic car before it backs off
constexpr int kYieldFrames = 240;  // then it waits this long for the traffic car to drive on (it resumes 2 s late)
// A surface this close to facing straight up is ground the car climbs (a ramp, a hillside), not
// something standing in its way: cos 50 degrees, steeper than any slope the car can drive up.
constexpr float kGroundNormalY = 0.64f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Signed angle from `a` to `b` in the ground plane, in radians; positive turns right.
float signedAngle(Vec3 a, Vec3 b) {
    a = flat(a).normalized();
    b = flat(b).normalized();
    float cross = a.z * b.x - a.x * b.z;
    return std::atan2(cross, a.dot(b));
}

float carHalfLength(const VehicleController& vc) {
    float z = 0;
    for (Vec3 w : vc.wheelPositions) z = std::max(z, std::fabs(w.z));
    return z + vc.wheelRadius + 0.6f;
}

float wheelBase(const VehicleController& vc) {
    float lo = 0, hi = 0;
    for (Vec3 w : vc.wheelPositions) lo = std::min(lo, w.z), hi = std::max(hi, w.z);
    return std::max(1.0f, hi - lo);
}
}  // namespace

Ref<SceneObject> Autopilot::playerCar() { return Engine::get().findWithTagFirst("Player"); }

bool Autopilot::begin(SceneObject& car, Vec3 target, bool stopThere) {
    car_ = Ref<SceneObject>(&car);
    controller_ = car.getComponent<VehicleController>();
    if (!controller_) return false;
    target_ = target;
    stopThere_ = stopThere;
    path_.clear();
    path_.push_back(car.position());
    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    if (roads) {
        speedLimit_ = roads->speedLimit;
        for (Vec3 p : roads->route(car.position(), target, car.forward())) path_.push_back(p);
    } else {
        path_.push_back(target);
    }
    segment_ = 0;
    reverseFrames_ = 0;
    trafficHeldFrames_ = 0;
    yieldFrames_ = 0;
    return true;
}

float Autopilot::distanceLeft() const {
    if (!car_) return std::numeric_limits<float>::infinity();
    return flat(target_ - car_->position()).length();
}

Vec3 Autopilot::lookAhead(Vec3 from, float metres) const {
    // From the car's projection on its segment, along the route.
    Vec3 a = flat(path_[segment_]);
    Vec3 b = flat(path_[segment_ + 1]);
    Vec3 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 1e-6f ? clamp01((flat(from) - a).dot(ab) / len2) : 1.0f;
    Vec3 p = a + ab * t;
    for (std::size_t s = segment_;;) {
        Vec3 end = flat(path_[s + 1]);
        float left = (end - p).length();
        if (left >= metres || s + 2 >= path_.size()) return left >= metres ? p + (end - p) * (metres / left) : end;
        metres -= left;
        p = end;
        ++s;
    }
}

float Autopilot::remainingAlongRoute(Vec3 from) const {
    float d = (flat(path_[segment_ + 1]) - flat(from)).length();
    for (std::size_t s = segment_ + 1; s + 1 < path_.size(); ++s) d += (flat(path_[s + 1]) - flat(path_[s])).length();
    return d;
}

float Autopilot::clearAhead(const SceneObject& car) {
    const VehicleController& vc = *controller_;
    Vec3 fwd = flat(car.forward()).normalized();
    Vec3 origin = car.position() + fwd * carHalfLength(vc) + Vec3{0, 0.7f, 0};
    float reach = 40;
    RaycastHit hit;
    blocker_ = {};
    if (!Physics::raycast(origin, fwd, reach, Physics::kAllLayers, hit)) return reach;
    // A level ray meets rising ground ahead; braking for it would stall the car at the foot of
    // every ramp.
    if (hit.normal.y >= kGroundNormalY) return reach;
    // The car's own parts never block it.
    if (SceneObject* o = hit.object(); o && (&o->root() == &car.root())) return reach;
    if (SceneObject* o = hit.object()) blocker_ = o->getComponentInParent<PathFollower>();
    return hit.distance;
}

void Autopilot::steer() {
    SceneObject* car = car_.get();
    VehicleController* vc = controller_.get();
    if (!car || !vc || path_.size() < 2) return;
    Vec3 p = car->position();

    // Move on to the next segment once the car has passed the end of this one.
    while (segment_ + 2 < path_.size()) {
        Vec3 a = flat(path_[segment_]), b = flat(path_[segment_ + 1]);
        Vec3 ab = b - a;
        float len2 = ab.lengthSquared();
        float t = len2 > 1e-6f ? (flat(p) - a).dot(ab) / len2 : 1.0f;
        if (t < 1.0f && (flat(p) - b).length() > 4.0f) break;
        ++segment_;
    }

    float v = vc->forwardSpeed();  // m/s
    float look = std::clamp(4.0f + 0.6f * std::fabs(v), 6.0f, 14.0f);
    Vec3 fwd = car->forward();
    Vec3 aim = lookAhead(p, look);
    float alpha = signedAngle(fwd, aim - flat(p));

    // Pure pursuit: the wheel angle that carries the car through the aim point.
    float delta = std::atan2(2.0f * wheelBase(*vc) * std::sin(alpha), look);
    float maxSteer = vc->maxSteerAngle * kPi / 180.0f;
    float steerInput = clamp(delta / maxSteer, -1.0f, 1.0f);

    // Speed: the limit, less in bends ahead, less again near the end and before an obstacle.
    float limit = speedLimit_ / 3.6f;
    float bend = std::fabs(signedAngle(fwd, lookAhead(p, 25.0f + std::fabs(v)) - flat(p)));
    float bendSpeed = limit * clamp(1.0f - bend / (kPi * 0.6f), 0.3f, 1.0f);
    float remaining = remainingAlongRoute(p);
    float stopSpeed = stopThere_ ? std::sqrt(2.0f * kComfortBrake * std::max(0.0f, remaining - 1.0f)) : limit;
    float obstacle = clearAhead(*car);
    float obstacleSpeed = std::sqrt(2.0f * kObstacleBrake * std::max(0.0f, obstacle - kObstacleGap));
    float want = std::min({limit, bendSpeed, stopSpeed, obstacleSpeed});
    // Sharp heading errors (a point behind the car) are taken slowly.
    if (std::fabs(alpha) > kPi / 2) want = std::min(want, 3.0f);

    // Nosed up to something while the way lies off to one side (turning round in a street): back
    // off with the wheel the other way, then try again.
    bool stopped = obstacleSpeed < 0.3f && std::fabs(v) < 0.5f;
    bool blockedTurning = stopped && std::fabs(alpha) > kBlockedTurnAngle;
    // A traffic car that has halted for us while we wait for it: neither would ever move. Back out of
    // its zone and give it time to drive on (it waits 2 s after we leave).
    bool heldByTraffic = stopped && blocker_ && blocker_->paused;
    trafficHeldFrames_ = heldByTraffic ? trafficHeldFrames_ + 1 : 0;
    if (reverseFrames_ == 0 && trafficHeldFrames_ > kTrafficPatienceFrames) {
        reverseFrames_ = kReverseFrames;
        yieldFrames_ = kYieldFrames;
        yieldTo_ = blocker_;
        trafficHeldFrames_ = 0;
        blockedTurning = true;
    }
    if (reverseFrames_ == 0 && blockedTurning) reverseFrames_ = kReverseFrames;
    if (reverseFrames_ == 0 && yieldFrames_ > 0) {
        --yieldFrames_;
        if (!yieldTo_ || !yieldTo_->paused) yieldFrames_ = 0;
        vc->steer = 0;
        vc->accelForward = 0;
        vc->accelBack = v > 0.5f ? 1.0f : 0.0f;
        vc->handBrake = v <= 0.5f;
        return;
    }
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        vc->steer = -(alpha >= 0 ? 1.0f : -1.0f);
        vc->handBrake = false;
        vc->accelForward = 0;
        vc->accelBack = v < -3.0f ? 0.0f : 1.0f;
        return;
    }

    float error = want - v;
    vc->steer = steerInput;
    vc->handBrake = false;
    if ((stopThere_ && arrived()) || want < 0.3f) {
        vc->accelForward = 0;
        vc->accelBack = v > 0.5f ? 1.0f : 0.0f;
        vc->handBrake = v <= 0.5f;
    } else if (error > 0.3f) {
        vc->accelForward = clamp(error / 4.0f, 0.25f, 1.0f);
        vc->accelBack = 0;
    } else if (error < -1.0f && v > 0.5f) {
        vc->accelForward = 0;
        vc->accelBack = clamp(-error / 5.0f, 0.2f, 1.0f);
    } else {
        vc->accelForward = 0;
        vc->accelBack = 0;
    }
}

void Autopilot::release() {
    if (VehicleController* vc = controller_.get()) {
        vc->accelForward = 0;
        vc->accelBack = 0;
        vc->steer = 0;
        vc->handBrake = false;
    }
}
