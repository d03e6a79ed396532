#include "freemode/FreeModeLevelSelection.h"

#include "freemode/levelLimoSimulator_FreeMode.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void FreeModeLevelSelection::DisplayFreeModeSelection(levelLimoSimulator_FreeMode*, bool) {
    Log::error("FreeModeLevelSelection.DisplayFreeModeSelection is not built yet");
}

REGISTER_CLASS(FreeModeLevelSelection, Behaviour) {
    c.staticField("instance", &FreeModeLevelSelection::instance);
    c.field("uiManager", &FreeModeLevelSelection::uiManager);
}
