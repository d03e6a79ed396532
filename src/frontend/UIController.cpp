#include "frontend/UIController.h"

#include <string>

#include "audio/SoundController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

void UIController::modeSelection(int selectedMode) {
    if (selectedMode >= 0 && selectedMode <= 3) {
        Constants::gameMode = static_cast<Constants::GameMode>(selectedMode);
        bool village = Constants::gameMode == Constants::GameMode::Village;
        Log::debugf("{}{}", village ? " Village " : " Name ", Constants::modeText(Constants::gameMode));
    }
    if (soundController) soundController->ButtonSoundPlay();
}

void UIController::PressedMissionMode(int val) {
    SelectedMissionMode = val;
    if (soundController) soundController->ButtonSoundPlay();
    Log::debugf("SelectedMissionMode {}", val);
}

void UIController::UpdateTotalCashUI() {
    const std::string cash = std::to_string(Constants::GetTotalCash());
    if (totalCash) totalCash->text = cash;
    if (CarCash) CarCash->text = cash;
}

REGISTER_CLASS(UIController, Behaviour) {
    c.staticField("SelectedMissionMode", &UIController::SelectedMissionMode);
    c.staticField("SelectedLevel", &UIController::SelectedLevel);
    c.staticField("LevelStar", &UIController::LevelStar);
    c.field("totalCash", &UIController::totalCash);
    c.field("CarCash", &UIController::CarCash);
    c.field("soundController", &UIController::soundController);
    c.handler("modeSelection", &UIController::modeSelection);
    c.handler("PressedMissionMode", &UIController::PressedMissionMode);
    c.handler("UpdateTotalCashUI", &UIController::UpdateTotalCashUI);
}
