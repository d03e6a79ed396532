#include "rewards/CheckDailyBonuns.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void CheckDailyBonuns::RewardCollected(int) { Log::error("CheckDailyBonuns.RewardCollected is not built yet"); }
void CheckDailyBonuns::ResetTime() { Log::error("CheckDailyBonuns.ResetTime is not built yet"); }
void CheckDailyBonuns::CurrentGiftStatus() { Log::error("CheckDailyBonuns.CurrentGiftStatus is not built yet"); }

REGISTER_CLASS(CheckDailyBonuns, Behaviour) {
    c.handler("RewardCollected", &CheckDailyBonuns::RewardCollected);
    c.handler("ResetTime", &CheckDailyBonuns::ResetTime);
    c.handler("CurrentGiftStatus", &CheckDailyBonuns::CurrentGiftStatus);
}
