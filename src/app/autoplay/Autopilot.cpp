#include "app/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "hud/TimeStopWhileShown.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "vehicle/VehicleSettings.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kComfortBrake = 3.0f;       // m/s^2 planned for stopping at the end
constexpr float kObstacleBrake = 4.5f;      // m/s^2 planned for stopping short of an obstacle
constexpr float kObstacleGap = 4.0f;        // metres left between the bumper and what stands ahead
constexpr float kBlockedTurnAngle = 0.5f;   // radians off the nose at which a blocked car backs off
constexpr int kReverseFrames = 90;          // how long it backs off
constexpr int kTrafficPatienceFrames = 60;  // stopped nose to a halted traffic car before it backs off
constexpr int kYieldFrames = 240;  // then it waits this long for the traffic car to drive on (it resumes 2 s late)
// Heading this far off the way on, the car is turning round, and does it within the road's width
// until it heads within kTurnedRoundAngle of the way.
constexpr float kTurnRoundAngle = 1.2f;  // radians
constexpr float kTurnedRoundAngle = 0.4f;
constexpr float kKerbMargin = 0.5f;     // metres inside the road's edge the bumpers stay
constexpr int kStalledBackFrames = 30;  // backing without moving this long ends the backing
constexpr int kNoCutsFrames = 120;      // and then the car turns on forward this long, off the road if it must
// Pushing on without moving, or held by something that is not traffic, this long before it backs off.
constexpr int kStuckFrames = 60;
// Farther than this off the line it follows, the car slows to kOffLineSpeed: the shorter look-ahead
// brings it back within a few car lengths, before it runs along the parked cars or the oncoming lane.
constexpr float kOffLineSlack = 1.5f;
constexpr float kOffLineSpeed = 5.0f;  // m/s
// A surface this close to facing straight up is ground the car climbs (a ramp, a hillside), not
// something standing in its way: cos 50 degrees, steeper than any slope the car can drive up.
constexpr float kGroundNormalY = 0.64f;

// Farther than this off its lane at the start of a route, the route starts from the lane beside it.
constexpr float kLaneSlack = 0.75f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// The right-hand side of a direction in the ground plane (+X is right of +Z), as the road network
// places its lanes.
Vec3 rightOf(Vec3 dir) {
    Vec3 d = flat(dir).normalized();
    return {d.z, 0, -d.x};
}

// Signed angle from `a` to `b` in the ground plane, in radians; positive turns right.
float signedAngle(Vec3 a, Vec3 b) {
    a = flat(a).normalized();
    b = flat(b).normalized();
    float cross = a.z * b.x - a.x * b.z;
    return Maths::atan2(cross, a.dot(b));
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

// Where the car would be in the lane of the road it stands on, driving toward `next` (the route's
// first waypoint): the route starts there rather than at the car. From a car metres off its lane
// (out of a turn round, at a kerb, the wrong way round) the line straight to the first waypoint
// would run down the parking bays or the oncoming lane; from the lane beside it the car steers
// back in at once. False when the car is in that lane already, in a junction, or off the roads.
bool laneBeside(const RoadNetwork& roads, Vec3 car, Vec3 next, Vec3& inLane) {
    const Vec3 p = flat(car);
    const float lane = roads.laneOffset;
    float bestDist = std::numeric_limits<float>::max();
    Vec3 start, end;
    for (const RoadNode* n : roads.nodes()) {
        const Vec3 a = flat(n->object().position());
        if ((p - a).length() < 2 * lane) return false;  // in a junction: every road is beside it
        for (const Ref<SceneObject>& l : n->links) {
            if (!l) continue;
            const Vec3 b = flat(l->position()), ab = b - a;
            const float len2 = ab.lengthSquared();
            if (len2 < 1e-6f) continue;
            const float d = (p - (a + ab * clamp01((p - a).dot(ab) / len2))).lengthSquared();
            if (d < bestDist) bestDist = d, start = a, end = b;
        }
    }
    // Farther from the centre line than the road's width and a half (over the pavement): off the roads.
    if (bestDist == std::numeric_limits<float>::max() || bestDist > 25 * lane * lane) return false;
    Vec3 along = (end - start).normalized();
    if (along.dot(flat(next) - p) < 0) along = -along, std::swap(start, end);
    const Vec3 right = rightOf(along);
    const float at = (p - start).dot(along);
    const float off = (p - start).dot(right) - lane;
    if (std::fabs(off) <= kLaneSlack || at < 0 || at > (end - start).length()) return false;
    inLane = start + along * at + right * lane;
    inLane.y = car.y;
    return true;
}

// The route's waypoints sit in the lane, right of the road arriving and of the one leaving, except
// where the route turns round at a node: there the two sides cancel and the waypoint falls on the
// centre line, and the car would drive back down the middle into oncoming traffic. Such a waypoint
// becomes two, the end of the lane in and the start of the lane out.
void splitTurnRounds(std::vector<Vec3>& path, float laneOffset) {
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
        Vec3 in = flat(path[k] - path[k - 1]), out = flat(path[k + 1] - path[k]);
        float li = in.length(), lo = out.length();
        if (li < 1e-3f || lo < 1e-3f || in.dot(out) > -0.95f * li * lo) continue;
        Vec3 node = path[k];
        path[k] = node + rightOf(in) * laneOffset;
        path.insert(path.begin() + static_cast<std::ptrdiff_t>(k) + 1, node + rightOf(out) * laneOffset);
        ++k;
    }
}
}  // namespace

