#pragma once
// The camera that follows the player car: it passes the on-screen driving controls (or the device's
// tilt) to the car, chases, views from the car's fixed points or orbits it, and draws the dashboard.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class Camera;
class Image;
class Rigidbody;
class Text;
class VehicleController;

class VehicleCamera : public Behaviour {
public:
    enum class vehicleConrtrol { TiltControl = 0, ButtonsControl = 1 };

    // The dashboard widgets, all set in the scene.
    struct CarUIClass {
        Ref<Image> tachometerNeedle;
        Ref<Image> barShiftGUI;
        Ref<Text> speedText;
        Ref<Text> GearText;
    };

    vehicleConrtrol v_Control = vehicleConrtrol::TiltControl;  // written by SetButtonsPosition
    Ref<SceneObject> backBtn;                                  // its local x follows the control scheme
    Ref<SceneObject> leftBtn;
    Ref<SceneObject> rightBtn;
    Ref<SceneObject> target;                         // the player car
    float smooth = 0.3f;                             // seconds: smoothing time of the chase rotation
    float distance = 5;                              // metres from the pivot
    float height = 1;                                // metres: the pivot above the car's origin
    float Angle = 20;                                // degrees of extra downward pitch over the car's own
    std::vector<Ref<SceneObject>> cameraSwitchView;  // the car's fixed view points
    int lineOfSightMask = 0;                         // layer bits that block the view of the car
    CarUIClass CarUI;
    float yVelocity = 0;  // degrees per second: yaw smoothing state
    float xVelocity = 0;  // degrees per second: pitch smoothing state
    int Switch = 0;       // 0 = chase, k >= 1 = view point k - 1
    int gearst = 0;
    float thisAngle = -150;  // degrees: the tachometer needle
    float restTime = 0;      // seconds of reset cooldown left; 0 lets a reset through
    Ref<Rigidbody> carBody;
    Ref<VehicleController> carScript;
    int PLValue = 0;             // police lights: 0 off, 1 on
    bool isAnimate = false;      // while set the camera is left alone
    bool isEndingPoint = false;  // while set the camera orbits the car
    Ref<Camera> myCam;           // the camera whose field of view eases during the orbit
    // The chase's way back out: pulled in at once when something hides the car, the camera eases
    // back to `distance` over about this many seconds once the line to its place is clear.
    float returnTime = 0.4f;
    float sightDistance = -1;  // metres from the pivot in the last chase frame; < 0 before the first
    float sightGap = 0;        // metres the camera was short of its clear distance then
    float sightVelocity = 0;   // metres per second: smoothing state of that gap

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    void CarAccelForward(float amount);
    void CarAccelBack(float amount);
    void CarSteer(float amount);
    void CarSteerGyro();
    void CarHandBrake(bool HBrakeing);
    void CarShift(bool Shifting);

    void SetButtonsPosition();
    void CameraSwitch();
    void RestCar();
    void PoliceLightSwitch();
    void ShowCarUI();
    // The camera's distance from `target` along the unit `direction`: `distance`, or less when
    // something on `lineOfSightMask` stands in the way.
    float AdjustLineOfSight(Vec3 target, Vec3 direction);

private:
    void orbitStep();
    void fixedViewStep();
    void chaseStep();
    void showGear(float speed);
};
