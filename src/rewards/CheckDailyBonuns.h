#pragma once
// The daily bonus check of the main menu: a reward a day, seven in turn. When the menu starts it
// opens the daily bonus panel if this is a first run or more than 24 hours have passed since the
// last collection, and it pays and advances the day when a reward is collected.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DailyBonusUiController;
class UIController;

class CheckDailyBonuns : public Behaviour {
public:
    Ref<SceneObject> DailyBonus;                            // the panel, carrying the DailyBonusUiController
    Ref<DailyBonusUiController> refDailyBonusUIController;  // taken from DailyBonus when created
    Ref<UIController> uiController;                         // looked up at the end of the start

    void onCreate() override;
    void onStart() override;

    // The day index (0 to 6) of the next reward to hand out.
    int CurrentGiftStatus();
    void RewardCollected(int reward);
    // The 24-hour wait restarts from now.
    void ResetTime();

    // Delayed calls.
    void ShowDailyBonusPopUp();
    void ShowRewardButton();

    // More than this many hours since the last collection makes the next reward due.
    static constexpr double kHoursBetweenRewards = 24.0;

private:
    bool rewardDue();
};
