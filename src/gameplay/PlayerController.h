#pragma once
// The player car: turns what it touches into game events (pick-up, destination, ride offer points,
// fuel stations, rings and the star), pays for obstacle hits with health, ends the run when the health
// is gone or the countdown runs out, and can take the car away from the player.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LevelManager;
class SoundController;
class UIManager;
class VehicleCamera;

class PlayerController : public Behaviour {
public:
    Ref<UIManager> ui_manager;
    Ref<SoundController> soundController;  // may be empty
    Ref<LevelManager> levelManager;
    Ref<SceneObject> starParticlesEffect;  // template copied where a star is collected
    Ref<VehicleCamera> vehicleCamera;
    Ref<SceneObject> initialPosition;  // takes the car's start pose before the first frame

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    // Takes the car from the player: controls hidden, inputs zeroed, the car stopped and kinematic.
    void DisablePlayerControls();
    // Ends the run: by a time-out when `isTime`, else by a crash. Every call repeats every step.
    void GameOver(bool isTime);
    // Ends the camera's orbit around the car.
    void DelayResetCam();

private:
    void reachPickUp(SceneObject& trigger);
    void reachDestination();
    void collectStar(SceneObject& star);
};
