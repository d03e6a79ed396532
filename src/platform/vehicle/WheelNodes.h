#pragma once
// Turns the wheel nodes of its object's model ("Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR") as its
// wheels turn, every frame after physics: a car with a VehicleController gives each wheel's roll,
// steering and suspension as Bullet has them; a car on a PathFollower rolls its wheels by the
// distance it went over `wheelRadius` and steers the front ones into the path's next turn. It poses
// the nodes on the object's MeshRenderer only (looks, never scene objects or game state).
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class MeshRenderer;
class PathFollower;
class VehicleController;

class WheelNodes : public Behaviour {
public:
    static constexpr int kWheels = 4;  // front left, front right, rear left, rear right

    // A path follower's wheels (a vehicle's come from its controller).
    float wheelRadius = 0.36f;  // metres
    float maxSteerAngle = 30;   // degrees
    float turnDistance = 6;     // metres before a waypoint that the front wheels start to turn in

    // State, read by the console and tests.
    float spin = 0;        // degrees, the front left wheel's roll, in [0, 360)
    float steerAngle = 0;  // degrees, positive to the right
    int nodesFound = 0;    // wheel nodes the model has

    void onStart() override;
    void onUpdate() override;

private:
    void followPath();
    void pose(int wheel, float spinDegrees, float steerDegrees, float lift);

    Ref<MeshRenderer> renderer_;
    Ref<VehicleController> vehicle_;
    Ref<PathFollower> follower_;
    std::array<int, kWheels> node_{-1, -1, -1, -1};
    std::array<Vec3, kWheels> restPosition_{};
    std::array<Quat, kWheels> restRotation_{};
    std::array<float, kWheels> spins_{};
    Vec3 lastPosition_{};
    bool started_ = false;
};
