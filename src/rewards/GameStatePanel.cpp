/*
 * Offers a one-time prize on chosen levels and a separate cash payment for a rewarded video. At
 * start the panel picks a slot of luckyLevels from the selected level and the stored claims, and
 * unlocks the bonus button if that very level was cleared. bonusClick only opens the
 * congratulation panel; showRewardPOP draws and pays the prize, and disableCongratsPanel closes
 * the slot, moves to the next one and locks the button again. The stored status of each slot is
 * what ties these steps together and survives a restart.
 */
#include "rewards/GameStatePanel.h"

#include <string>

#include "audio/SoundController.h"
#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

void GameStatePanel::onStart() {
    setLuckyLevelStatus();
    soundController = Object::findSingle<SoundController>();
}

bool GameStatePanel::slotUnclaimed(int slot) const {
    // Only 0 counts as unclaimed; showRewardPOP and disableCongratsPanel store 1 to close a slot.
    return Prefs::current().getInt(PrefKeys::luckyLevelStatus(slot)) == 0;
}

void GameStatePanel::setLuckyLevelStatus() {
    selectedLevel = UIController::SelectedLevel;
    for (int i = 0; i < static_cast<int>(luckyLevels.size()); ++i) {
        // The first match in list order wins, so the list should ascend for it to be the nearest
        // level. With levels 3, 6, 9 and level 4 selected, slot 0 is passed over and slot 1 (level
        // 6) is taken if unclaimed.
        if (selectedLevel > luckyLevels[static_cast<std::size_t>(i)] || !slotUnclaimed(i)) continue;
        hasLuckySlot_ = true;
        luckyIndex = i;
        currentLuckyLevel = luckyLevels[static_cast<std::size_t>(i)];
        if (ref_BonusText) ref_BonusText->text = "on Level: " + std::to_string(currentLuckyLevel);
        updateBonusStatus();
        return;
    }
}

void GameStatePanel::updateBonusStatus() {
    if (!isLevelClearState || !hasLuckySlot_ || luckyIndex >= static_cast<int>(luckyLevels.size())) return;
    // The level must match exactly: with level 4 selected and 6 the lucky one, the text names
    // level 6 but the button is left as it was. This method only unlocks; locking is done in
    // disableCongratsPanel.
    if (selectedLevel != luckyLevels[static_cast<std::size_t>(luckyIndex)]) return;
    if (ref_Bonus_btn) ref_Bonus_btn->interactable = true;
    setActiveIfSet(ref_HandPointing, true);
    setActiveIfSet(ref_Locker, false);
}

void GameStatePanel::bonusClick() {
    if (soundController) soundController->ButtonSoundPlay();
    setActiveIfSet(ref_congratsPanel, true);
}

void GameStatePanel::showRewardPOP() {
    if (ref_inventorySprites.empty()) {
        Log::error("GameStatePanel.showRewardPOP: no prize pictures, so no prize");
        return;
    }
    luckyNo = Random::range(1, static_cast<int>(ref_inventorySprites.size()));
    Log::debugf("HELLO {}", luckyNo);
    // luckyNo counts from 1 and the pictures from 0, hence the subtraction.
    if (ref_inventory) ref_inventory->sprite = ref_inventorySprites[static_cast<std::size_t>(luckyNo - 1)];
    int prize = 0;
    // Numbers above 3 have a picture but no cash; the prize stays 0 and the slot is not claimed
    // here.
    if (luckyNo >= 1 && luckyNo <= 3) prize = 50 + 50 * luckyNo;  // 100, 150, 200
    // A prize is paid once per slot: a second press, or a panel reopened before it closed, pays nothing.
    if (prize > 0 && hasLuckySlot_ && slotUnclaimed(luckyIndex)) {
        {
            // The claim and its prize land together.
            Prefs::Transaction claiming;
            Prefs::current().setInt(PrefKeys::luckyLevelStatus(luckyIndex), 1);
            Constants::SetTotalCash(prize);
        }
        if (ref_bonusMsg) ref_bonusMsg->text = "You have been awarded with " + std::to_string(prize) + " Cash";
    }
    setActiveIfSet(ref_congratsPanel, true);
}

