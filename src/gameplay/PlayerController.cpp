/*
 * Routes the car's physics callbacks to the level, HUD, sound and camera objects. Trigger entries
 * are sorted by the tag of the touched object; pick-up and destination act on LevelManager's
 * `currlevel`, read anew at each event. Obstacle hits go to the health component, and its result
 * can lead to GameOver, which is also registered as a handler. Pick-up, ride offers and GameOver
 * share DisablePlayerControls, and nothing in this class gives control back. The references looked
 * up in onStart may be empty, so they are tested before use.
 */
#include "gameplay/PlayerController.h"

#include <string_view>

#include "audio/SoundController.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "rewards/AdsManager.h"
#include "state/ObjectNames.h"
#include "state/Tags.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"
#include "vehicle/VehicleCamera.h"

namespace {
// Pedestrian figures animate only while they are inside the car's trigger. The names are matched
// case-sensitively, as the figures are named.
Ref<Animator> pedestrianAnimator(SceneObject& o) {
    // Looks for the words anywhere in the object's name, so a suffix on a figure's name does no
    // harm. Callers test the result, which is empty for other objects.
    const std::string_view name = o.name;
    if (name.find(ObjectNames::kMale) == std::string_view::npos &&
        name.find(ObjectNames::kFemale) == std::string_view::npos)
        return {};
    return o.getComponent<Animator>();
}

}  // namespace

void PlayerController::onStart() {
    ui_manager = Object::findSingle<UIManager>();
    levelManager = Object::findSingle<LevelManager>();
    vehicleCamera = Object::findSingle<VehicleCamera>();
    soundController = Object::findSingle<SoundController>();
    // The level bootstrap has placed the car by now, so this is the mission mode's start pose.
    if (initialPosition) {
        initialPosition->setPosition(object().position());
        initialPosition->setRotation(object().rotation());
    }
}

void PlayerController::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    // Runs before the tag is looked at, so a figure needs no particular tag.
    if (auto animator = pedestrianAnimator(o)) animator->setEnabled(true);

    // This refers into the touched object, so it must not be read after a branch has destroyed
    // that object.
    const std::string& tag = o.tag;
    if (tag == Tags::kTargetTask) {
        reachPickUp(o);
    } else if (tag == Tags::kFreeModeTask) {
        DisablePlayerControls();
        if (FreeModeLevelSelection::instance)
            FreeModeLevelSelection::instance->DisplayFreeModeSelection(o.getComponent<levelLimoSimulator_FreeMode>(),
                                                                       false);
        else
            Log::error("PlayerController: a ride offer point was reached but the scene has no ride offer panel");
    } else if (tag == Tags::kFinalDestination) {
        reachDestination();
    } else if (tag == Tags::kFuel) {
        // Career scenes have no tank and no refuel offer; a station there is simply passed by.
        if (RefillPopUp::instance) RefillPopUp::instance->FuelFinish(Ref<SceneObject>(&o));
    } else if (tag == Tags::kGreenPointer) {
        UIManager::RingCrossingCounter += 1;
        Object::destroy(o);
        if (soundController) soundController->GreenRingSoundPlay();
    } else if (tag == Tags::kStar) {
        collectStar(o);
    }
}

void PlayerController::reachPickUp(SceneObject& trigger) {
    // Checked before the controls are taken, so a scene with no current level leaves the car
    // drivable.
    Ref<levelLimoSimulator> level = levelManager ? levelManager->currlevel : Ref<levelLimoSimulator>();
    if (!level) {
        Log::errorf("PlayerController: pick-up '{}' reached with no level being played", trigger.name);
        return;
    }
    DisablePlayerControls();
    if (level->startPointCarPosition) {
        // Only x and z come from the parking point; the car keeps its own height. A car at y 0.6
        // sent to (10, 0, 5) ends at (10, 0.6, 5).
        const Vec3 park = level->startPointCarPosition->position();
        object().setPosition({park.x, object().position().y, park.z});
    }
    level->StartPointReached();
    trigger.setActive(false);
    // Expected layout: the level object holds both the trigger's parent and the destination, hence
    // the climb of two levels.
    SceneObject* levelObject = trigger.parent() ? trigger.parent()->parent() : nullptr;
    if (SceneObject* dest = levelObject ? levelObject->findChild(ObjectNames::kFinalDestination) : nullptr)
        dest->setActive(true);
    else
        Log::errorf("PlayerController: pick-up '{}' has no \"{}\" beside its parent", trigger.name,
                    ObjectNames::kFinalDestination);
    if (vehicleCamera) vehicleCamera->isEndingPoint = true;
}

