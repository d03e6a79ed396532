#pragma once
// The player car: turns what it touches into mission events. Declared now; its contacts and its
// game over come with the career mission loop.
#include "platform/core/Behaviour.h"

class PlayerController : public Behaviour {
public:
    // Ends the run: by a time-out when `isTime`, else by a crash.
    void GameOver(bool isTime);
    // Takes the car from the player: controls hidden, inputs zeroed, the car stopped and kinematic.
    void DisablePlayerControls();
};
