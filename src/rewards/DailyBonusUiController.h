#pragma once
// The daily bonus panel: seven reward buttons labelled with their cash, the days already collected
// marked, and only the current day's button pressable once the check has enabled it.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"

class Button;
class CheckDailyBonuns;

class DailyBonusUiController : public Behaviour {
public:
    Ref<CheckDailyBonuns> refCheckDailyBonus;  // the scene's single one, looked up when created
    // Day 1 first; each has a first child (the collected marker) and a second holding the amount.
    std::vector<Ref<Button>> RewardImages;
    std::vector<int> RewardAmount;  // cash of day 1 to day 7
    Ref<SceneObject> CoinsEffect;   // template
    AudioClip CoinSound;

    void onCreate() override;

    void RewardCollected_Day1() { collectDay(0); }
    void RewardCollected_Day2() { collectDay(1); }
    void RewardCollected_Day3() { collectDay(2); }
    void RewardCollected_Day4() { collectDay(3); }
    void RewardCollected_Day5() { collectDay(4); }
    void RewardCollected_Day6() { collectDay(5); }
    void RewardCollected_Day7() { collectDay(6); }
    void ActiveRewardImage();
    void ShowCoins_Effect_And_Sound(int id);
    void ClosePress();

    // How long a coin burst lives, in seconds of game time.
    static constexpr float kCoinsEffectSeconds = 2;

private:
    void collectDay(int index);
    Button* button(int index) const;
};
