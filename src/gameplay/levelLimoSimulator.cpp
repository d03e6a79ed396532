/*
 * Runs one ride from activation to payout: onEnable publishes the level and starts the timer,
 * StartPointReached walks the passengers to the car, and DestinationReached walks them away from
 * it. Each passenger moves in a routine of its own, one walkStep a frame, and adds to the shared
 * passengerCount on arrival. The one that fills the count calls boardingDone or alightingDone.
 * Both walks use the same counter, so each phase sets it to 0 first and the two must not overlap.
 */
#include "gameplay/levelLimoSimulator.h"

#include "audio/SoundController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/TimeManage.h"
#include "hud/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/ObjectNames.h"
#include "state/Tags.h"
#include "vehicle/VehicleCamera.h"

namespace {
constexpr const char* kCanWalk = "CanWalk";
// The greeting a passenger says when the car stops at the destination.
constexpr int kArrivalGreeting = 4;
// Passengers step out this far along the way from the car to their end point.
constexpr float kStepOutFraction = 0.3f;

void setWalking(SceneObject& passenger) {
    if (auto animator = passenger.getComponent<Animator>()) animator->setBool(kCanWalk, true);
}

// One step of a walk: face the target and move to `initial` + (target - initial) * counter.
// True once the passenger is within the arrival distance.
bool walkStep(SceneObject& passenger, Vec3 initial, Vec3 target, float counter) {
    passenger.lookAt(target);
    // The share is capped at 1, which puts the passenger exactly on the target, so the distance
    // test succeeds by then at the latest. At 0.01 a step, a 10 m walk ends after about 90 steps
    // and a 20 m walk after about 95: a longer way is walked faster, not for longer.
    passenger.setPosition(initial + (target - initial) * clamp01(counter));
    return (target - passenger.position()).length() < levelLimoSimulator::kArrivalDistance;
}
}  // namespace

void levelLimoSimulator::onCreate() {
    levelmanager = object().root().getComponent<LevelManager>();
    if (!levelmanager)
        Log::errorf("levelLimoSimulator '{}': no LevelManager on the root of its hierarchy", object().name);
}

// Runs on each activation, so a ride used before gets its pick-up and ring back and its
// destination hidden again. A TimeTocomplete of 0 would make StartTime carry on with the seconds
// still left instead of setting a new limit.
void levelLimoSimulator::onEnable() {
    if (levelmanager) levelmanager->currlevel = Ref<levelLimoSimulator>(this);
    if (start) {
        start->setActive(true);
        if (SceneObject* ring = start->findChild(ObjectNames::kYellowRingPaint)) ring->setActive(true);
    }
    setActiveIfSet(destination, false);
    // The level may be activated while the scene is still being built, before the timer published itself.
    if (!TimeManage::instance) TimeManage::instance = object().root().getComponent<TimeManage>();
    if (TimeManage::instance)
        TimeManage::instance->StartTime(TimeTocomplete);
    else
        Log::errorf("levelLimoSimulator '{}': no mission timer in the scene, the level runs untimed", object().name);
}

void levelLimoSimulator::onStart() {
    recordPassengers();
    if (passengers.empty()) Log::errorf("levelLimoSimulator '{}' has no passengers", object().name);
    ui_manager = Object::findSingle<UIManager>();
    vehicleCamera = Object::findSingle<VehicleCamera>();
}

// Equal sizes mean the positions are already recorded, so later calls keep the first ones even
// after the passengers have walked off. A changed list is recorded anew from where everyone stands
// at that moment. An unset passenger gets a zero position to keep both lists on the same index.
void levelLimoSimulator::recordPassengers() {
    if (passengerIntialPosition.size() == passengers.size()) return;
    passengerIntialPosition.clear();
    passengerIntialPosition.reserve(passengers.size());
    for (const auto& p : passengers) passengerIntialPosition.push_back(p ? p->position() : Vec3{});
}

void levelLimoSimulator::StartPointReached() {
    passengerCount = 0;
    // Makes both lists equally long, which the loop below relies on, also when this is called
    // before onStart. Moving everyone back matters on a repeated ride, where the passengers still
    // stand where the last one left them.
    recordPassengers();
    for (std::size_t i = 0; i < passengers.size(); ++i)
        if (passengers[i]) passengers[i]->setPosition(passengerIntialPosition[i]);
    // Without passengers nobody would ever finish boarding and the car would stay held for good.
    if (passengers.empty()) {
        boardingDone();
        return;
    }
    for (const auto& p : passengers) startRoutine(SitInCar(p));
}

