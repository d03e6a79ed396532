#pragma once
// The ride offer panel of the free modes. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class levelLimoSimulator_FreeMode;

class FreeModeLevelSelection : public Behaviour {
public:
    static inline Ref<FreeModeLevelSelection> instance;
    void DisplayFreeModeSelection(levelLimoSimulator_FreeMode* levelFreeMode, bool isFromCall);
};
