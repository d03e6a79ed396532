/*
 * Runs a loading panel whose bar is a timer counted in frames, not a measure of real loading: the
 * gameplay scene starts to load only after the player presses continue. Enabling the panel arms
 * the bar, updates add to it until it is full, and then the continue button takes its place. That
 * button starts a short routine that picks the scene from the current game mode.
 */
#include "frontend/Loading.h"

#include "audio/SoundController.h"
#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "state/SceneNames.h"

void Loading::onEnable() {
    isProgBarStart = true;
    const bool free = Constants::isFreeMode(Constants::gameMode);
    // The two panels exclude each other: a mode that isFreeMode rejects gets the career panel.
    setActiveIfSet(freemode, free);
    setActiveIfSet(careerMode, !free);
}

void Loading::onStart() {
    soundController = Object::findSingle<SoundController>();
    LevelNoHeadingUpdateUI();
}

void Loading::onUpdate() {
    Image* bar = ProgressBarSlider.get();
    // A fill of exactly 1 still passes, so a panel enabled again with such a bar takes one more
    // step and offers the button at once.
    if (!bar || bar->fillAmount() > 1 || !isProgBarStart) return;
    // The step is per frame, not per second: an empty bar needs about 100 frames, some 1.7 seconds
    // at 60 frames a second.
    bar->setFillAmount(bar->fillAmount() + kFillPerFrame);
    Log::debug("Scene Loading Update");
    if (bar->fillAmount() >= 1) {
        isProgBarStart = false;
        setActiveIfSet(continueBtn, true);
        setActiveIfSet(ProgressBarPanel, false);
    }
}

void Loading::LevelNoHeadingUpdateUI() {
    if (levelNo) levelNo->text = "level # " + std::to_string(UIController::SelectedLevel);
}

void Loading::ContinueBtnClicked() {
    startRoutine(WaitForDelay());
    if (soundController) soundController->ButtonSoundPlay();
}

Routine Loading::WaitForDelay() {
    co_await seconds(kDelaySeconds);
    // The mode is read after the wait, so the value at that moment decides the scene, not the one
    // at the click.
    switch (Constants::gameMode) {
        case Constants::GameMode::Career:
        case Constants::GameMode::Free:
            SceneManager::loadScene(SceneNames::kGamePlay);
            Log::debug("WaitForDelay Scene Loading Update");
            break;
        case Constants::GameMode::Offroad: SceneManager::loadScene(SceneNames::kOffroadGamePlay); break;
        case Constants::GameMode::Village: SceneManager::loadScene(SceneNames::kVillageGamePlay); break;
        // A mode without a scene here loads nothing and also skips the log line below.
        default: co_return;
    }
    Log::debugf(" Name {}", Constants::modeText(Constants::gameMode));
}

void Loading::LoadScene(std::string str) { SceneManager::loadScene(str); }
void Loading::LoadScene(int str) { SceneManager::loadScene(str); }

REGISTER_CLASS(Loading, Behaviour) {
    c.field("ProgressBarSlider", &Loading::ProgressBarSlider);
    c.field("ProgressBarPanel", &Loading::ProgressBarPanel);
    c.field("isProgBarStart", &Loading::isProgBarStart);
    c.field("continueBtn", &Loading::continueBtn);
    c.field("soundController", &Loading::soundController);
    c.field("freemode", &Loading::freemode);
    c.field("careerMode", &Loading::careerMode);
    c.field("levelNo", &Loading::levelNo);
    c.handler("LevelNoHeadingUpdateUI", &Loading::LevelNoHeadingUpdateUI);
    c.handler("ContinueBtnClicked", &Loading::ContinueBtnClicked);
    // One name per argument count: the text form also takes a build index written as digits.
    c.handler("LoadScene", static_cast<void (Loading::*)(std::string)>(&Loading::LoadScene));
    c.handler("LoadSceneIndex", static_cast<void (Loading::*)(int)>(&Loading::LoadScene));
}
