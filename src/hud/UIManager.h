#pragma once
// The gameplay HUD and panel manager. It holds the counters of the level being played; the panels
// come with the HUD itself.
#include "platform/core/Behaviour.h"

class UIManager : public Behaviour {
public:
    // Collisions with obstacles cost nothing while set (after a continue).
    static inline bool isInvinsible = false;
    // Set once the game over ran in this level.
    static inline bool isPlayerDieOnce = false;
    static inline bool isStarCollect = false;
    static inline int RingCrossingCounter = 0;

    void GameOver();
    void ControlsSettingsPopUp();
};