void PlayerController::reachDestination() {
    Ref<levelLimoSimulator> level = levelManager ? levelManager->currlevel : Ref<levelLimoSimulator>();
    if (!level) {
        Log::error("PlayerController: destination reached with no level being played");
        return;
    }
    // Made kinematic before the move, so forces no longer drive the body when it is placed. Unlike
    // at the pick-up, the height is taken from the end point too.
    if (auto body = object().getComponent<Rigidbody>()) body->setKinematic(true);
    if (vehicleCamera) vehicleCamera->isEndingPoint = true;
    if (level->EndPointCarPosition) object().setPosition(level->EndPointCarPosition->position());
    level->DestinationReached();
}

void PlayerController::collectStar(SceneObject& star) {
    // The effect takes the star's position, so it has to be made before the star is destroyed.
    if (starParticlesEffect)
        Object::instantiate(*starParticlesEffect, star.position(), starParticlesEffect->rotation());
    // The tagged collider is a part of the star; the whole star goes.
    Object::destroy(star.parent() ? *star.parent() : star);
    Log::debug("star collide");
    if (soundController) soundController->StarsSoundPlay();
    UIController::LevelStar += 1;
    UIManager::isStarCollect = true;
}

void PlayerController::onTriggerExit(Collider& other) {
    if (auto animator = pedestrianAnimator(other.object())) animator->setEnabled(false);
}

void PlayerController::onCollisionEnter(const Collision& collision) {
    // Tested first, so a hit costs no health while the flag is on.
    if (UIManager::isInvinsible) return;
    if (!collision.collider || collision.object().tag != Tags::kHurdles) return;
    auto health = object().getComponent<HealthManager>();
    if (!health) {
        Log::error("PlayerController: the car has no HealthManager, an obstacle hit is not counted");
        return;
    }
    // SetHeath both counts the hit and returns the figure tested here; exactly 0 already ends the
    // run.
    if (health->SetHeath(collision) <= 0) GameOver(false);
}

void PlayerController::DisablePlayerControls() {
    // Looked up again if empty, since this is also a handler and may be called before onStart has
    // filled it.
    if (!ui_manager) ui_manager = Object::findSingle<UIManager>();
    if (ui_manager) ui_manager->TaskTimerShow();
    if (SceneObject* collision = object().findChild(ObjectNames::kCollision)) collision->setActive(false);
    if (!vehicleCamera) vehicleCamera = Object::findSingle<VehicleCamera>();
    if (vehicleCamera) {
        // Inputs are zeroed through the camera component, then the speed, then the body is frozen,
        // and activeControl goes off last. Code that returns the car to the player has to undo the
        // kinematic state, activeControl and the hidden collision child.
        vehicleCamera->CarAccelForward(0);
        vehicleCamera->CarAccelBack(0);
        vehicleCamera->CarSteer(0);
    }
    auto controller = object().getComponent<VehicleController>();
    if (controller) controller->setSpeed(0);
    if (auto body = object().getComponent<Rigidbody>()) body->setKinematic(true);
    if (controller) controller->activeControl = false;
}

void PlayerController::GameOver(bool isTime) {
    ui_manager = Object::findSingle<UIManager>();
    // Without a UIManager only the HUD steps are skipped; the rest of the ending still runs.
    if (ui_manager) ui_manager->VideoPopUpDelay();
    if (RefillTank_Manager::instance) RefillTank_Manager::instance->StopConsumingFuel();
    DisablePlayerControls();
    // Has to follow DisablePlayerControls, which looks up `vehicleCamera` if it was empty.
    if (vehicleCamera) vehicleCamera->isEndingPoint = true;
    if (ui_manager) {
        setActiveIfSet(isTime ? ui_manager->TimeImg : ui_manager->crashedImg, true);
    }
    if (TimeManage::instance) TimeManage::instance->PauseTime();
    if (ui_manager) setActiveIfSet(ui_manager->vehiclesBtn, false);
    if (soundController) {
        soundController->CarCrashSoundPlay();
        soundController->CrashSound();
    }
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    Log::debugf("game over: {}", isTime ? "time is up" : "crashed");
}

void PlayerController::DelayResetCam() {
    if (vehicleCamera) vehicleCamera->isEndingPoint = false;
}

REGISTER_CLASS(PlayerController, Behaviour) {
    c.field("ui_manager", &PlayerController::ui_manager);
    c.field("soundController", &PlayerController::soundController);
    c.field("levelManager", &PlayerController::levelManager);
    c.field("starParticlesEffect", &PlayerController::starParticlesEffect);
    c.field("vehicleCamera", &PlayerController::vehicleCamera);
    c.field("initialPosition", &PlayerController::initialPosition);
    c.handler("GameOver", &PlayerController::GameOver);
    c.handler("DisablePlayerControls", &PlayerController::DisablePlayerControls);
    c.handler("DelayResetCam", &PlayerController::DelayResetCam);
}
