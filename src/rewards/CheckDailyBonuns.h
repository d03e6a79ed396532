#pragma once
// The daily bonus: a reward a day, seven in turn. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class CheckDailyBonuns : public Behaviour {
public:
    void RewardCollected(int reward);
    void ResetTime();
    void CurrentGiftStatus();
};
