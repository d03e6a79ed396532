/*
 * Runs the panel that offers a free-mode ride, reached from a ride point or an incoming call, and
 * acts on the player's yes or no. Opening it stores the ride and where the offer came from, then
 * either sets a fare or shows the upgrade notice when the selected vehicle's index is too low.
 * Both answers read that stored state, so the panel must be opened first. Each answer closes the
 * panel and hands the car controls back through the HUD.
 */
#include "freemode/FreeModeLevelSelection.h"

#include <string>

#include "freemode/FreeModeLevelActivation.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/PlayerController.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "state/Tags.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
// The car disarms a pick-up trigger as it stops there; a ride taken again needs it back.
void rearmPickUp(const levelLimoSimulator& mission) {
    if (!mission.start) return;
    if (mission.start->tag == Tags::kTargetTask) mission.start->setActive(true);
    // Looks at direct children only; those with another tag keep their state.
    for (std::size_t i = 0; i < mission.start->childCount(); ++i)
        if (SceneObject* child = mission.start->child(i); child->tag == Tags::kTargetTask) child->setActive(true);
}
}  // namespace

void FreeModeLevelSelection::DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode> levelFreeMode, bool isFromCall) {
    if (!levelFreeMode) {
        Log::error("FreeModeLevelSelection.DisplayFreeModeSelection: no ride to offer");
        return;
    }
    _isFromCall = isFromCall;
    object().setActive(true);
    currentLevel = levelFreeMode;
    // The minimum itself qualifies: with miniMumCarNumber 3, vehicle 3 gets the fare and vehicle 2
    // the upgrade notice.
    if (Prefs::current().getInt(PrefKeys::kSelectedVehicle, 0) >= levelFreeMode->miniMumCarNumber) {
        const int fare = Random::range(kFareLow, kFareHigh);
        // The fare goes into the mission's reward as well as the label, so the sum offered and the
        // sum stored are the same draw.
        if (Ref<levelLimoSimulator> mission = currentMission())
            mission->reward = fare;
        else
            Log::errorf("FreeModeLevelSelection: ride point '{}' has no passenger level", levelFreeMode->object().name);
        if (price) price->text = "For " + std::to_string(fare) + " Cash";
        setActiveIfSet(PickPassenger, true);
        setActiveIfSet(upgradeVehical, false);
    } else {
        // No fare is drawn here, so the mission's reward and the price text keep their earlier
        // values.
        setActiveIfSet(PickPassenger, false);
        setActiveIfSet(upgradeVehical, true);
    }
    playerInitial = Object::findSingle<PlayerController>();
    if (RefillTank_Manager::instance) RefillTank_Manager::instance->StopConsumingFuel();
}

void FreeModeLevelSelection::btnYesClicke() {
    if (currentLevel) {
        // Done before the level is switched on, so the pick-up trigger is already active when the
        // ride starts.
        if (Ref<levelLimoSimulator> mission = currentMission()) rearmPickUp(*mission);
        setActiveIfSet(currentLevel->Level, true);
        setActiveIfSet(FreeModeObjects, false);
        // Only a ride taken by call moves the car, to the player's initial position and rotation;
        // one taken at its ride point starts where the car stands.
        if (_isFromCall && playerInitial && playerInitial->initialPosition) {
            SceneObject& car = playerInitial->object();
            car.setPosition(playerInitial->initialPosition->position());
            car.setRotation(playerInitial->initialPosition->rotation());
        }
    }
    if (FreeModeLevelActivation::instance) setActiveIfSet(FreeModeLevelActivation::instance->message, false);
    object().setActive(false);
    giveCarBack();
}

void FreeModeLevelSelection::btnNoClick() {
    // Turning down a call leaves the ride point in place and the call timer alone.
    if (!_isFromCall && currentLevel) {
        SceneObject& point = currentLevel->object();
        if (Ref<FreeModeLevelActivation> calls = FreeModeLevelActivation::instance) {
            calls->ResetCallTime(60, 60);
            // The delayed return is asked of the activation object, as the point itself is about
            // to be switched off.
            calls->ActiveObjectAfterDelay(Ref<SceneObject>(&point));
        }
        point.setActive(false);
    }
    object().setActive(false);
    giveCarBack();
    // Cleared last because the branch above still needs the ride to find its point.
    currentLevel = {};
    if (RefillTank_Manager::instance) RefillTank_Manager::instance->ConsumeFuel(0);
}

// Empty when there is no ride, or the ride has no Level, so callers must test the result.
Ref<levelLimoSimulator> FreeModeLevelSelection::currentMission() const {
    if (!currentLevel || !currentLevel->Level) return {};
    return currentLevel->Level->getComponent<levelLimoSimulator>();
}

void FreeModeLevelSelection::giveCarBack() {
    // The HUD is searched for only while uiManager is empty, then kept for later answers.
    if (!uiManager) uiManager = Object::findSingle<UIManager>();
    if (uiManager)
        uiManager->EnableCarControlls();
    else
        Log::error("FreeModeLevelSelection: no HUD to hand the car back");
}

// The strings are separate from the C++ identifiers, so renaming a member does not rename its
// registered entry.
REGISTER_CLASS(FreeModeLevelSelection, Behaviour) {
    c.staticField("instance", &FreeModeLevelSelection::instance);
    c.field("FreeModeObjects", &FreeModeLevelSelection::FreeModeObjects);
    c.field("PickPassenger", &FreeModeLevelSelection::PickPassenger);
    c.field("upgradeVehical", &FreeModeLevelSelection::upgradeVehical);
    c.field("price", &FreeModeLevelSelection::price);
    c.field("uiManager", &FreeModeLevelSelection::uiManager);
    c.field("currentLevel", &FreeModeLevelSelection::currentLevel);
    c.field("_isFromCall", &FreeModeLevelSelection::_isFromCall);
    c.field("playerInitial", &FreeModeLevelSelection::playerInitial);
    c.handler("DisplayFreeModeSelection", &FreeModeLevelSelection::DisplayFreeModeSelection);
    c.handler("btnYesClicke", &FreeModeLevelSelection::btnYesClicke);
    c.handler("btnNoClick", &FreeModeLevelSelection::btnNoClick);
}
