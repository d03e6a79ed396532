#pragma once
// The main menu's dialog. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class MainMenuPopUp : public Behaviour {
public:
    static inline Ref<MainMenuPopUp> instance;
};
