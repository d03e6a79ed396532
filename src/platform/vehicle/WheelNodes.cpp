/*
 * Poses up to four wheel nodes each frame from one of two sources. onStart looks up the nodes and
 * stores their rest poses, which pose() combines with roll, steering and lift, so no error builds
 * up from frame to frame. With a VehicleController the angles are read straight from its physics.
 * Otherwise followPath derives them from the object's own movement and the waypoints ahead, so it
 * carries position, roll and steering over between frames.
 */
#include "platform/vehicle/WheelNodes.h"

#include <algorithm>

#include "platform/core/Maths.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
// The order is a contract: the index also selects the controller's wheel, and followPath steers
// indices 0 and 1.
constexpr const char* kNodeNames[WheelNodes::kWheels] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
// How quickly the path follower's front wheels reach the angle they turn to (per second).
constexpr float kSteerRate = 6;

float wrapDegrees(float d) {
    // fmod keeps the sign of its input, so a wheel rolling backwards needs the added turn: -390
    // gives -30, then 330.
    d = Maths::fmod(d, 360.0f);
    return d < 0 ? d + 360 : d;
}
}  // namespace

void WheelNodes::onStart() {
    renderer_ = object().getComponent<MeshRenderer>();
    vehicle_ = object().getComponent<VehicleController>();
    follower_ = object().getComponent<PathFollower>();
    nodesFound = 0;
    // Each early return leaves nodesFound at 0, which makes onUpdate do nothing.
    if (!renderer_ || !Model::exists(renderer_->mesh)) return;
    Result<std::shared_ptr<const Model>> model = Model::find(renderer_->mesh);
    if (!model) return;
    for (int i = 0; i < kWheels; ++i) {
        node_[i] = (*model)->node(kNodeNames[i]);
        // A missing node keeps a negative index, which pose() skips, so a model with fewer wheels
        // still works.
        if (node_[i] < 0) continue;
        const Model::Node& n = (*model)->nodes[static_cast<std::size_t>(node_[i])];
        restPosition_[i] = n.translation;
        restRotation_[i] = n.rotation;
        ++nodesFound;
    }
    lastPosition_ = object().position();
}

void WheelNodes::pose(int wheel, float spinDegrees, float steerDegrees, float lift) {
    if (node_[wheel] < 0) return;
    // Read from right to left: roll about the node's own axle, then the rest orientation, then
    // steering about the upright axis. With steering outermost the axle swings with the wheel;
    // swapping the two would make a steered wheel wobble as it rolls.
    const Quat q =
        Quat::angleAxis(steerDegrees, Vec3::up()) * restRotation_[wheel] * Quat::angleAxis(spinDegrees, Vec3::right());
    renderer_->setNodePose(static_cast<std::size_t>(node_[wheel]), restPosition_[wheel] + Vec3{0, lift, 0}, q);
}

void WheelNodes::onUpdate() {
    if (nodesFound == 0 || !renderer_) return;
    if (VehicleController* v = vehicle_.get()) {
        VehicleController::WheelState s;
        for (int i = 0; i < kWheels; ++i) {
            if (!v->wheelState(static_cast<std::size_t>(i), s)) continue;
            spins_[i] = wrapDegrees(s.spin * kRadToDeg);
            // A wheel pressed up into the arch stands higher than at rest, one hanging free lower.
            pose(i, spins_[i], s.steer * kRadToDeg, v->suspensionRestLength - s.suspension);
        }
        spin = spins_[0];
        // Wheel 0 is read again because the loop has left a later wheel's values in s.
        if (v->wheelState(0, s)) steerAngle = s.steer * kRadToDeg;
        return;
    }
    if (follower_) followPath();
}

void WheelNodes::followPath() {
    const Vec3 position = object().position();
    const Vec3 forward = object().forward();
    // Only movement along the facing direction counts: reversing gives a negative distance and
    // rolls the wheels back, a sideways shift adds nothing.
    const float travelled = (position - lastPosition_).dot(forward);
    lastPosition_ = position;
    if (!started_) {
        started_ = true;  // the first frame only learns where the car stands
    } else if (wheelRadius > 0) {
        spin = wrapDegrees(spin + travelled / wheelRadius * kRadToDeg);
    }

    // Into the next turn: the angle from the way the car faces to the path's next leg, taken in
    // over the last turnDistance metres before the waypoint where it turns.
    float target = 0;
    const PathFollower& f = *follower_;
    if (const PathContainer* path = f.path.get(); path && f.following && !f.finished && !f.paused) {
        const int n = path->count();
        const int at = f.targetWaypoint;
        // After the last waypoint a looping path continues at 0; otherwise -1 leaves the target at
        // 0 and the wheels straighten.
        const int next = at + 1 < n ? at + 1 : (f.loop ? 0 : -1);
        if (at >= 0 && at < n && next >= 0 && next != at) {
            const Vec3 leg = path->point(next) - path->point(at);
            const Vec3 toTurn = path->point(at) - position;
            // Signed angle on the ground plane, positive to the right: facing +z with the next leg
            // along +x gives atan2(1, 0), 90 degrees.
            const float turn =
                Maths::atan2(forward.z * leg.x - forward.x * leg.z, forward.x * leg.x + forward.z * leg.z);
            const float distance = Maths::hypot(toTurn.x, toTurn.z);
            // With turnDistance 6, a waypoint 3 m away weighs 0.5, so a 40 degree turn asks for 20
            // degrees.
            const float weight = turnDistance > 0 ? std::clamp(1 - distance / turnDistance, 0.0f, 1.0f) : 0;
            target = std::clamp(turn * kRadToDeg * weight, -maxSteerAngle, maxSteerAngle);
        }
    }
    // Closes a share of the gap each frame, 12% at 0.02 s. The cap at 1 stops a long frame from
    // overshooting the target.
    steerAngle += (target - steerAngle) * std::min(1.0f, Time::deltaTime() * kSteerRate);
    for (int i = 0; i < kWheels; ++i) pose(i, spin, i < 2 ? steerAngle : 0, 0);
}

REGISTER_CLASS(WheelNodes, Behaviour) {
    c.field("wheelRadius", &WheelNodes::wheelRadius);
    c.field("maxSteerAngle", &WheelNodes::maxSteerAngle);
    c.field("turnDistance", &WheelNodes::turnDistance);
    c.field("spin", &WheelNodes::spin);
    c.field("steerAngle", &WheelNodes::steerAngle);
    c.field("nodesFound", &WheelNodes::nodesFound);
}
