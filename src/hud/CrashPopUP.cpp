/*
 * Decides how play goes on after a crash or time-out. RestartGame, reached through the rewarded
 * video, keeps the ride and resumes its timer; BackBtn drops the ride in a free mode and otherwise
 * passes on to the game over. Both ways back into play share clearCrashView and releaseCar, and
 * switch on the global isInvinsible flag, which makeMortal clears after kInvincibleSeconds.
 */
#include "hud/CrashPopUP.h"

#include "freemode/FreeModeLevelSelection.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TimeManage.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillTank_Manager.h"
#include "vehicle/VehicleCamera.h"

namespace {

// The car was made kinematic when it was wrecked; it must move again before it is handed back.
void releaseCar(const Ref<PlayerController>& player) {
    if (!player) return;
    if (Ref<Rigidbody> body = player->object().getComponent<Rigidbody>()) body->setKinematic(false);
}
}  // namespace

// Goes by whether a level is current, not by the game mode: an accepted free ride also sets
// currlevel and so gets the career buttons. Without a level manager the free mode buttons show.
void CrashPopUP::onEnable() {
    const bool inProgress = levelManager && levelManager->currlevel;
    setActiveIfSet(CareerModeBtns, inProgress);
    setActiveIfSet(freeModeBtns, !inProgress);
}

void CrashPopUP::RewardedVideo() {
    if (!AdsManager::Instance) {
        Log::error("CrashPopUP.RewardedVideo: no ad manager in the scene, no video requested");
        return;
    }
    Ref<CrashPopUP> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        // The reward may arrive after the scene that asked for it is gone.
        if (CrashPopUP* popup = self.get()) popup->RestartGame();
    });
}

// Also refreshes uiManager and vehicleCamera, so callers run it before they use uiManager to give
// the controls back.
void CrashPopUP::clearCrashView() {
    uiManager = Object::findSingle<UIManager>();
    vehicleCamera = Object::findSingle<VehicleCamera>();
    if (uiManager) {
        setActiveIfSet(uiManager->crashedImg, false);
        setActiveIfSet(uiManager->TimeImg, false);
    }
    if (vehicleCamera) vehicleCamera->isEndingPoint = false;
}

void CrashPopUP::RestartGame() {
    // Set before the car is released, so that it is already protected when it can move and collide
    // again.
    UIManager::isInvinsible = true;
    clearCrashView();
    // Under 10 seconds left, the timer goes to the limit minus 20: with a limit of 60 and 4 left,
    // play resumes at 40. With 25 left it resumes at 25.
    if (TimeManage::instance) TimeManage::instance->ResumeTime();
    Ref<PlayerController> player = Object::findSingle<PlayerController>();
    releaseCar(player);
    if (uiManager) uiManager->EnableCarControlls();
    if (player)
        if (Ref<HealthManager> health = player->object().getComponent<HealthManager>()) health->ResetHealth();
    invoke("makeMortal", kInvincibleSeconds);
    object().setActive(false);
}

void CrashPopUP::BackBtn() {
    // Looked up here because the career branch returns before clearCrashView would do it.
    uiManager = Object::findSingle<UIManager>();
    if (!Constants::isFreeMode(Constants::gameMode)) {
        if (uiManager) uiManager->GameOver();
        object().setActive(false);
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    UIManager::isInvinsible = true;
    clearCrashView();
    // The ride is given up, so its countdown is stopped and hidden rather than resumed as in
    // RestartGame.
    if (TimeManage::instance) TimeManage::instance->StopTime();
    releaseCar(Object::findSingle<PlayerController>());
    if (uiManager) uiManager->EnableCarControlls();
    // Roaming burns fuel again, from what was left at the crash.
    if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
    if (Ref<HealthManager> health = Object::findSingle<HealthManager>()) health->ResetHealth();
    invoke("makeMortal", kInvincibleSeconds);
    if (levelManager && levelManager->currlevel) {
        // The level is switched off through currlevel, so this has to come before the reference is
        // cleared.
        levelManager->currlevel->object().setActive(false);
        levelManager->currlevel = nullptr;
    }
    // The abandoned ride is over: calls come again from the next tick.
    if (FreeModeLevelSelection::instance) FreeModeLevelSelection::instance->currentLevel = {};
    setActiveIfSet(FreeMode, true);
    object().setActive(false);
}

// Goes to the game over in every mode, without the return to roaming that BackBtn has.
void CrashPopUP::btnHome() {
    if (Ref<UIManager> hud = Object::findSingle<UIManager>()) hud->GameOver();
}

void CrashPopUP::MsgChange(std::string val) {
    if (msg) msg->text = std::move(val);
    Log::debug("Msg Change");
}

void CrashPopUP::makeMortal() { UIManager::isInvinsible = false; }

REGISTER_CLASS(CrashPopUP, Behaviour) {
    c.field("levelManager", &CrashPopUP::levelManager);
    c.field("msg", &CrashPopUP::msg);
    c.field("FreeMode", &CrashPopUP::FreeMode);
    c.field("freeModeBtns", &CrashPopUP::freeModeBtns);
    c.field("CareerModeBtns", &CrashPopUP::CareerModeBtns);
    c.field("uiManager", &CrashPopUP::uiManager);
    c.field("vehicleCamera", &CrashPopUP::vehicleCamera);
    c.handler("RewardedVideo", &CrashPopUP::RewardedVideo);
    c.handler("BackBtn", &CrashPopUP::BackBtn);
    c.handler("btnHome", &CrashPopUP::btnHome);
    c.handler("MsgChange", &CrashPopUP::MsgChange);
    // RestartGame and BackBtn pass this name to invoke as a string; rename all of them together.
    c.handler("makeMortal", &CrashPopUP::makeMortal);
    c.handler("RestartGame", &CrashPopUP::RestartGame);
    c.handler("WatchVideoToContinue", &CrashPopUP::WatchVideoToContinue);
    c.handler("IncentivizedHeyApp", &CrashPopUP::IncentivizedHeyApp);
    c.handler("showVideoAdRewarded", &CrashPopUP::showVideoAdRewarded);
}
