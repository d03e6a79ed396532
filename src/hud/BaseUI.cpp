/*
 * Carries out the panel buttons: each handler plays the click if it can, puts the clock right and
 * then changes the scene or closes the panel. The click and Resume use the references found in
 * onStart, while the settings and store buttons look the HUD up on each press, so they also work
 * in panels that override onStart.
 */
#include "hud/BaseUI.h"

#include "audio/SoundController.h"
#include "hud/UIManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "rewards/AdsManager.h"

namespace {
// The interstitial goes out in the same step as the load request, before the scene changes.
void requestInterstitial() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}
}  // namespace

void BaseUI::onStart() {
    soundController = Object::findSingle<SoundController>();
    uiManager = Object::findSingle<UIManager>();
}

void BaseUI::clickSound() {
    if (soundController) soundController->ButtonSoundPlay();
}

void BaseUI::Replay() {
    clickSound();
    // The time scale is global, so it is set back before the load; otherwise the next scene could
    // begin at the scale this panel was shown under.
    Time::setTimeScale(1);
    SceneManager::loadScene(SceneManager::activeSceneIndex());
    requestInterstitial();
}

void BaseUI::Home() {
    clickSound();
    Time::setTimeScale(1);
    SceneManager::loadScene("MainMenu");
    requestInterstitial();
}

void BaseUI::Resume() {
    clickSound();
    if (uiManager) uiManager->MainCamStatus(true);
    Time::setTimeScale(1);
    // Comes last, once the camera and the clock are running again for the player.
    object().setActive(false);
}

void BaseUI::VehicleSettingsClicked() {
    if (Ref<UIManager> hud = Object::findSingle<UIManager>(); hud && hud->controlSettings)
        hud->controlSettings->setActive(true);
}

void BaseUI::StoreBtnClicked() {
    if (Ref<UIManager> hud = Object::findSingle<UIManager>(); hud && hud->storeUI) hud->storeUI->setActive(true);
}

REGISTER_CLASS(BaseUI, Behaviour) {
    c.field("soundController", &BaseUI::soundController);
    c.field("uiManager", &BaseUI::uiManager);
    c.handler("Replay", &BaseUI::Replay);
    c.handler("Home", &BaseUI::Home);
    c.handler("Resume", &BaseUI::Resume);
    c.handler("VehicleSettingsClicked", &BaseUI::VehicleSettingsClicked);
    c.handler("StoreBtnClicked", &BaseUI::StoreBtnClicked);
}
