/*
 * Watches a car's position at each fixed step and, when it has left the allowed box, sets it down
 * on the nearest lane. Recover does not ask IsLost, so it can also be called by itself to move a
 * car at any time.
 */
#include "platform/vehicle/LostCarRecovery.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Quat.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kProbeAbove = 50;  // metres above the road that the ground probe starts from
}  // namespace

bool LostCarRecovery::IsLost() const {
    Vec3 p = object().position();
    // A position that is not a number at all is as lost as a car can be.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
    // The limits themselves are inside: a car exactly at areaMax.x is not lost.
    return p.x < areaMin.x || p.x > areaMax.x || p.y < areaMin.y || p.y > areaMax.y || p.z < areaMin.z ||
           p.z > areaMax.z;
}

bool LostCarRecovery::Recover() {
    RoadNetwork* network = roads.get();
    if (!network) return false;
    SceneObject& car = object();
    Vec3 from = car.position();
    // Without a finite x and z there is no place to search from, so the search starts at the world
    // origin.
    if (!std::isfinite(from.x) || !std::isfinite(from.z)) from = {};
    RoadNetwork::LanePoint lane;
    if (!network->nearestLane(from, car.forward(), lane)) return false;

    // Probes from 50 metres above the lane point to 50 below, ignoring the car itself; without a
    // hit the lane's own height is used.
    std::optional<float> ground = Physics::groundBelow(lane.position + Vec3{0, kProbeAbove, 0}, kProbeAbove * 2, &car);
    Vec3 to{lane.position.x, (ground ? *ground : lane.position.y) + clearance, lane.position.z};
    // Yaw is measured from +z towards +x, in degrees: a lane along +x gives 90, one along +z gives
    // 0.
    float yaw = Maths::atan2(lane.direction.x, lane.direction.z) * 57.29578f;
    Rigidbody* body = car.getComponent<Rigidbody>().get();
    car.setPositionAndRotation(to, Quat::euler(0, yaw, 0));
    if (body && !body->isKinematic()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    ++recoveries;
    Log::debugf("{} was lost at ({:.1f}, {:.1f}, {:.1f}) and is back on the road at ({:.1f}, {:.1f}, {:.1f})",
                car.name, from.x, from.y, from.z, to.x, to.y, to.z);
    return true;
}

void LostCarRecovery::onFixedUpdate() {
    if (IsLost()) Recover();
}

REGISTER_CLASS(LostCarRecovery, Behaviour) {
    c.field("roads", &LostCarRecovery::roads);
    c.field("areaMin", &LostCarRecovery::areaMin);
    c.field("areaMax", &LostCarRecovery::areaMax);
    c.field("clearance", &LostCarRecovery::clearance);
    c.field("recoveries", &LostCarRecovery::recoveries);
    c.handler("IsLost", &LostCarRecovery::IsLost);
    c.handler("Recover", &LostCarRecovery::Recover);
}
