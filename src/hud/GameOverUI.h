#pragma once
// The game over panel: the shared panel buttons, without the sound controller or HUD look-up (so
// its replay and home play no click).
#include "hud/BaseUI.h"

class GameOverUI : public BaseUI {
public:
    void onStart() override {}
};
