/*
 * Simulates a car on Bullet's raycast vehicle, from pedal and steering inputs to wheel forces.
 * Each fixed step makes sure the vehicle matches the current body and world, copies the tuning in,
 * lets the automatic or manual box turn the pedals into throttle and brake, works out the engine
 * speed, and passes the result to the wheels through drive. updateVehicle then casts the wheel
 * rays and applies the forces, after which readSlip reads the contacts. Gear 0 is reverse, 1 and
 * up go forward, and wheels 0 and 1 are the front pair that steers while the rest drive.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kPi = 3.14159265358979323846f;
// One turn is 2 pi radians, so 10 rad/s is about 95.5 rev/min.
constexpr float kRadPerSecToRpm = 60.0f / (2 * kPi);
// Below this forward speed (m/s) a pedal pressed against the motion drives instead of braking.
constexpr float kCreep = 0.5f;
// Below this ground speed (m/s) a wheel's sideways drift counts against this speed instead, so a
// car creeping at rest does not read as sliding.
constexpr float kSlipFloorSpeed = 3;
// Engine speed a slipping clutch holds while pulling away (rev/min).
constexpr float kLaunchRpm = 2200;

// (MathUtil.h cannot be used beside Bullet: its lerp clashes with the one <math.h> brings in.)
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Wheel rays meet anything solid except the car itself; triggers never hold a car up.
class VehicleController::WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, const Rigidbody& chassis) : world_(world) { filter_.ignore = &chassis; }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 a = fromBullet(from);
        const Vec3 ray = fromBullet(to) - a;
        const float length = ray.length();
        RaycastHit hit;
        // Bullet casts the wheels in order, once each a step; what each stands on is kept here
        // (Bullet itself keeps only a stand-in body).
        const std::size_t wheel = next_++;
        // Cleared before the cast, so a miss leaves no ground from the step before. The bound
        // check covers casts beyond the count given to startStep.
        if (wheel < grounds.size()) grounds[wheel] = nullptr;
        if (length <= 0 || !world_.raycast(a, ray, length, filter_, hit)) return nullptr;
        if (wheel < grounds.size()) grounds[wheel] = hit.collider;
        result.m_hitPointInWorld = toBullet(hit.point);
        result.m_hitNormalInWorld = toBullet(hit.normal);
        // Bullet wants the hit as a share of the ray: 0.4 m along a 0.8 m ray gives 0.5.
        result.m_distFraction = hit.distance / length;
        return hit.collider;
    }

    // Must run before each updateVehicle: the rays are matched to wheels by counting, and without
    // the reset the counter would run past the end and grounds would go stale.
    void startStep(std::size_t wheels) {
        grounds.resize(wheels, nullptr);
        next_ = 0;
    }
    std::vector<const Collider*> grounds;

private:
    std::size_t next_ = 0;
    PhysicsWorld& world_;
    PhysicsWorld::RayFilter filter_;
};

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() { teardown(); }

void VehicleController::teardown() {
    // The vehicle holds a plain pointer to the raycaster, so it goes first.
    vehicle_.reset();
    raycaster_.reset();
    world_ = nullptr;
    wheelCount_ = 0;
}

// Builds the Bullet vehicle when there is none or when the body, the world or the number of wheels
// has changed. The order of the tests matters: body_ is checked before its handle is read, and
// world_ is compared with the current world before it is used. False means no vehicle this step;
// the next step tries again.
bool VehicleController::ensureVehicle() {
    // The Bullet body belongs to the world's table: a body or world made anew is a new Bullet body.
    if (vehicle_ && (!body_ || PhysicsWorld::current() != world_ || wheelCount_ != wheelPositions.size() ||
                     world_->bulletBody(body_->handle()) != vehicle_->getRigidBody()))
        teardown();
    if (vehicle_) return true;
    Ref<Rigidbody> rb = object().getComponent<Rigidbody>();
    if (!rb) {
        if (!warned_) Log::errorf("VehicleController on '{}' needs a Rigidbody on the same object", object().name);
        // Logged once per controller, as the check is repeated at each fixed step.
        warned_ = true;
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::ensure();
    if (!world || wheelPositions.empty()) return false;
    btRigidBody* chassis = rb->bullet();
    if (!chassis) return false;
    body_ = rb;
    world_ = world;
    rb->setMass(mass);
    rb->setCentreOfMass(centreOfMass);
    raycaster_ = std::make_unique<WheelRaycaster>(*world, *rb);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // The connection point is a placeholder that applyTuning fills in below, before the first
    // step. Wheels hang along -y and turn about -x, and the first two are marked as front wheels.
    for (std::size_t i = 0; i < wheelPositions.size(); ++i)
        vehicle_->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), suspensionRestLength,
                           wheelRadius, tuning, i < 2);
    wheelCount_ = wheelPositions.size();
    applyTuning();
    return true;
}

// Runs at each fixed step, so a changed field takes effect without rebuilding the vehicle. Needs
// body_ and vehicle_ to be set.
void VehicleController::applyTuning() {
    body_->setMass(mass);
    body_->setCentreOfMass(centreOfMass);
    for (std::size_t i = 0; i < wheelCount_; ++i) {
        // With a wheel at y 0.3, the centre of mass at 0.2 and a rest length of 0.3, the
        // connection point is at y 0.4; hanging 0.3 below it, the wheel sits at 0.1, which is its
        // place relative to the centre of mass.
        btWheelInfo& w = vehicle_->getWheelInfo(static_cast<int>(i));
        // Bullet hangs a wheel below its connection point, measured from the centre of mass.
        w.m_chassisConnectionPointCS = toBullet(wheelPositions[i] - centreOfMass + Vec3{0, suspensionRestLength, 0});
        w.m_suspensionRestLength1 = suspensionRestLength;
        // Bullet takes the travel in centimetres: 0.2 m becomes 20.
        w.m_maxSuspensionTravelCm = suspensionTravel * 100;
        w.m_wheelsRadius = wheelRadius;
        w.m_suspensionStiffness = suspensionStiffness;
        w.m_wheelsDampingCompression = suspensionCompression;
        w.m_wheelsDampingRelaxation = suspensionRelaxation;
        w.m_frictionSlip = tyreGrip;
        w.m_rollInfluence = rollInfluence;
        w.m_maxSuspensionForce = mass * 40;  // never the limit in normal driving
        w.m_bIsFrontWheel = i < 2;
    }
}

float VehicleController::speed() const {
    Rigidbody* rb = body_.get();
    // Before the first successful ensureVehicle body_ is empty, so the body is looked up on the
    // object.
    if (!rb) rb = object().getComponent<Rigidbody>().get();
    // Metres per second to km/h: 10 m/s reads 36. It is the length of the whole velocity, so it is
    // not negative in reverse and includes falling.
    return rb ? rb->velocity().length() * 3.6f : 0.0f;
}

// Metres per second along the car's nose, negative when rolling backwards; the gearboxes rely on
// that sign.
float VehicleController::forwardSpeed() const {
    Rigidbody* rb = body_.get();
    if (!rb) rb = object().getComponent<Rigidbody>().get();
    return rb ? rb->velocity().dot(object().forward()) : 0.0f;
}

void VehicleController::setSpeed(float kmh) {
    Rigidbody* rb = body_.get();
    if (!rb) rb = attached() ? object().getComponent<Rigidbody>().get() : nullptr;
    if (!rb) return;
    // Zero or less is a full stop, spin included.
    if (kmh <= 0) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
        return;
    }
    Vec3 v = rb->velocity();
    // Keeps the direction of travel, so a reversing car goes on reversing at the new speed. Below
    // 0.01 m/s (1e-4 squared) there is no clear direction, and the car's nose is used.
    Vec3 dir = v.lengthSquared() > 1e-4f ? v.normalized() : object().forward();
    rb->setVelocity(dir * (kmh / 3.6f));
}

float VehicleController::ratioOf(int gear) const {
    if (gearRatios.empty()) return 1;
    // An out-of-range gear takes the nearest ratio. Reverse is entry 0, and drive turns its force
    // round.
    return gearRatios[static_cast<std::size_t>(std::clamp(gear, 0, static_cast<int>(gearRatios.size()) - 1))];
}

float VehicleController::torqueAt(float rpm) const {
    if (rpm >= maxRpm) return 0;  // the limiter
    // A broad hump, highest at the peak, about three quarters at idle and at the limiter.
    float span = std::max(1.0f, maxRpm - idleRpm);
    // With idleRpm 1000, maxRpm 7000 and peakTorqueRpm 4000, the span is 6000; at 1000 rev/min x
    // is -0.5 and the torque is 0.75 of maxTorque. The result does not fall below 0.3 of maxTorque
    // short of the limiter.
    float x = (rpm - peakTorqueRpm) / span;
    return maxTorque * std::max(0.3f, 1.0f - x * x);
}

// A real change cuts the drive to nothing, and onFixedUpdate builds it up again over shiftTime.
// Asking for the gear already in leaves the power alone, so it may be called at each step.
void VehicleController::shiftTo(int gear) {
    if (gear == currentGear) return;
    currentGear = gear;
    shiftPower = 0;
}

// Chooses gear, throttle and brake from the two pedals and the signed speed vf. A pedal pressed
// against the motion brakes until the car is down to a creep, then selects its direction and
// drives. With both pressed, forward wins.
void VehicleController::automaticBox(float forward, float back, float vf, float& throttle, float& brake) {
    neutral = false;
    const int top = static_cast<int>(gearRatios.size()) - 1;
    if (forward > 0) {
        if (vf < -kCreep) {
            brake = std::max(brake, forward);
        } else {
            if (currentGear < 1) shiftTo(1);
            throttle = forward;
        }
    }
    if (back > 0 && forward <= 0) {
        if (vf > kCreep) {
            brake = std::max(brake, back);
        } else {
            shiftTo(0);
            throttle = back;
        }
    }
    // Waits until the last shift has full power again, so one speed change cannot run through
    // several gears in consecutive steps.
    if (currentGear >= 1 && shiftPower >= 100) {
        // Uses road speed rather than engineRpm, which the clutch holds up at low speed. At 20 m/s
        // on 0.4 m wheels that is 50 rad/s or about 477 rev/min; a ratio of 2 and a final drive of
        // 4 make it about 3820.
        float wheelRpm = std::fabs(vf) / wheelRadius * kRadPerSecToRpm * ratioOf(currentGear) * finalDrive;
        // Shifting down also needs the speed in the lower gear to stay under 90% of upshiftRpm, or
        // the box would jump straight back up. At 2500 rev/min, going from ratio 1.5 to 2.0 gives
        // about 3333, which is under 5400 for an upshiftRpm of 6000.
        if (wheelRpm > upshiftRpm && currentGear < top)
            shiftTo(currentGear + 1);
        else if (currentGear > 1 && wheelRpm * ratioOf(currentGear - 1) / ratioOf(currentGear) < upshiftRpm * 0.9f &&
                 wheelRpm < downshiftRpm)
            shiftTo(currentGear - 1);
    }
}

void VehicleController::manualBox(float forward, float back, bool shift, float& throttle, float& brake) {
    const int top = static_cast<int>(gearRatios.size()) - 1;
    // Acts on the step where the request first appears; holding it does not shift again. The back
    // pedal past half chooses down, anything else up.
    if (shift && !shiftHeld_) {
        // The order runs R, N, 1, 2 ... top.
        if (back > 0.5f) {
            if (neutral) {
                neutral = false;
                shiftTo(0);
            } else if (currentGear == 1) {
                // Neutral is a flag laid over gear 1, so currentGear stays at 1 while it is set.
                neutral = true;
                shiftPower = 0;
            } else if (currentGear > 1) {
                shiftTo(currentGear - 1);
            }
        } else {
            if (neutral) {
                neutral = false;
                shiftTo(1);
                // currentGear is normally 1 already in neutral, so shiftTo returns early and the
                // power has to be cut here.
                shiftPower = 0;
            } else if (currentGear == 0) {
                neutral = true;
                currentGear = 1;
                shiftPower = 0;
            } else if (currentGear < top) {
                shiftTo(currentGear + 1);
            }
        }
    }
    throttle = forward;
    // Here the back pedal brakes in whichever direction the car rolls; reversing takes the reverse
    // gear and the forward pedal.
    brake = std::max(brake, back);
}

void VehicleController::onFixedUpdate() {
    if (!ensureVehicle()) return;
    applyTuning();
    Rigidbody& rb = *body_;
    const float dt = Time::fixedDeltaTime();
    // Power climbs in percent: with a shiftTime of 0.5 s and a step of 0.02 s it gains 4 a step
    // and is full after 25. The floor of 0.01 keeps the division from blowing up at a shiftTime of
    // zero.
    if (shiftPower < 100) shiftPower = std::min(100.0f, shiftPower + 100 * dt / std::max(0.01f, shiftTime));
    if (rb.isKinematic()) {
        // Clears the engine force, brake and steering left on the wheels by an earlier step, and
        // engineLoad with them.
        drive(0, 0, 0, false);
        engineRpm = idleRpm;
        appliedThrottle = 0;
        tyreSlip = 0;
        wheelsOnGround = 0;
        shiftHeld_ = false;
        return;
    }
    const bool control = activeControl;
    const float forward = control ? unit(accelForward) : 0;
    const float back = control ? unit(accelBack) : 0;
    const float steerInput = control ? std::clamp(steer, -1.0f, 1.0f) : 0;
    const bool hand = control && handBrake;
    const bool shift = control && shiftRequest;
    const float vf = forwardSpeed();

    float throttle = 0;
    // Without control the car is held on full brake.
    float brake = control ? 0.0f : 1.0f;
    if (automaticGear)
        automaticBox(forward, back, vf, throttle, brake);
    else
        manualBox(forward, back, shift, throttle, brake);
    // Stored after the box has compared it with the previous step. It is kept up in automatic too,
    // so switching to manual with the request held does not shift.
    shiftHeld_ = shift;
    appliedThrottle = throttle;

    // The engine turns with the driven wheels; a slipping clutch holds it up while pulling away.
    const float wheelRpm = std::fabs(vf) / wheelRadius * kRadPerSecToRpm * ratioOf(currentGear) * finalDrive;
    // In neutral the throttle alone sets the speed: half throttle between 1000 and 7000 gives
    // 4000. In gear the highest of idle, wheel speed and clutch speed counts, so full throttle at
    // a standstill gives 2200 when idleRpm is lower.
    if (neutral)
        engineRpm = idleRpm + throttle * (maxRpm - idleRpm);
    else
        engineRpm = std::max({idleRpm, wheelRpm, idleRpm + throttle * (kLaunchRpm - idleRpm)});
    engineRpm = std::min(engineRpm, maxRpm);
    // Must follow the engine speed, which drive uses to look up the torque.
    drive(throttle, brake, steerInput, hand);

    // Air and tyres slow a rolling car.
    Vec3 v = rb.velocity();
    float s = v.length();
    // Dividing by s makes v a pure direction, hence the guard against a speed near zero. Rolling
    // resistance fades out below 1 m/s so that it does not push a stopping car backwards. With
    // airDrag 0.4, rollingResistance 200 and 10 m/s the force is 40 + 200 = 240.
    if (s > 0.01f) rb.addForce(v * (-(airDrag * s * s + rollingResistance * std::min(1.0f, s)) / s));

    // The wheels push before the step rather than after it (as a Bullet action would), so the
    // velocity read between steps is the car's own: a car at rest reads 0, not gravity's share.
    world_->sync();
    raycaster_->startStep(wheelCount_);
    vehicle_->updateVehicle(dt);
    // The contacts and wheel transforms it reads are those updateVehicle has just worked out.
    readSlip(hand);
}

void VehicleController::readSlip(bool handBrakeOn) {
    // A wheel slides by the share of its ground speed that goes along its axle (the sine of its
    // slip angle); a rear wheel the hand brake holds slides outright once the car rolls.
    float slip = 0;
    int grounded = 0;
    const btRigidBody* chassis = vehicle_->getRigidBody();
    for (std::size_t i = 0; i < wheelCount_; ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(static_cast<int>(i));
        if (!w.m_raycastInfo.m_isInContact) continue;
        ++grounded;
        // getVelocityInLocalPoint takes an offset from the centre of mass in world axes and adds
        // the share of the car's spin at that point.
        const btVector3 at = w.m_raycastInfo.m_contactPointWS - chassis->getCenterOfMassPosition();
        const btVector3 v = chassis->getVelocityInLocalPoint(at);
        // Taken from the wheel's world transform, so steering is already in it.
        const btVector3 axle = w.m_worldTransform.getBasis().getColumn(0);
        const float along = static_cast<float>(v.length());
        // At 10 m/s with 5 along the axle the slip is 0.5; at 1 m/s with 0.6 along it, the floor
        // of 3 makes it 0.2 instead of 0.6.
        float s = std::fabs(static_cast<float>(v.dot(axle))) / std::max(along, kSlipFloorSpeed);
        if (handBrakeOn && i >= 2 && along > 1) s = 1;
        // The worst wheel sets the car's slip; it is not an average.
        slip = std::max(slip, std::clamp(s, 0.0f, 1.0f));
    }
    tyreSlip = slip;
    wheelsOnGround = grounded;
}

// Writes out only when it returns true. The angles are in radians and the last value is the
// current suspension length.
bool VehicleController::wheelState(std::size_t i, WheelState& out) const {
    if (!vehicle_ || i >= wheelCount_) return false;
    const btWheelInfo& w = vehicle_->getWheelInfo(static_cast<int>(i));
    out = {w.m_rotation, w.m_steering, w.m_raycastInfo.m_suspensionLength};
    return true;
}

const Collider* VehicleController::wheelGround(std::size_t i) const {
    if (!vehicle_ || i >= wheelCount_) return nullptr;
    const btWheelInfo& w = vehicle_->getWheelInfo(static_cast<int>(i));
    // The size check covers a vehicle that has been built but has not had its first startStep.
    return w.m_raycastInfo.m_isInContact && i < raycaster_->grounds.size() ? raycaster_->grounds[i] : nullptr;
}

// Turns throttle and brake into a force, brake impulse and steering angle for each wheel. Bullet
// keeps these values until they are set again, so callers that want the car idle pass zeros.
// Expects vehicle_ to exist.
void VehicleController::drive(float throttle, float brake, float steerInput, bool handBrakeOn) {
    const float dt = Time::fixedDeltaTime();
    float force = 0;
    engineLoad = 0;
    // Neutral or the hand brake takes the engine off the wheels altogether.
    if (!neutral && !handBrakeOn && throttle > 0) {
        const float wheelRpm =
            std::fabs(forwardSpeed()) / wheelRadius * kRadPerSecToRpm * ratioOf(currentGear) * finalDrive;
        float torque = wheelRpm >= maxRpm ? 0 : torqueAt(engineRpm) * throttle * shiftPower / 100;
        engineLoad = maxTorque > 0 ? std::clamp(torque / maxTorque, 0.0f, 1.0f) : 0.0f;
        // Torque 200 with ratio 3, final drive 4, efficiency 0.9 and a wheel radius of 0.36 gives
        // 200 * 3 * 4 * 0.9 / 0.36 = 6000, shared among the driven wheels below.
        force = torque * ratioOf(currentGear) * finalDrive * drivetrainEfficiency / wheelRadius;
        if (currentGear == 0) force = -force;
    }
    const int wheels = static_cast<int>(wheelCount_);
    // The wheels behind the front pair; at least 1, so that the divisions below hold with two
    // wheels or fewer.
    const int driven = std::max(1, wheels - 2);
    const float steerRadians = steerInput * maxSteerAngle * kPi / 180;
    for (int i = 0; i < wheels; ++i) {
        const bool front = i < 2;
        // Bullet's brake is the most impulse a wheel may take in one step to stop rolling.
        float brakeImpulse = brake * brakeForce / static_cast<float>(wheels) * dt;
        // The stronger of the foot and hand brake counts, not their sum.
        if (handBrakeOn && !front)
            brakeImpulse = std::max(brakeImpulse, handBrakeForce / static_cast<float>(driven) * dt);
        // Bullet ignores a wheel's brake while it has an engine force, so a braked wheel must be
        // given none.
        float engine = front || brakeImpulse > 0 ? 0 : force / static_cast<float>(driven);
        vehicle_->applyEngineForce(engine, i);
        vehicle_->setBrake(brakeImpulse, i);
        vehicle_->setSteeringValue(front ? steerRadians : 0, i);
    }
}

void VehicleController::onUpdate() {
    if (!vehicle_ || wheelObjects.empty()) return;
    for (std::size_t i = 0; i < wheelObjects.size() && i < wheelCount_; ++i) {
        SceneObject* w = wheelObjects[i].get();
        if (!w) continue;
        // False asks for the chassis transform of the physics step rather than Bullet's
        // interpolated one.
        vehicle_->updateWheelTransform(static_cast<int>(i), false);
        const btTransform& t = vehicle_->getWheelTransformWS(static_cast<int>(i));
        w->setPositionAndRotation(fromBullet(t.getOrigin()), fromBullet(t.getRotation()));
    }
}

// Leaves the wheels braked and without engine force, but keeps the Bullet vehicle.
void VehicleController::onDisable() {
    if (vehicle_) drive(0, 1, 0, false);
}

// The destructor calls teardown again, which does nothing once the pointers are empty.
void VehicleController::onComponentDestroyed() { teardown(); }

REGISTER_CLASS(VehicleController, Behaviour) {
    c.field("accelForward", &VehicleController::accelForward);
    c.field("accelBack", &VehicleController::accelBack);
    c.field("steer", &VehicleController::steer);
    c.field("handBrake", &VehicleController::handBrake);
    c.field("shiftRequest", &VehicleController::shiftRequest);
    c.field("activeControl", &VehicleController::activeControl);
    c.field("automaticGear", &VehicleController::automaticGear);
    c.field("viewPoints", &VehicleController::viewPoints);
    c.field("wheelObjects", &VehicleController::wheelObjects);
    c.field("mass", &VehicleController::mass);
    c.field("centreOfMass", &VehicleController::centreOfMass);
    c.field("wheelPositions", &VehicleController::wheelPositions);
    c.field("wheelRadius", &VehicleController::wheelRadius);
    c.field("suspensionRestLength", &VehicleController::suspensionRestLength);
    c.field("suspensionTravel", &VehicleController::suspensionTravel);
    c.field("suspensionStiffness", &VehicleController::suspensionStiffness);
    c.field("suspensionCompression", &VehicleController::suspensionCompression);
    c.field("suspensionRelaxation", &VehicleController::suspensionRelaxation);
    c.field("tyreGrip", &VehicleController::tyreGrip);
    c.field("rollInfluence", &VehicleController::rollInfluence);
    c.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    c.field("maxTorque", &VehicleController::maxTorque);
    c.field("peakTorqueRpm", &VehicleController::peakTorqueRpm);
    c.field("idleRpm", &VehicleController::idleRpm);
    c.field("maxRpm", &VehicleController::maxRpm);
    c.field("upshiftRpm", &VehicleController::upshiftRpm);
    c.field("downshiftRpm", &VehicleController::downshiftRpm);
    c.field("gearRatios", &VehicleController::gearRatios);
    c.field("finalDrive", &VehicleController::finalDrive);
    c.field("drivetrainEfficiency", &VehicleController::drivetrainEfficiency);
    c.field("shiftTime", &VehicleController::shiftTime);
    c.field("brakeForce", &VehicleController::brakeForce);
    c.field("handBrakeForce", &VehicleController::handBrakeForce);
    c.field("airDrag", &VehicleController::airDrag);
    c.field("rollingResistance", &VehicleController::rollingResistance);
    c.field("currentGear", &VehicleController::currentGear);
    c.field("neutral", &VehicleController::neutral);
    c.field("engineRpm", &VehicleController::engineRpm);
    c.field("shiftPower", &VehicleController::shiftPower);
    c.field("appliedThrottle", &VehicleController::appliedThrottle);
    c.field("engineLoad", &VehicleController::engineLoad);
    c.field("tyreSlip", &VehicleController::tyreSlip);
    c.field("wheelsOnGround", &VehicleController::wheelsOnGround);
    // Registered as a property because it is worked out from the body's velocity; writing it goes
    // through setSpeed.
    c.property("speed", &VehicleController::speed, &VehicleController::setSpeed);
}
