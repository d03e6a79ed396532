/*
 * Stops game time and raises the matching panel at game over, level end, pause and help, and gives
 * the car back when play goes on. onCreate finds the camera and links the free mode selection,
 * then onStart finds the sound controller and resets the level's counters, which are static and so
 * outlive the manager of one scene. Four methods here set the time scale to 0, but only CloseHelp
 * sets it back to 1. The sound controller, camera and ads manager are tested before use, so a
 * scene may lack them.
 */
#include "hud/UIManager.h"

#include "audio/SoundController.h"
#include "freemode/FreeModeLevelSelection.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/ObjectNames.h"
#include "state/PrefKeys.h"
#include "vehicle/VehicleCamera.h"

void UIManager::onCreate() {
    // Static, so a value left by the previous level would still be in force here.
    isInvinsible = false;
    vehicleCamera = Object::findSingle<VehicleCamera>();
    // Returning here skips everything below, so setup that doesn't concern free mode belongs above
    // this line.
    if (!freemodeLevelSelection) return;
    if (Ref<FreeModeLevelSelection> offer = freemodeLevelSelection->getComponent<FreeModeLevelSelection>()) {
        // The link runs both ways: others reach the selection through its static instance, and the
        // selection reaches this manager through uiManager.
        FreeModeLevelSelection::instance = offer;
        offer->uiManager = Ref<UIManager>(this);
    }
}

void UIManager::onStart() {
    soundController = Object::findSingle<SoundController>();
    if (soundController) soundController->IngameMusicPlay();
    // The flag is cleared only while the stored value is 0. With any other value it keeps what the
    // previous level left in it, unlike the two resets below.
    if (Prefs::current().getInt(PrefKeys::kIsPlayerDieOnce, 0) == 0) isPlayerDieOnce = false;
    isStarCollect = false;
    RingCrossingCounter = 0;
    ControlsSettingsPopUp();
}

// Shows the popup at most once per set of stored preferences: the first call writes 1 and later
// calls return at the first line.
void UIManager::ControlsSettingsPopUp() {
    if (Prefs::current().getInt(PrefKeys::kControlsPopUpOnceShow, 0) != 0) return;
    // The panel waits hidden in the scene for the pause menu; its copy is the popup, so it comes up shown.
    if (controlSettings)
        if (Ref<SceneObject> popup = Object::instantiate(*controlSettings, &object(), false)) popup->setActive(true);
    // Written even when no template is set, so a scene without one also uses up the single
    // showing.
    Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);
}

// Undoes the hold on the car step by step, then brings the controls back. Without a
// PlayerController in the scene the car part is skipped, but the panel, the flag and the sound are
// still handled.
void UIManager::EnableCarControlls() {
    if (Ref<PlayerController> player = Object::findSingle<PlayerController>()) {
        SceneObject& car = player->object();
        // Lifted half a unit before physics takes over, so that the body starts clear of what it
        // stood on: a car at height 2 is released at 2.5.
        car.setPosition(car.position() + Vec3{0, 0.5f, 0});
        // A kinematic body ignores forces and gravity, so the car could not drive until this is
        // off.
        if (auto body = car.getComponent<Rigidbody>()) body->setKinematic(false);
        if (SceneObject* collision = car.findChild(ObjectNames::kCollision)) collision->setActive(true);
        car.setParent(nullptr, true);
        if (auto controller = car.getComponent<VehicleController>()) controller->activeControl = true;
    }
    // From here on SkipToContinueClick refuses, as the wait it would shorten is over.
    istasktimerStart = false;
    setActiveIfSet(controlsPanel, true);
    if (soundController) soundController->GreetingSound(-1);
}

void UIManager::TaskTimerShow() { setActiveIfSet(controlsPanel, false); }

void UIManager::GameOver() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    // Several crashes may report the same game over. The panel, sound and camera switch below must
    // run once, and no method of this class clears the flag again.
    if (isGameOver) return;
    isGameOver = true;
    Time::setTimeScale(0);
    setActiveIfSet(gameOver, true);
    if (soundController) soundController->GameOverSound();
    if (vehicleCamera) vehicleCamera->CameraSwitch();
    // A stored 0 lets onStart of the next level clear isPlayerDieOnce, while the static set below
    // stays true for the rest of this one.
    Prefs::current().setInt(PrefKeys::kIsPlayerDieOnce, 0);
    isPlayerDieOnce = true;
}

