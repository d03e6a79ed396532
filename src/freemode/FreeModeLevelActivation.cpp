/*
 * Sets up the ride points when a free-mode scene starts, then runs a repeating timer that
 * announces ride calls. Call only shows the notification; PickCall draws the ride and passes it to
 * FreeModeLevelSelection, which reports a declined ride point back through ResetCallTime and
 * ActiveObjectAfterDelay. CarIndex splits the ride groups in two: those up to and including the
 * car's own index are open to it, the later ones need a better car. It is read once in onStart,
 * before the points are placed, because both placing and drawing depend on it.
 */
#include "freemode/FreeModeLevelActivation.h"

#include <algorithm>

#include "freemode/FreeModeLevelSelection.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/PlayerController.h"
#include "minimap/makeMapObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

namespace {
// Calls wait while the car is held: at a ride offer, a refuel offer, a wreck or a passenger stop.
// Answering one then would hand the car back in the middle of whatever holds it.
bool playerHasControl() {
    Ref<PlayerController> player = Object::findSingle<PlayerController>();
    // No player or no vehicle controller counts as no control, so a call waits in that case too.
    if (!player) return false;
    Ref<VehicleController> controller = player->object().getComponent<VehicleController>();
    return controller && controller->activeControl;
}
}  // namespace

void FreeModeLevelActivation::onCreate() { instance = Ref<FreeModeLevelActivation>(this); }

void FreeModeLevelActivation::onStart() {
    // Hidden before the mode test, so the notification is off in career mode as well, where no
    // points are placed and no timer starts.
    setActiveIfSet(message, false);
    if (Constants::gameMode == Constants::GameMode::Career) return;
    CarIndex = Prefs::current().getInt(PrefKeys::kSelectedVehicle, 0);
    placeRidePoints();
    // The first call comes after 10 to 14 seconds and the next ones 60 to 79 seconds apart. Both
    // values are drawn once, so the spacing stays the same until ResetCallTime draws new ones.
    const int first = Random::range(10, 15);
    const int every = Random::range(60, 80);
    invokeRepeating("Call", static_cast<float>(first), static_cast<float>(every));
}

// Vehicle 2 with five groups gives 3, that is groups 0 to 2. A vehicle index past the last group
// opens all of them, and a negative one opens none.
int FreeModeLevelActivation::groupsForCar() const {
    return std::clamp(CarIndex + 1, 0, static_cast<int>(freeModeLevel.size()));
}

// An empty range returns null without a message, as it is a normal result for the callers; an
// empty group or an unset point is a scene error and is logged. Each draw is independent, so the
// same point can come up more than once.
SceneObject* FreeModeLevelActivation::drawPoint(int low, int high) const {
    if (low >= high) return nullptr;
    const int g = Random::range(low, high);
    const auto& points = freeModeLevel[static_cast<std::size_t>(g)].levels;
    if (points.empty()) {
        Log::errorf("FreeModeLevelActivation: ride group {} has no points", g);
        return nullptr;
    }
    const int p = Random::range(0, static_cast<int>(points.size()));
    SceneObject* point = points[static_cast<std::size_t>(p)].get();
    if (!point) Log::errorf("FreeModeLevelActivation: ride point {} of group {} is missing", p, g);
    return point;
}

// Colours the particles and the map marker alike, so the point looks the same in the world and on
// the map. When a point is drawn twice, the second placing just repeats the first.
void FreeModeLevelActivation::placePoint(int low, int high, Colour colour) {
    SceneObject* point = drawPoint(low, high);
    if (!point) return;
    point->setActive(true);
    if (auto particles = point->getComponentInChildren<ParticleSystem>(true)) particles->startColour = colour;
    if (auto marker = point->getComponentInChildren<makeMapObject>(true)) marker->color = colour;
}