Ref<SceneObject> Autopilot::playerCar() { return Engine::get().findWithTagFirst("Player"); }

bool Autopilot::answerSteeringQuestion() {
    Ref<TimeStopWhileShown> question = Object::findSingle<TimeStopWhileShown>();
    Ref<VehicleSettings> settings =
        question ? question->object().getComponent<VehicleSettings>() : Ref<VehicleSettings>();
    if (!settings) return false;
    settings->ControlSelection(Constants::GetVehicleControl());
    return true;
}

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
        laneOffset_ = roads->laneOffset;
        for (Vec3 p : roads->route(car.position(), target, car.forward())) path_.push_back(p);
        if (Vec3 inLane; laneBeside(*roads, car.position(), path_[1], inLane)) path_[0] = inLane;
        splitTurnRounds(path_, roads->laneOffset);
    } else {
        laneOffset_ = 0;
        path_.push_back(target);
    }
    segment_ = 0;
    manoeuvre_ = Manoeuvre::Driving;
    manoeuvreFrames_ = 0;
    yieldAfterFrames_ = 0;
    yieldTo_ = {};
    stuck_ = {};
    heldByTraffic_ = {};
    stalledBack_ = {};
    turningRound_ = false;
    noCutsFrames_ = 0;
    return true;
}

void Autopilot::startReversing() {
    if (manoeuvre_ == Manoeuvre::Yielding) yieldAfterFrames_ = manoeuvreFrames_;
    manoeuvre_ = Manoeuvre::Reversing;
    manoeuvreFrames_ = kReverseFrames;
}

