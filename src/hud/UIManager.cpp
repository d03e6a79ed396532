#include "hud/UIManager.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void UIManager::GameOver() { Log::error("UIManager.GameOver is not built yet"); }
void UIManager::ControlsSettingsPopUp() { Log::error("UIManager.ControlsSettingsPopUp is not built yet"); }

REGISTER_CLASS(UIManager, Behaviour) {
    c.staticField("isInvinsible", &UIManager::isInvinsible);
    c.staticField("isPlayerDieOnce", &UIManager::isPlayerDieOnce);
    c.staticField("isStarCollect", &UIManager::isStarCollect);
    c.staticField("RingCrossingCounter", &UIManager::RingCrossingCounter);
    c.handler("GameOver", &UIManager::GameOver);
    c.handler("ControlsSettingsPopUp", &UIManager::ControlsSettingsPopUp);
}
