/*
 * Prepares the daily bonus buttons and turns a press on one of them into a payment. On creation it
 * finds the scene's CheckDailyBonuns, locks and labels the buttons and marks the days below the
 * current index; ActiveRewardImage later unlocks the one that is due. A press goes through
 * collectDay, which hands the amount to the check, marks and locks the button and plays the coins.
 * The day index is held by the check and asked for when needed, so no copy here can go stale.
 */
#include "rewards/DailyBonusUiController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/CheckDailyBonuns.h"

namespace {
SceneObject* marker(Button& b) { return b.object().child(0); }
}  // namespace

// Gives null both for an index outside the list and for an entry left empty, so callers need a
// single test.
Button* DailyBonusUiController::button(int index) const {
    if (index < 0 || index >= static_cast<int>(RewardImages.size())) return nullptr;
    return RewardImages[static_cast<std::size_t>(index)].get();
}

// Has to run before ActiveRewardImage: it finds the check which that method asks, and its locking
// would undo an earlier unlock.
void DailyBonusUiController::onCreate() {
    refCheckDailyBonus = Object::findSingle<CheckDailyBonuns>();
    if (!refCheckDailyBonus) return;
    const int collected = refCheckDailyBonus->CurrentGiftStatus();
    for (int i = 0; i < static_cast<int>(RewardImages.size()); ++i) {
        Button* b = button(i);
        if (!b) continue;
        b->interactable = false;
        if (SceneObject* label = b->object().child(1)) {
            // A day without an entry in RewardAmount is labelled X0, and collectDay pays nothing
            // for it.
            const int amount =
                i < static_cast<int>(RewardAmount.size()) ? RewardAmount[static_cast<std::size_t>(i)] : 0;
            if (Ref<Text> text = label->getComponent<Text>()) text->text = "X" + std::to_string(amount);
            Log::debugf("name is :{}", label->name);
        }
        // With a current index of 3, indices 0, 1 and 2 (days 1 to 3) show their marker and day 4
        // does not.
        if (i < collected)
            if (SceneObject* m = marker(*b)) m->setActive(true);
    }
}

void DailyBonusUiController::ActiveRewardImage() {
    if (!refCheckDailyBonus) return;
    if (Button* b = button(refCheckDailyBonus->CurrentGiftStatus())) b->interactable = true;
}

// Does nothing unless the check, the button and an amount all exist for the index, so a payment is
// never made without its button being marked and locked afterwards.
void DailyBonusUiController::collectDay(int index) {
    Button* b = button(index);
    if (!refCheckDailyBonus || !b || index >= static_cast<int>(RewardAmount.size())) return;
    refCheckDailyBonus->RewardCollected(RewardAmount[static_cast<std::size_t>(index)]);
    if (SceneObject* m = marker(*b)) m->setActive(true);
    b->interactable = false;
    ShowCoins_Effect_And_Sound(index);
}

void DailyBonusUiController::ShowCoins_Effect_And_Sound(int id) {
    Button* b = button(id);
    if (!b) return;
    if (CoinsEffect) {
        Ref<SceneObject> effect = Object::instantiate(*CoinsEffect, object().position(), Quat{});
        if (effect) {
            effect->setParent(&b->object(), false);
            const Vec3 at = b->object().position();
            // Only x and y come from the button; z is the effect's own, read after the parenting,
            // so the burst keeps its depth.
            effect->setPosition({at.x, at.y, effect->position().z});
            effect->setEulerAngles({0, -180, 0});
            Object::destroy(*effect, kCoinsEffectSeconds);
        }
    }
    // Without a main camera the coins are still heard, from the panel.
    Ref<Camera> camera = Camera::main();
    AudioSource::playClipAtPoint(CoinSound, camera ? camera->object().position() : object().position());
    Log::debug("particle has been shown");
}

void DailyBonusUiController::ClosePress() { object().setActive(false); }

REGISTER_CLASS(DailyBonusUiController, Behaviour) {
    c.field("refCheckDailyBonus", &DailyBonusUiController::refCheckDailyBonus);
    c.field("RewardImages", &DailyBonusUiController::RewardImages);
    c.field("RewardAmount", &DailyBonusUiController::RewardAmount);
    c.field("CoinsEffect", &DailyBonusUiController::CoinsEffect);
    c.field("CoinSound", &DailyBonusUiController::CoinSound);
    c.handler("RewardCollected_Day1", &DailyBonusUiController::RewardCollected_Day1);
    c.handler("RewardCollected_Day2", &DailyBonusUiController::RewardCollected_Day2);
    c.handler("RewardCollected_Day3", &DailyBonusUiController::RewardCollected_Day3);
    c.handler("RewardCollected_Day4", &DailyBonusUiController::RewardCollected_Day4);
    c.handler("RewardCollected_Day5", &DailyBonusUiController::RewardCollected_Day5);
    c.handler("RewardCollected_Day6", &DailyBonusUiController::RewardCollected_Day6);
    c.handler("RewardCollected_Day7", &DailyBonusUiController::RewardCollected_Day7);
    c.handler("ActiveRewardImage", &DailyBonusUiController::ActiveRewardImage);
    c.handler("ShowCoins_Effect_And_Sound", &DailyBonusUiController::ShowCoins_Effect_And_Sound);
    c.handler("ClosePress", &DailyBonusUiController::ClosePress);
}