void Autopilot::stopReversing() {
    manoeuvre_ = yieldAfterFrames_ > 0 ? Manoeuvre::Yielding : Manoeuvre::Driving;
    manoeuvreFrames_ = yieldAfterFrames_;
    yieldAfterFrames_ = 0;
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

// The manoeuvre for this frame, from the last one and what the car sees now.
void Autopilot::chooseManoeuvre(const Sight& sight) {
    const VehicleController& vc = *controller_;
    // A back-off or a wait whose time ran out last frame is over.
    if (manoeuvre_ == Manoeuvre::Reversing && manoeuvreFrames_ == 0) stopReversing();
    if (manoeuvre_ == Manoeuvre::Yielding && manoeuvreFrames_ == 0) manoeuvre_ = Manoeuvre::Driving;

    // Nosed up to something while the way lies off to one side (turning round in a street): back
    // off with the wheel the other way, then try again.
    const bool stopped = sight.obstacleSpeed < 0.3f && std::fabs(sight.speed) < 0.5f;
    bool backOff = stopped && std::fabs(sight.alpha) > kBlockedTurnAngle;
    // Held by something that is not traffic (a parked car, a kerb, a corner the ray ahead does not
    // see): it will not move, so back off and come at it again from the lane.
    const bool pushing = vc.accelForward > 0 && std::fabs(sight.speed) < 0.3f;
    stuck_.update((stopped && !blocker_) || pushing);
    if (manoeuvre_ != Manoeuvre::Reversing && stuck_.frames > kStuckFrames) {
        stuck_.frames = 0;
        backOff = true;
    }
    // A traffic car that has halted for us while we wait for it: neither would ever move. Back out of
    // its zone and wait for it to drive on (it waits 2 s after we leave).
    heldByTraffic_.update(stopped && blocker_ && blocker_->paused);
    if (manoeuvre_ != Manoeuvre::Reversing && heldByTraffic_.frames > kTrafficPatienceFrames) {
        heldByTraffic_.frames = 0;
        startReversing();
        yieldAfterFrames_ = kYieldFrames;
        yieldTo_ = blocker_;
    }
    if (manoeuvre_ != Manoeuvre::Reversing && backOff) startReversing();
    // Backing without moving (something behind it, a kerb under the wheels): the way back is shut,
    // so the car goes on forward and makes no cuts for a while.
    stalledBack_.update(manoeuvre_ == Manoeuvre::Reversing && vc.accelBack > 0 && std::fabs(sight.speed) < 0.3f);
    if (stalledBack_.frames > kStalledBackFrames) {
        stalledBack_.frames = 0;
        stopReversing();
        noCutsFrames_ = kNoCutsFrames;
    }
    // Turning round in a street: on full lock the car needs more than the road's width, and the
    // kerb, the posts and the parked cars lie just beyond it. So it turns in cuts: forward until
    // the nose reaches one side of the road, back with the wheel the other way until the tail
    // reaches the other, and again. The road spans two lanes, the line followed being the
    // right-hand one's centre.
    if (std::fabs(sight.alpha) > kTurnRoundAngle) turningRound_ = laneOffset_ > 0;
    if (std::fabs(sight.alpha) < kTurnedRoundAngle) turningRound_ = false;
    if (noCutsFrames_ > 0) {
        --noCutsFrames_;
    } else if (turningRound_ && sight.across.lengthSquared() > 0) {
        const float lo = -3 * laneOffset_ + kKerbMargin, hi = laneOffset_ - kKerbMargin;
        const float cross = flat(sight.forward).normalized().dot(sight.across);  // the nose's share across the road
        const float half = carHalfLength(vc) - 0.6f;
        const float nose = sight.lateral + cross * half, tail = sight.lateral - cross * half;
        auto leaving = [&](float point, float towards) {
            return (point > hi && towards > 0) || (point < lo && towards < 0);
        };
        const bool reversing = manoeuvre_ == Manoeuvre::Reversing;
        if (!reversing && sight.speed > -0.5f && leaving(nose, cross))
            startReversing();
        else if (reversing && sight.speed < 0.5f && leaving(tail, -cross))
            stopReversing();
    }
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

    // Where the car stands across the line it follows: metres right of it (lateral), and how far
    // it is off the segment at all.
    float offLine = 0, lateral = 0;
    Vec3 across;
    {
        Vec3 a = flat(path_[segment_]), ab = flat(path_[segment_ + 1]) - a;
        float len2 = ab.lengthSquared();
        Vec3 foot = len2 > 1e-6f ? a + ab * clamp01((flat(p) - a).dot(ab) / len2) : a;
        offLine = (flat(p) - foot).length();
        across = len2 > 1e-6f ? rightOf(ab) : Vec3{};
        lateral = (flat(p) - a).dot(across);
    }

    float v = vc->forwardSpeed();  // m/s
    float look = std::clamp(4.0f + 0.6f * std::fabs(v), 6.0f, 14.0f);
    Vec3 fwd = car->forward();
    Vec3 aim = lookAhead(p, look);
    float alpha = signedAngle(fwd, aim - flat(p));

    // Pure pursuit: the wheel angle that carries the car through the aim point.
    float delta = Maths::atan2(2.0f * wheelBase(*vc) * Maths::sin(alpha), look);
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
    if (offLine > kOffLineSlack) want = std::min(want, kOffLineSpeed);

    chooseManoeuvre({v, alpha, obstacleSpeed, lateral, across, fwd});
    switch (manoeuvre_) {
        case Manoeuvre::Yielding:
            // Until the time is up or the car waited for drives on (or is gone).
            --manoeuvreFrames_;
            if (!yieldTo_ || !yieldTo_->paused) manoeuvreFrames_ = 0;
            vc->steer = 0;
            vc->accelForward = 0;
            vc->accelBack = v > 0.5f ? 1.0f : 0.0f;
            vc->handBrake = v <= 0.5f;
            return;
        case Manoeuvre::Reversing:
            vc->steer = -(alpha >= 0 ? 1.0f : -1.0f);
            vc->handBrake = false;
            vc->accelForward = 0;
            vc->accelBack = v < -3.0f ? 0.0f : 1.0f;
            --manoeuvreFrames_;
            return;
        case Manoeuvre::Driving: break;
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
