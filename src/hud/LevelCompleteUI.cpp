/*
 * Pays out a finished career level in a single pass on start and fills in its four amounts, then
 * goes home when the player presses on. The inputs are static counters in UIManager and
 * UIController, so they must still hold the finished run's values when the panel starts.
 */
#include "hud/LevelCompleteUI.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "frontend/UIController.h"
#include "hud/UIManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

namespace {
void showAmount(const Ref<Text>& label, std::int32_t amount) {
    if (label) label->text = std::to_string(amount);
}
}  // namespace

void LevelCompleteUI::onStart() {
    // Finishing without a game over earns the survival star on top of any picked up.
    if (!UIManager::isPlayerDieOnce) UIController::LevelStar += 1;
    // The unlock, the stars and the payout land together: a level is never unlocked unpaid.
    Prefs::Transaction paying;
    LevelSelection::SetTotalUnlockLevels();
    // The record only goes up: with 2 stars stored, a run worth 1 changes nothing and a run worth
    // 3 replaces it. The survival star must already be counted here.
    if (LevelSelection::GetTotalStarsInEachLevel(UIController::SelectedLevel) < UIController::LevelStar)
        LevelSelection::SetTotalStarsInEachLevel(UIController::LevelStar);

    levelBonus = kLevelBonus;
    starBonus = UIManager::isStarCollect ? kStarBonus : 0;
    ringBonus = kRingBonus * UIManager::RingCrossingCounter;
    // A collected star and 4 rings give 100 + 50 + 20 = 170.
    totalBonus = levelBonus + starBonus + ringBonus;
    showAmount(levelBonus_lbl, levelBonus);
    showAmount(starCollectBonus_lbl, starBonus);
    showAmount(ringBonus_lbl, ringBonus);
    showAmount(totalBonus_lbl, totalBonus);

    // Both calls take this run's bonus, not a new balance.
    Constants::SetTotalCash(totalBonus);
    Constants::SetTotalScore(totalBonus);
}

void LevelCompleteUI::NextPressed() {
    // The time scale is global, so it is put back to 1 before going home.
    Time::setTimeScale(1);
    Home();
}

REGISTER_CLASS(LevelCompleteUI, BaseUI) {
    c.field("levelBonus_lbl", &LevelCompleteUI::levelBonus_lbl);
    c.field("starCollectBonus_lbl", &LevelCompleteUI::starCollectBonus_lbl);
    c.field("ringBonus_lbl", &LevelCompleteUI::ringBonus_lbl);
    c.field("totalBonus_lbl", &LevelCompleteUI::totalBonus_lbl);
    c.field("doubleBonusBtn", &LevelCompleteUI::doubleBonusBtn);
    c.field("levelBonus", &LevelCompleteUI::levelBonus);
    c.field("starBonus", &LevelCompleteUI::starBonus);
    c.field("ringBonus", &LevelCompleteUI::ringBonus);
    c.field("totalBonus", &LevelCompleteUI::totalBonus);
    c.handler("NextPressed", &LevelCompleteUI::NextPressed);
}
