/*
 * Runs the refuel offer from opening to closing. Both FuelFinish forms show the object and call
 * open, which disables the player's controls, sets the price and stops the tank's drain. A paid
 * Buy, Cancel and the video reward each hide the object, restart the drain, enable the controls
 * again and schedule the station's return. The price and pumpObject set on opening are what those
 * later steps work with.
 */
#include "vehicle/RefillPopUp.h"

#include <string>

#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "vehicle/RefillTank_Manager.h"

void RefillPopUp::FuelFinish(Ref<SceneObject> pumpIcon) {
    object().setActive(true);
    pumpObject = pumpIcon;
    open(true);
}

void RefillPopUp::FuelFinish() {
    // pumpObject is left as it was, and passing false keeps open from hiding a station remembered
    // from an earlier offer.
    object().setActive(true);
    open(false);
}

void RefillPopUp::open(bool atStation) {
    if (Ref<PlayerController> player = Object::findSingle<PlayerController>()) player->DisablePlayerControls();

    Ref<RefillTank_Manager> tank = RefillTank_Manager::instance;
    // A missing tank counts as empty, which also keeps the other branch, where the tank is
    // dereferenced, from running without one.
    const float left = tank ? tank->remainingFuel : 0.0f;
    if (left <= 0) {
        setActiveIfSet(emptyFuel, true);
        setActiveIfSet(pump, false);
        price = kFullPrice;
    } else {
        setActiveIfSet(emptyFuel, false);
        setActiveIfSet(pump, true);
        const float capacity = tank->maxFeul;
        // The cast drops the fraction: 15 units left of 40 is 37.5 percent, taken as 37, so the
        // price is 63. A capacity of zero counts as 0 percent and avoids the division.
        const int percentLeft = capacity > 0 ? static_cast<int>(left / capacity * 100) : 0;
        price = kFullPrice - percentLeft;
        if (priceText) priceText->text = std::to_string(price);
        if (discriptionPrice)
            discriptionPrice->text =
                "Fill the fuel tank for $" + std::to_string(price) + " Cash\nOR\nwatch video to refill fuel tank";
    }

    // A hidden station cannot open the offer again while the car still sits in it.
    if (atStation && pumpObject) pumpObject->setActive(false);
    // With the drain stopped, the fuel cannot fall below the amount the price was worked out from
    // while the offer is open.
    if (tank) tank->StopConsumingFuel();
}

void RefillPopUp::Buy() {
    // Cash equal to the price is enough. When it falls short, the offer stays open behind the
    // notice, with the drain still stopped.
    if (Constants::GetTotalCash() < price) {
        setActiveIfSet(notEnoughCoinPopUp, true);
        return;
    }
    Constants::SetTotalCash(-price);
    refill();
}

void RefillPopUp::refill() {
    if (Ref<RefillTank_Manager> tank = RefillTank_Manager::instance) {
        // A tank that ran dry is filled halfway, not full.
        tank->remainingFuel = tank->remainingFuel > 0 ? tank->maxFeul : tank->maxFeul * 0.5f;
        // Zero keeps the amounts just set and only shows the gauge and restarts the drain; any
        // other value would become both the new capacity and the fuel.
        tank->ConsumeFuel(0);
    }
    object().setActive(false);
    invoke("activePumpImage", kStationBackSeconds);
    if (Ref<UIManager> ui = Object::findSingle<UIManager>()) ui->EnableCarControlls();
}

void RefillPopUp::Cancel() {
    object().setActive(false);
    if (Ref<UIManager> ui = Object::findSingle<UIManager>()) ui->EnableCarControlls();
    // The fuel is left as it was. If the tank is empty, the restarted drain runs out after one
    // second and opens the offer again.
    if (Ref<RefillTank_Manager> tank = RefillTank_Manager::instance) tank->ConsumeFuel(0);
    invoke("activePumpImage", kStationBackSeconds);
}

void RefillPopUp::WatchVideo() {
    if (!AdsManager::Instance) {
        // The offer stays open, so the player can still buy or cancel.
        Log::error("RefillPopUp.WatchVideo: no AdsManager to show a rewarded video");
        return;
    }
    Ref<RefillPopUp> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        // The scene may have gone while the video played.
        if (self) self->rewardRefill();
    });
}

// The video's reward: a full tank for nothing, then the offer closes as a purchase does.
void RefillPopUp::rewardRefill() {
    if (Ref<RefillTank_Manager> tank = RefillTank_Manager::instance) {
        // Fills to capacity even when the tank ran dry, where refill would give half.
        tank->remainingFuel = tank->maxFeul;
        tank->ConsumeFuel(0);
    }
    object().setActive(false);
    invoke("activePumpImage", kStationBackSeconds);
    if (Ref<UIManager> ui = Object::findSingle<UIManager>()) ui->EnableCarControlls();
}

// After an offer on the road there may be no station remembered, hence the call that allows for an
// unset object.
void RefillPopUp::activePumpImage() { setActiveIfSet(pumpObject, true); }

REGISTER_CLASS(RefillPopUp, Behaviour) {
    c.staticField("instance", &RefillPopUp::instance);
    c.field("emptyFuel", &RefillPopUp::emptyFuel);
    c.field("pump", &RefillPopUp::pump);
    c.field("notEnoughCoinPopUp", &RefillPopUp::notEnoughCoinPopUp);
    c.field("pumpObject", &RefillPopUp::pumpObject);
    c.field("price", &RefillPopUp::price);
    c.field("priceText", &RefillPopUp::priceText);
    c.field("discriptionPrice", &RefillPopUp::discriptionPrice);
    // The casts pick one overload each, since the bare name would be ambiguous; both are
    // registered under the same string.
    c.handler("FuelFinish", static_cast<void (RefillPopUp::*)(Ref<SceneObject>)>(&RefillPopUp::FuelFinish));
    c.handler("FuelFinish", static_cast<void (RefillPopUp::*)()>(&RefillPopUp::FuelFinish));
    c.handler("Buy", &RefillPopUp::Buy);
    c.handler("Cancel", &RefillPopUp::Cancel);
    c.handler("WatchVideo", &RefillPopUp::WatchVideo);
    c.handler("refill", &RefillPopUp::refill);
    c.handler("activePumpImage", &RefillPopUp::activePumpImage);
}
