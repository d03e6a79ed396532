#include "gameplay/PlayerController.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void PlayerController::GameOver(bool) { Log::error("PlayerController.GameOver is not built yet"); }
void PlayerController::DisablePlayerControls() { Log::error("PlayerController.DisablePlayerControls is not built yet"); }

REGISTER_CLASS(PlayerController, Behaviour) {
    c.handler("GameOver", &PlayerController::GameOver);
    c.handler("DisablePlayerControls", &PlayerController::DisablePlayerControls);
}
