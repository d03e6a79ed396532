/*
 * Pays for a free ride when its panel is enabled, and clears the ride away when the player leaves.
 * Enabling runs pay, which turns the car's health and the countdown into whole-number bonuses,
 * adds the fare of the current mission, fills the labels and hands the sum to Constants. The fare
 * is reached through the offer panel's current ride, so that ride must still be set when this
 * panel is enabled; the back button empties it only afterwards. The active scene decides whether
 * that button returns to roaming or loads another scene.
 */
#include "freemode/FreeModeSuccess.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/SceneNames.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
void show(const Ref<Text>& label, int amount) {
    if (label) label->text = std::to_string(amount);
}

// Follows the offer panel to its ride's mission on each call and keeps no copy. A missing panel or
// mission is logged and gives 0, so the bonuses still count.
int currentFare() {
    Ref<FreeModeLevelSelection> offer = FreeModeLevelSelection::instance;
    Ref<levelLimoSimulator> mission = offer ? offer->currentMission() : Ref<levelLimoSimulator>();
    if (!mission) {
        Log::error("FreeModeSuccess: no ride under way, its fare counts as 0");
        return 0;
    }
    return mission->reward;
}
}  // namespace

int FreeModeSuccess::bonus(float part, float whole, float most) {
    // Guards the division below. As an example of the whole sum, 45 of 60 seconds with a most of 5
    // gives 3.75, which is cut to 3.
    if (whole == 0) return 0;
    // In 32-bit floats, as the amounts are: 7 of 10 health is 14, where doubles would truncate to 13.
    const float amount = part / whole * most;
    // Has to come before the clamp, which lets NaN through, and casting NaN to int is undefined.
    if (!std::isfinite(amount)) return 0;
    // Kept inside the int range, so a corrupt health or timer cannot make the cast undefined.
    return static_cast<int>(std::clamp(amount, -1e9f, 1e9f));
}

void FreeModeSuccess::onEnable() { pay(); }

void FreeModeSuccess::onStart() { ui_manager = Object::findSingle<UIManager>(); }

void FreeModeSuccess::pay() {
    player = Object::findSingle<PlayerController>();
    Ref<HealthManager> health = player ? player->object().getComponent<HealthManager>() : Ref<HealthManager>();
    const int satisfaction = health ? bonus(health->currentHeath, health->totalHeath, kHealthBonus) : 0;
    if (!health) Log::error("FreeModeSuccess: the car has no health to reward");
    Ref<TimeManage> timer = TimeManage::instance;
    const int timeBonus = timer ? bonus(timer->remainingTime, timer->totalTime, kTimeBonus) : 0;
    const int fare = currentFare();
    const int total = satisfaction + timeBonus + fare;
    show(passengerSatisfaction, satisfaction);
    show(remainingTimeBonus, timeBonus);
    show(reward, fare);
    show(totalCash, total);
    Constants::SetTotalCash(total);
    Log::debugf("ride paid: fare {}, health bonus {}, time bonus {}, total {}", fare, satisfaction, timeBonus, total);
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

void FreeModeSuccess::BackButtun() {
    const std::string scene = SceneManager::activeSceneName();
    if (scene == SceneNames::kGamePlay) {
        // The search in onStart may have found no HUD, so it is repeated before the controls are
        // given back.
        if (!ui_manager) ui_manager = Object::findSingle<UIManager>();
        if (ui_manager) ui_manager->EnableCarControlls();
        // Hiding the panel lets the next showing enable it again, which is what triggers the
        // payment.
        object().setActive(false);
        // With no current ride, PickupRoute also drops its mission and hides any dots at its next
        // update.
        if (FreeModeLevelSelection::instance) FreeModeLevelSelection::instance->currentLevel = {};
        if (FreeModeLevelActivation::instance) FreeModeLevelActivation::instance->ResetCallTime(60, 60);
        if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
    } else if (scene == SceneNames::kOffroadGamePlay) {
        SceneManager::loadScene(SceneNames::kOffroadIndex);
    } else if (scene == SceneNames::kVillageGamePlay) {
        SceneManager::loadScene(SceneNames::kVillageIndex);
    }
}

REGISTER_CLASS(FreeModeSuccess, Behaviour) {
    c.field("passengerSatisfaction", &FreeModeSuccess::passengerSatisfaction);
    c.field("remainingTimeBonus", &FreeModeSuccess::remainingTimeBonus);
    c.field("reward", &FreeModeSuccess::reward);
    c.field("totalCash", &FreeModeSuccess::totalCash);
    c.field("player", &FreeModeSuccess::player);
    c.field("ui_manager", &FreeModeSuccess::ui_manager);
    c.handler("BackButtun", &FreeModeSuccess::BackButtun);
}
