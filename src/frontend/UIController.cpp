#include "frontend/UIController.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void UIController::modeSelection(int) { Log::error("UIController.modeSelection is not built yet"); }
void UIController::PressedMissionMode(int) { Log::error("UIController.PressedMissionMode is not built yet"); }

REGISTER_CLASS(UIController, Behaviour) {
    c.staticField("SelectedMissionMode", &UIController::SelectedMissionMode);
    c.staticField("SelectedLevel", &UIController::SelectedLevel);
    c.staticField("LevelStar", &UIController::LevelStar);
    c.handler("modeSelection", &UIController::modeSelection);
    c.handler("PressedMissionMode", &UIController::PressedMissionMode);
}