void FreeModeLevelActivation::placeRidePoints() {
    const Constants::GameMode mode = Constants::gameMode;
    // The village sets no count, so it places only the rides of better cars.
    if (mode == Constants::GameMode::Free || mode == Constants::GameMode::Offroad) totalLevels = kRidePoints;
    const int groups = static_cast<int>(freeModeLevel.size());
    // With vehicle 1, five groups and six points, three red points are drawn from groups 2 to 4
    // and three are left for green from groups 0 and 1. A car that already covers the last group
    // skips every pass without using up the count, so all six turn green.
    for (int pass = 0; pass < kBetterCarPasses; ++pass) {
        if (CarIndex + 1 >= groups) continue;
        const int low = std::max(CarIndex + 1, 0);
        // Counted down even if placePoint then finds no point. Where the count started at 0 it
        // ends at -3, and the green loop below does not run.
        totalLevels -= 1;
        placePoint(low, groups, Colour::red());
    }
    const int carGroups = groupsForCar();
    if (totalLevels > 0 && carGroups == 0)
        Log::errorf("FreeModeLevelActivation: no ride group for vehicle {}", CarIndex);
    for (int i = 0; i < totalLevels; ++i) placePoint(0, carGroups, Colour::green());
}

void FreeModeLevelActivation::Call() {
    Ref<FreeModeLevelSelection> offer = FreeModeLevelSelection::instance;
    // currentLevel is set from the moment a ride is offered until it is declined or its result
    // panel is left, so no call is announced during a ride. The timer keeps repeating meanwhile.
    if (!offer || offer->currentLevel) return;
    if (!playerHasControl()) return;
    setActiveIfSet(message, true);
}

// All checks come before the controls are taken, so a failed pick leaves the player driving and
// the notification as it was.
void FreeModeLevelActivation::PickCall() {
    if (!playerHasControl()) {
        Log::debug("FreeModeLevelActivation.PickCall: the car is held, the call waits");
        return;
    }
    SceneObject* point = drawPoint(0, groupsForCar());
    Ref<levelLimoSimulator_FreeMode> ride =
        point ? point->getComponent<levelLimoSimulator_FreeMode>() : Ref<levelLimoSimulator_FreeMode>();
    if (!ride) {
        Log::errorf("FreeModeLevelActivation.PickCall: no ride for vehicle {}", CarIndex);
        return;
    }
    // Without a panel to offer it in, taking the car would leave it held for good.
    if (!FreeModeLevelSelection::instance) {
        Log::error("FreeModeLevelActivation.PickCall: the scene has no ride offer panel");
        return;
    }
    if (Ref<PlayerController> player = Object::findSingle<PlayerController>()) player->DisablePlayerControls();
    FreeModeLevelSelection::instance->DisplayFreeModeSelection(ride, true);
    // The call has been answered: this hides the notification and puts the next one 50 to 69
    // seconds away.
    ResetCallTime(60, 60);
}

// Both arguments are centres of a 20-second window: 60 draws from 50 to 69. Arguments below 10
// could give negative times.
void FreeModeLevelActivation::ResetCallTime(int start, int end) {
    // The old timer has to go first, or it would go on running beside the new one. The name must
    // match the one given to invokeRepeating.
    cancelInvoke("Call");
    const int first = Random::range(start - 10, start + 10);
    const int every = Random::range(end - 10, end + 10);
    invokeRepeating("Call", static_cast<float>(first), static_cast<float>(every));
    setActiveIfSet(message, false);
}

void FreeModeLevelActivation::ActiveObjectAfterDelay(Ref<SceneObject> o) { startRoutine(activeObject(o)); }

// The Ref is taken by value so that the coroutine holds its own copy across the wait; a reference
// could outlive what it refers to. It is tested afterwards because the object may be gone by then.
Routine FreeModeLevelActivation::activeObject(Ref<SceneObject> o) {
    co_await seconds(kPointBackSeconds);
    if (o) o->setActive(true);
}

REGISTER_CLASS(FreeModeLevelActivation, Behaviour) {
    c.staticField("instance", &FreeModeLevelActivation::instance);
    c.field("freeModeLevel", &FreeModeLevelActivation::freeModeLevel);
    c.field("message", &FreeModeLevelActivation::message);
    c.field("CarIndex", &FreeModeLevelActivation::CarIndex);
    c.field("totalLevels", &FreeModeLevelActivation::totalLevels);
    c.handler("PickCall", &FreeModeLevelActivation::PickCall);
    c.handler("ResetCallTime", &FreeModeLevelActivation::ResetCallTime);
    c.handler("Call", &FreeModeLevelActivation::Call);
    c.handler("ActiveObjectAfterDelay", &FreeModeLevelActivation::ActiveObjectAfterDelay);
}