Routine levelLimoSimulator::SitInCar(Ref<SceneObject> passenger) {
    if (!passenger || !startPointCarPosition) co_return;
    float counter = 0;
    // Takes back the obstacle tag that OutOfTheCar left on the passenger at the end of an earlier
    // ride.
    passenger->tag = Tags::kUntagged;
    setWalking(*passenger);
    // Fixed for the whole walk: walkStep measures its share from here, and reading the position
    // anew each frame would compound the steps. The target, in contrast, is read every frame and
    // may move.
    const Vec3 initial = passenger->position();
    for (;;) {
        counter += kWalkSpeed;
        // Checked again on every pass, because either object may have gone during the wait for the
        // next frame.
        if (!passenger || !startPointCarPosition) co_return;
        if (walkStep(*passenger, initial, startPointCarPosition->position(), counter)) break;
        co_await endOfFrame();
    }
    passenger->setActive(false);
    passengerCount += 1;
    // With three passengers the third arrival gets here with a count of 3 and ends the boarding,
    // whichever of them it is.
    if (passengerCount >= static_cast<int>(passengers.size())) boardingDone();
}

void levelLimoSimulator::boardingDone() {
    if (vehicleCamera) vehicleCamera->isEndingPoint = false;
    if (ui_manager) ui_manager->EnableCarControlls();
}

void levelLimoSimulator::DestinationReached() {
    if (SoundController::instance) SoundController::instance->GreetingSound(kArrivalGreeting);
    if (TimeManage::instance) TimeManage::instance->StopTime();
    // Boarding left the count at the number of passengers; without the reset the first one to walk
    // away would already finish the ride.
    passengerCount = 0;
    if (passengers.empty()) {
        alightingDone();
        return;
    }
    startRoutine(EnableHuman());
}

Routine levelLimoSimulator::EnableHuman() {
    // The list is read afresh each time: a level can be edited from the console between two steps.
    for (std::size_t i = 0; i < passengers.size(); ++i) {
        // The wait comes before the first passenger too: three of them step out after 1, 2 and 3
        // seconds, while the earlier ones are still walking.
        co_await seconds(kAlightingGap);
        if (i < passengers.size()) startRoutine(OutOfTheCar(passengers[i]));
    }
}

Routine levelLimoSimulator::OutOfTheCar(Ref<SceneObject> passenger) {
    if (!passenger || !EndPointCarPosition || !passengersEndDestination) co_return;
    setWalking(*passenger);
    const Vec3 car = EndPointCarPosition->position();
    // With the car at 0 and the end point 10 m away, the passenger appears at 3 m and walks the
    // other 7, arriving after some 86 steps.
    const Vec3 initial = car + (passengersEndDestination->position() - car) * kStepOutFraction;
    // Placed while still inactive, so that the passenger does not show up for a moment where
    // boarding ended.
    passenger->setPosition(initial);
    passenger->setActive(true);
    float counter = 0;
    for (;;) {
        counter += kWalkSpeed;
        if (!passenger || !passengersEndDestination) co_return;
        if (walkStep(*passenger, initial, passengersEndDestination->position(), counter)) break;
        co_await endOfFrame();
    }
    // From now on the passenger stands in the street like any other obstacle.
    passenger->tag = Tags::kHurdles;
    passengerCount += 1;
    if (passengerCount >= static_cast<int>(passengers.size())) alightingDone();
}

// Reached from the last arrival, or straight from DestinationReached when there are no passengers.
// The second StopTime changes nothing if the timer is already stopped and its widget hidden.
void levelLimoSimulator::alightingDone() {
    if (vehicleCamera) vehicleCamera->isEndingPoint = false;
    if (TimeManage::instance) TimeManage::instance->StopTime();
    if (Constants::isFreeMode(Constants::gameMode)) {
        // Deactivating stops this routine too, once the present step returns.
        object().setActive(false);
        if (levelmanager) {
            // With no current level, CrashPopUP offers its free mode buttons again while the
            // player roams.
            levelmanager->currlevel = {};
            setActiveIfSet(levelmanager->FreeMode, true);
        }
        if (ui_manager) setActiveIfSet(ui_manager->freeModeSuccess, true);
    } else if (ui_manager) {
        ui_manager->DelayPopUpShow("LevelComplete", 0);
    } else {
        Log::errorf("levelLimoSimulator '{}': no UIManager to show the level complete panel", object().name);
    }
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

REGISTER_CLASS(levelLimoSimulator, Behaviour) {
    c.field("start", &levelLimoSimulator::start);
    c.field("destination", &levelLimoSimulator::destination);
    c.field("startPointCarPosition", &levelLimoSimulator::startPointCarPosition);
    c.field("EndPointCarPosition", &levelLimoSimulator::EndPointCarPosition);
    c.field("passengersEndDestination", &levelLimoSimulator::passengersEndDestination);
    c.field("passengers", &levelLimoSimulator::passengers);
    c.field("ui_manager", &levelLimoSimulator::ui_manager);
    c.field("vehicleCamera", &levelLimoSimulator::vehicleCamera);
    c.field("TimeTocomplete", &levelLimoSimulator::TimeTocomplete);
    c.field("levelmanager", &levelLimoSimulator::levelmanager);
    c.field("passengerIntialPosition", &levelLimoSimulator::passengerIntialPosition);
    c.field("reward", &levelLimoSimulator::reward);
    c.field("passengerCount", &levelLimoSimulator::passengerCount);
    c.handler("StartPointReached", &levelLimoSimulator::StartPointReached);
    c.handler("DestinationReached", &levelLimoSimulator::DestinationReached);
}
