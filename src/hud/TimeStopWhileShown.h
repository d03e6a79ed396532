#pragma once
// Stops game time while the panel it sits on is shown (a question the game waits on, such as the
// first start's choice of steering), and gives back the time scale it found once the panel hides.
// Opened over a panel that had already stopped time (the pause menu), it leaves time stopped.
#include "platform/core/Behaviour.h"

class TimeStopWhileShown : public Behaviour {
public:
    float foundScale = 1;  // the time scale when the panel came up
    bool stopping = false;  // the panel is up and time was stopped by it

    void onEnable() override;
    void onDisable() override;
};
