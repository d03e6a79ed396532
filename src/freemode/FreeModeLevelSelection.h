#pragma once
// The ride offer panel of the free modes. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class levelLimoSimulator_FreeMode;
class UIManager;

class FreeModeLevelSelection : public Behaviour {
public:
    static inline Ref<FreeModeLevelSelection> instance;
    Ref<UIManager> uiManager;  // the HUD that owns this offer panel; set by the HUD when it is created
    void DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall);
};
