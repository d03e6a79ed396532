#pragma once
// Car physics on Bullet's raycast vehicle: pedals, steering, hand brake and gear shift in; speed,
// gear, engine revolutions and shift power out. A simple engine (a torque curve, revolutions from
// wheel speed and gear) drives the rear wheels through an automatic or a manual gearbox. Tuning is
// data: every field can be set in the scene. The car's Rigidbody sits on the same object.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class btRaycastVehicle;
class Collider;
class Rigidbody;
class PhysicsWorld;

class VehicleController : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    // Inputs, copied in by the driving controls.
    float accelForward = 0;     // accelerator, 0 to 1
    float accelBack = 0;        // reverse pedal, 0 to 1: brakes while rolling forward, reverses from a stop
    float steer = 0;            // -1 full left to 1 full right
    bool handBrake = false;     // locks the rear wheels and cuts the drive
    bool shiftRequest = false;  // manual gearbox: a press shifts up, or down while the reverse pedal is held
    bool activeControl = true;  // while cleared the inputs are ignored and the car brakes

    // Settings.
    bool automaticGear = true;
    std::vector<Ref<SceneObject>> viewPoints;    // the car's fixed camera view points
    std::vector<Ref<SceneObject>> wheelObjects;  // optional wheel visuals, one per wheel position

    // Tuning. The defaults make a limousine: 0-100 km/h in about 8 s, 100-0 in about 40 m.
    float mass = 2000;              // kg, given to the Rigidbody
    Vec3 centreOfMass{0, 0.5f, 0};  // metres, object space
    // Wheel centres with the suspension at rest, object space (metres): the first two steer, the
    // others are driven.
    std::vector<Vec3> wheelPositions{
        {-0.82f, 0.25f, 1.9f}, {0.82f, 0.25f, 1.9f}, {-0.82f, 0.25f, -1.9f}, {0.82f, 0.25f, -1.9f}};
    float wheelRadius = 0.36f;           // metres
    float suspensionRestLength = 0.25f;  // metres
    float suspensionTravel = 0.15f;      // metres each way from rest
    float suspensionStiffness = 22;      // per wheel, newtons per metre per kilogram of car
    float suspensionCompression = 2.6f;  // damping while compressing, per kilogram of car
    float suspensionRelaxation = 4.2f;   // damping while extending, per kilogram of car
    float tyreGrip = 1.1f;               // tyre friction against load
    float rollInfluence = 0.1f;          // share of the cornering force that rolls the body (0 to 1)
    float maxSteerAngle = 32;            // degrees
    float maxTorque = 360;               // N m at the peak of the curve
    float peakTorqueRpm = 3600;          // rev/min
    float idleRpm = 800;                 // rev/min
    float maxRpm = 6000;                 // rev/min: the limiter
    float upshiftRpm = 5200;             // automatic gearbox, rev/min
    float downshiftRpm = 2200;           // automatic gearbox, rev/min
    std::vector<float> gearRatios{3.4f, 3.5f, 2.1f, 1.45f, 1.1f, 0.85f};  // [0] reverse, then 1st, 2nd...
    float finalDrive = 3.3f;
    float drivetrainEfficiency = 0.85f;
    float shiftTime = 0.4f;         // seconds the drive is cut for a shift
    float brakeForce = 19000;       // newtons, all wheels together, full pedal
    float handBrakeForce = 9000;    // newtons, rear wheels together
    float airDrag = 0.45f;          // newtons per (m/s) squared
    float rollingResistance = 250;  // newtons

    // Outputs.
    int currentGear = 1;     // 0 = reverse, 1 and up forward
    bool neutral = false;    // manual gearbox in neutral
    float engineRpm = 800;   // rev/min
    float shiftPower = 100;  // drive available, 0 right after a shift back to 100 (full)
    float appliedThrottle = 0;  // the accelerator as the gearbox passes it to the engine, 0 to 1
    float engineLoad = 0;       // the share of its peak torque the engine delivers now, 0 to 1
    // How much the tyres slide, 0 (gripping) to 1: the most of any wheel on the ground, the share
    // of its ground speed along its axle (cornering past grip, spinning out), 1 for a rear wheel
    // the hand brake holds while the car rolls. The one measure of slip for all the car's sounds.
    float tyreSlip = 0;
    int wheelsOnGround = 0;

    // What wheel `i` stands on (null in the air or past the last wheel), as of the last step.
    const Collider* wheelGround(std::size_t i) const;
    std::size_t wheelCount() const { return wheelCount_; }
    // How wheel `i` turns as of the last step: its roll about its axle (radians, growing while the car
    // goes forward), its steering angle (radians, positive to the right) and how far its suspension
    // stands out (metres; suspensionRestLength at rest). False past the last wheel or without a car.
    struct WheelState {
        float spin = 0, steer = 0, suspension = 0;
    };
    bool wheelState(std::size_t i, WheelState& out) const;

    // km/h, whichever way the car moves. Writing it sets the car moving at that speed the way it
    // was going (0 stops it dead).
    float speed() const;
    void setSpeed(float kmh);
    // Metres per second along the car's forward axis (negative when reversing).
    float forwardSpeed() const;

    void onFixedUpdate() override;
    void onUpdate() override;
    void onDisable() override;
    void onComponentDestroyed() override;

private:
    class WheelRaycaster;

    bool ensureVehicle();
    void teardown();
    void applyTuning();
    void drive(float throttle, float brake, float steerInput, bool handBrakeOn);
    void readSlip(bool handBrakeOn);
    void automaticBox(float forward, float back, float vf, float& throttle, float& brake);
    void manualBox(float forward, float back, bool shift, float& throttle, float& brake);
    void shiftTo(int gear);
    float torqueAt(float rpm) const;
    float ratioOf(int gear) const;

    Ref<Rigidbody> body_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::size_t wheelCount_ = 0;
    bool shiftHeld_ = false;
    bool warned_ = false;
};
