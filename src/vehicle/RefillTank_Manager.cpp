#include "vehicle/RefillTank_Manager.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "vehicle/RefillPopUp.h"

namespace {
// Below this, resuming tops the tank up so the player is not stranded at once.
constexpr float kResumeLowFuel = 10;
constexpr float kResumeShortfall = 20;
}  // namespace

void RefillTank_Manager::onCreate() {
    setActiveIfSet(fuelDisplayer, false);
    if (!Constants::isFreeMode(Constants::gameMode)) return;

    if (fuelPopUp) RefillPopUp::instance = fuelPopUp->getComponent<RefillPopUp>();
    if (!RefillPopUp::instance) Log::error("RefillTank_Manager: fuelPopUp carries no RefillPopUp");
    instance = Ref<RefillTank_Manager>(this);

    // The gauge's widgets sit by position: the bar under the first child's first child, the number
    // on the third child.
    if (fuelDisplayer) {
        SceneObject* first = fuelDisplayer->child(0);
        SceneObject* barObject = first ? first->child(0) : nullptr;
        if (barObject) bar = barObject->getComponent<Image>();
        if (SceneObject* number = fuelDisplayer->child(2)) fuelCounterText = number->getComponent<Text>();
    }
    if (!bar || !fuelCounterText) Log::error("RefillTank_Manager: fuelDisplayer lacks its bar or its number");

    ConsumeFuel(maxFeul);
}

void RefillTank_Manager::ConsumeFuel(float fuel) {
    if (fuel != 0) {
        maxFeul = fuel;
        remainingFuel = fuel;
    }
    setActiveIfSet(fuelDisplayer, true);
    updateUI();
    // Only one drain ever runs: a second beside it would use two units a second.
    stopDrain();
    drain_ = startRoutine(consumeFuel());
}

void RefillTank_Manager::StopConsumingFuel() {
    setActiveIfSet(fuelDisplayer, false);
    stopDrain();
}

void RefillTank_Manager::PauseTime() { stopDrain(); }

void RefillTank_Manager::ResumeConsumeFuel() {
    if (remainingFuel < kResumeLowFuel) remainingFuel = maxFeul - kResumeShortfall;
    ConsumeFuel(0);
}

void RefillTank_Manager::RestFuel(float newTime) {
    remainingFuel = newTime;
    ConsumeFuel(0);
}

void RefillTank_Manager::updateUI() {
    const bool empty = remainingFuel <= 0;
    if (fuelCounterText) fuelCounterText->text = empty ? std::string("0") : formatGeneral(remainingFuel);
    if (bar) bar->setFillAmount(empty || maxFeul == 0 ? 0.0f : remainingFuel / maxFeul);
}

void RefillTank_Manager::stopDrain() {
    if (drain_) stopRoutine(drain_);
    drain_ = {};
}

Routine RefillTank_Manager::consumeFuel() {
    while (true) {
        co_await seconds(1);
        remainingFuel -= 1;
        updateUI();
        if (remainingFuel <= 0) break;
    }
    // The routine is over once the offer is told; forget it first so the offer's stop leaves it be.
    drain_ = {};
    if (RefillPopUp::instance) RefillPopUp::instance->FuelFinish();
}

REGISTER_CLASS(RefillTank_Manager, Behaviour) {
    c.field("maxFeul", &RefillTank_Manager::maxFeul);
    c.field("remainingFuel", &RefillTank_Manager::remainingFuel);
    c.field("fuelDisplayer", &RefillTank_Manager::fuelDisplayer);
    c.field("fuelPopUp", &RefillTank_Manager::fuelPopUp);
    c.staticField("instance", &RefillTank_Manager::instance);
    c.field("fuelCounterText", &RefillTank_Manager::fuelCounterText);
    c.field("bar", &RefillTank_Manager::bar);
    c.handler("ConsumeFuel", &RefillTank_Manager::ConsumeFuel);
    c.handler("StopConsumingFuel", &RefillTank_Manager::StopConsumingFuel);
    c.handler("PauseTime", &RefillTank_Manager::PauseTime);
    c.handler("ResumeConsumeFuel", &RefillTank_Manager::ResumeConsumeFuel);
    c.handler("RestFuel", &RefillTank_Manager::RestFuel);
    c.handler("updateUI", &RefillTank_Manager::updateUI);
    c.handler("isDraining", &RefillTank_Manager::isDraining);
}