void GameStatePanel::disableCongratsPanel() {
    if (hasLuckySlot_ && !luckyLevels.empty()) {
        // Closing the panel uses up the slot whether or not the draw paid cash.
        Prefs::current().setInt(PrefKeys::luckyLevelStatus(luckyIndex), 1);
        // The index stops at the last slot: with three slots 1 becomes 2, and 2 stays 2. The new
        // slot's claim is not looked at here, but showRewardPOP checks it before paying.
        if (luckyIndex + 1 < static_cast<int>(luckyLevels.size())) ++luckyIndex;
        currentLuckyLevel = luckyLevels[static_cast<std::size_t>(luckyIndex)];
        if (ref_BonusText) ref_BonusText->text = "On Level: " + std::to_string(currentLuckyLevel);
    }
    if (ref_Bonus_btn) ref_Bonus_btn->interactable = false;
    setActiveIfSet(ref_congratsPanel, false);
    setActiveIfSet(ref_HandPointing, false);
    setActiveIfSet(ref_Locker, true);
}

void GameStatePanel::Reward() {
    if (!AdsManager::Instance) {
        Log::error("GameStatePanel.Reward: no AdsManager, so no rewarded video ready");
        return;
    }
    // The video may end after this panel is gone, so the callback holds a Ref and tests it rather
    // than keeping a bare pointer; without the panel no cash is added.
    Ref<GameStatePanel> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        if (self) self->Coinsrewrd();
    });
}

// SetTotalCash adds to the stored total, so this raises it by 100 and touches no slot.
void GameStatePanel::Coinsrewrd() { Constants::SetTotalCash(kVideoReward); }

REGISTER_CLASS(GameStatePanel, Behaviour) {
    c.field("luckyLevels", &GameStatePanel::luckyLevels);
    c.field("selectedLevel", &GameStatePanel::selectedLevel);
    c.field("levelStatus", &GameStatePanel::levelStatus);
    c.field("currentLuckyLevel", &GameStatePanel::currentLuckyLevel);
    c.field("luckyIndex", &GameStatePanel::luckyIndex);
    c.field("luckyNo", &GameStatePanel::luckyNo);
    // This class reads the flag but does not set it; its value comes from outside, and onStart
    // acts on it, so it must be in place by then.
    c.field("isLevelClearState", &GameStatePanel::isLevelClearState);
    c.field("ref_BonusText", &GameStatePanel::ref_BonusText);
    c.field("ref_bonusMsg", &GameStatePanel::ref_bonusMsg);
    c.field("ref_Bonus_btn", &GameStatePanel::ref_Bonus_btn);
    c.field("ref_congratsPanel", &GameStatePanel::ref_congratsPanel);
    c.field("ref_HandPointing", &GameStatePanel::ref_HandPointing);
    c.field("ref_Locker", &GameStatePanel::ref_Locker);
    c.field("ref_inventory", &GameStatePanel::ref_inventory);
    c.field("ref_inventorySprites", &GameStatePanel::ref_inventorySprites);
    c.field("soundController", &GameStatePanel::soundController);
    c.handler("setLuckyLevelStatus", &GameStatePanel::setLuckyLevelStatus);
    c.handler("updateBonusStatus", &GameStatePanel::updateBonusStatus);
    c.handler("bonusClick", &GameStatePanel::bonusClick);
    c.handler("showRewardPOP", &GameStatePanel::showRewardPOP);
    c.handler("disableCongratsPanel", &GameStatePanel::disableCongratsPanel);
    c.handler("Reward", &GameStatePanel::Reward);
    c.handler("Coinsrewrd", &GameStatePanel::Coinsrewrd);
    c.handler("openStore", &GameStatePanel::openStore);
}
