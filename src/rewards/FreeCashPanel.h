#pragma once
// The free-cash panel and its timed reward. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class FreeCashPanel : public Behaviour {
public:
    void CollectTimerReward();
    void ClosePanel(std::string name);
};
