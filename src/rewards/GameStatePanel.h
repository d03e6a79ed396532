#pragma once
// The lucky-level bonus panel. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameStatePanel : public Behaviour {
public:
    void Coinsrewrd();
    void disableCongratsPanel();
    void setLuckyLevelStatus();
};