void UIManager::LevelComplete() {
    Time::setTimeScale(0);
    setActiveIfSet(levelComplete, true);
    if (soundController) soundController->LevelCompleteSound();
}

void UIManager::GamePause() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    // The main camera goes off together with the pause; MainCamStatus can turn it on again.
    setActiveIfSet(mainCam, false);
    Time::setTimeScale(0);
    setActiveIfSet(pause, true);
}

void UIManager::MainCamStatus(bool val) { setActiveIfSet(mainCam, val); }

void UIManager::ShowHelp() {
    Time::setTimeScale(0);
    setActiveIfSet(helpMenu, true);
}

void UIManager::CloseHelp() {
    Time::setTimeScale(1);
    setActiveIfSet(helpMenu, false);
}

// invoke finds the method by its registered name, so the string must change together with the
// handler entry below.
void UIManager::VideoPopUpDelay() { invoke("WatchVideoPopUpShow", 4.0f); }

void UIManager::WatchVideoPopUpShow() {
    setActiveIfSet(crashPopUp, true);
    setActiveIfSet(vehiclesBtn, false);
}

// Runs whichever handler val names after timeVal; the name has to be one of those registered
// below.
void UIManager::DelayPopUpShow(std::string val, float timeVal) {
    invoke(val, timeVal);
    Log::debug("GameOver");
}

// Trades 10 cash for the rest of the wait. It needs the timer flag and more than 10 in hand: 10 is
// refused, 11 is the least that passes.
void UIManager::SkipToContinueClick() {
    if (!istasktimerStart || Constants::GetTotalCash() <= 10) {
        Log::debug("popup show not enough cash");
        return;
    }
    // Zeroing the timer ends the wait; the cash is taken only on this path, after both conditions
    // have held.
    localtasktimer = 0;
    Constants::ConsumeTotalCash(10);
}

// The strings are the names by which members are looked up, so renaming a member in C++ alone
// leaves its old name in use here.
REGISTER_CLASS(UIManager, Behaviour) {
    c.staticField("isInvinsible", &UIManager::isInvinsible);
    c.staticField("isPlayerDieOnce", &UIManager::isPlayerDieOnce);
    c.staticField("isStarCollect", &UIManager::isStarCollect);
    c.staticField("RingCrossingCounter", &UIManager::RingCrossingCounter);
    c.field("gameOver", &UIManager::gameOver);
    c.field("levelComplete", &UIManager::levelComplete);
    c.field("pause", &UIManager::pause);
    c.field("controlSettings", &UIManager::controlSettings);
    c.field("controlsPanel", &UIManager::controlsPanel);
    c.field("crashedImg", &UIManager::crashedImg);
    c.field("TimeImg", &UIManager::TimeImg);
    c.field("crashPopUp", &UIManager::crashPopUp);
    c.field("vehiclesBtn", &UIManager::vehiclesBtn);
    c.field("mainCam", &UIManager::mainCam);
    c.field("storeUI", &UIManager::storeUI);
    c.field("freemodeLevelSelection", &UIManager::freemodeLevelSelection);
    c.field("freeModeSuccess", &UIManager::freeModeSuccess);
    c.field("helpMenu", &UIManager::helpMenu);
    c.field("istasktimerStart", &UIManager::istasktimerStart);
    c.field("soundController", &UIManager::soundController);
    c.field("vehicleCamera", &UIManager::vehicleCamera);
    c.field("isGameOver", &UIManager::isGameOver);
    c.field("localtasktimer", &UIManager::localtasktimer);
    c.handler("EnableCarControlls", &UIManager::EnableCarControlls);
    c.handler("TaskTimerShow", &UIManager::TaskTimerShow);
    c.handler("GameOver", &UIManager::GameOver);
    c.handler("LevelComplete", &UIManager::LevelComplete);
    c.handler("GamePause", &UIManager::GamePause);
    c.handler("MainCamStatus", &UIManager::MainCamStatus);
    c.handler("ShowHelp", &UIManager::ShowHelp);
    c.handler("CloseHelp", &UIManager::CloseHelp);
    c.handler("VideoPopUpDelay", &UIManager::VideoPopUpDelay);
    c.handler("WatchVideoPopUpShow", &UIManager::WatchVideoPopUpShow);
    c.handler("DelayPopUpShow", &UIManager::DelayPopUpShow);
    c.handler("SkipToContinueClick", &UIManager::SkipToContinueClick);
    c.handler("ControlsSettingsPopUp", &UIManager::ControlsSettingsPopUp);
}
