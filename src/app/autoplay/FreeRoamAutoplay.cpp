/*
 * Plays free roam rides on one map: takes a ride, drives it, collects the fare, roams until the
 * tank runs low, refuels, then waits for a call that brings the next ride, until kRides are paid.
 * play() steers, runs one frame and calls watch(), which looks first for a lost game, then for
 * open popups, and only then at the current phase. target_ is what the phases share: driveTo()
 * sets it together with the autopilot's route, and an empty target_ means there is nowhere to go
 * yet. On some maps a paid ride loads the scene again, after which every scene object has to be
 * looked up anew.
 */
#include "app/autoplay/FreeRoamAutoplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/autoplay/PhaseWatchdog.h"
#include "app/replay/StateHash.h"
#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/FreeModeSuccess.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/LevelManager.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"
#include "state/Tags.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// An empty Ref counts as not shown, so callers can pass a target that was never set.
bool shown(const Ref<SceneObject>& o) { return o && !o->pendingDestroy() && o->activeInHierarchy(); }

SceneObject* taggedBelow(SceneObject* o, std::string_view tag) {
    if (!o) return nullptr;
    if (o->tag == tag) return o;
    for (std::size_t i = 0; i < o->childCount(); ++i)
        if (SceneObject* hit = taggedBelow(o->child(i), tag)) return hit;
    return nullptr;
}

// Metres by road from the car to `to`, the way the autopilot would drive it.
float roadDistance(const SceneObject& car, Vec3 to) {
    // Adds up the pieces of the route: by way of (30,0,0) to (30,0,40) from the origin is 30 + 40
    // = 70, where the straight line is 50. Without a road network the straight line has to do.
    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    Vec3 from = car.position();
    if (!roads) return (flat(to) - flat(from)).length();
    float d = 0;
    for (Vec3 p : roads->route(from, to, car.forward())) {
        d += (flat(p) - flat(from)).length();
        from = p;
    }
    return d;
}

// The "?" stands in for a text the panel lacks, so the event line can still be written.
std::string label(const Ref<Text>& t) { return t ? t->text : std::string("?"); }
}  // namespace

bool FreeRoamAutoplay::parseSpec(std::string_view spec, std::string& scene) {
    constexpr std::string_view kPrefix = "free:";
    if (spec.substr(0, kPrefix.size()) != kPrefix) return false;
    // An unknown map name leaves `scene` empty and gives false; "free:city" gives the city's
    // scene. Without the prefix `scene` is not touched.
    scene = sceneOf(spec.substr(kPrefix.size()));
    return !scene.empty();
}

std::string FreeRoamAutoplay::sceneOf(std::string_view map) {
    if (map == "city") return SceneNames::kGamePlay;
    if (map == "offroad") return SceneNames::kOffroadGamePlay;
    if (map == "village") return SceneNames::kVillageGamePlay;
    return {};
}

Result<> FreeRoamAutoplay::load(std::string_view scene, const FrameStep& step) {
    // The mode is derived from the scene's name, and any scene but these two counts as Free. It is
    // set ahead of the load, so that whatever runs during the load sees it.
    Constants::gameMode = scene == SceneNames::kOffroadGamePlay   ? Constants::GameMode::Offroad
                          : scene == SceneNames::kVillageGamePlay ? Constants::GameMode::Village
                                                                  : Constants::GameMode::Free;
    Time::setTimeScale(1);  // as the menu's buttons do; an earlier play may have left it stopped
    if (!SceneManager::loadNow(scene)) return Failure("cannot load scene '" + std::string(scene) + "'");
    step();
    return {};
}

// Runs at the start of a play and again after a map was loaded anew, because the car, the panels
// and the `instance` objects then belong to the new scene.
Result<> FreeRoamAutoplay::findScene() {
    car_ = Autopilot::playerCar();
    if (!car_) return Failure("no active object tagged \"Player\" to drive");
    controller_ = car_->getComponent<VehicleController>();
    body_ = car_->getComponent<Rigidbody>();
    if (!controller_ || !body_) return Failure("the player car has no VehicleController or Rigidbody");
    ui_ = Object::findSingle<UIManager>();
    offer_ = FreeModeLevelSelection::instance;
    if (!ui_ || !ui_->freeModeSuccess || !offer_) return Failure("the scene has no ride offer or ride result panel");
    result_ = ui_->freeModeSuccess->getComponent<FreeModeSuccess>();
    refill_ = RefillPopUp::instance;
    if (!result_) return Failure("the ride result panel has no FreeModeSuccess");
    if (!RefillTank_Manager::instance || !refill_) return Failure("the scene has no fuel tank or refuel offer");
    if (!FreeModeLevelActivation::instance) return Failure("the scene has no ride points or calls");
    // The index of the chosen car, 0 when none is stored; ride points are compared with it.
    vehicle_ = Prefs::current().getInt(PrefKeys::kSelectedVehicle, 0);
    return {};
}

Result<> FreeRoamAutoplay::reloaded(const FrameStep& step) {
    reload_ = false;
    // The Ref to the old car going empty is the sign that the old scene is gone. Up to ten frames
    // are allowed for that; one more lets the new scene run before findScene() looks through it.
    Ref<SceneObject> old = car_;
    pilot_.release();
    for (int frame = 0; frame < 10 && old; ++frame) step();
    if (old) return Failure("the map was not loaded again after the ride");
    step();
    return findScene();
}

// Without a tank both this and the capacity read 0, which roaming takes for low fuel, since 0 <=
// 0.
float FreeRoamAutoplay::fuelLeft() const {
    return RefillTank_Manager::instance ? RefillTank_Manager::instance->remainingFuel : 0;
}

float FreeRoamAutoplay::fuelCapacity() const {
    return RefillTank_Manager::instance ? RefillTank_Manager::instance->maxFeul : 0;
}

const char* FreeRoamAutoplay::phaseName() const {
    switch (phase_) {
        case Phase::ToRidePoint: return "the drive to a ride point";
        case Phase::ToPickup: return "the drive to the pick-up";
        case Phase::Boarding: return "the boarding";
        case Phase::ToDestination: return "the drive to the destination";
        case Phase::Alighting: return "the passengers stepping out";
        case Phase::Roaming: return "roaming until the tank runs low";
        case Phase::ToStation: return "the drive to a fuel station";
        case Phase::AwaitCall: return "waiting for a call";
        case Phase::Done: break;
    }
    return "the free ride";
}

void FreeRoamAutoplay::event(std::ostream& out, const std::string& text) {
    // Text beyond the buffer is cut. The same line goes to StateHash and to the output, which is
    // flushed each time so that a run that is stopped keeps its last event.
    char line[200];
    std::snprintf(line, sizeof line, "%7.2f s  %s", Time::gameTime(), text.c_str());
    StateHash::noteEvent(line);
    out << line << std::endl;
}

void FreeRoamAutoplay::driveTo(Ref<SceneObject> target, bool stopThere) {
    // target_ changes even when the new target is empty, and the autopilot then keeps its earlier
    // route. The position is taken once, here: a target that moves is not followed unless this is
    // called again.
    target_ = target;
    if (target && car_) pilot_.begin(*car_, target->position(), stopThere);
}

void FreeRoamAutoplay::driveToNearestRidePoint() {
    Ref<SceneObject> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& point : Engine::get().findWithTag(Tags::kFreeModeTask)) {
        Ref<levelLimoSimulator_FreeMode> ride = point->getComponent<levelLimoSimulator_FreeMode>();
        // Rides that ask for a better car are passed over: with car 1, a minimum of 2 is out,
        // while 0 and 1 stay in. When none is left, target_ ends up empty, which play() reads as
        // having to wait for a call.
        if (!ride || ride->miniMumCarNumber > vehicle_) continue;
        float d = roadDistance(*car_, point->position());
        if (d < bestDistance) bestDistance = d, best = point;
    }
    driveTo(best, true);
}

void FreeRoamAutoplay::driveToNearestStation() {
    Ref<SceneObject> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& pump : Engine::get().findWithTag(Tags::kFuel)) {
        // Compared by road, as a pump close by in a straight line may be a long drive away.
        float d = roadDistance(*car_, pump->position());
        if (d < bestDistance) bestDistance = d, best = pump;
    }
    driveTo(best, true);
}

// From corner to corner of the map, the farthest intersection each time.
void FreeRoamAutoplay::roamOn() {
    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    // Without roads the target stays as it was.
    if (!roads) return;
    Ref<SceneObject> best;
    // Starts below zero so that even an intersection right under the car can be chosen when it is
    // the only one.
    float bestDistance = -1;
    for (const RoadNode* node : roads->nodes()) {
        // Measured from where the car is now, so each arrival sends it across the map again. The
        // straight line is enough here, since the aim is only to keep driving.
        float d = (flat(node->object().position()) - flat(car_->position())).length();
        if (d > bestDistance) bestDistance = d, best = Ref<SceneObject>(&const_cast<RoadNode*>(node)->object());
    }
    ++roamStep_;
    driveTo(best, true);
}

// The offer and the refuel popup can open in any phase (a ride point or a station on the way).
// True when one was open and has been answered this frame.
bool FreeRoamAutoplay::handlePopups(std::ostream& out) {
    char text[200];
    // The refuel offer goes first; a ride offer open at the same time is answered on a later
    // frame. The inputs are let go before either is answered.
    if (refill_ && refill_->object().activeSelf()) {
        pilot_.release();
        const float left = fuelLeft();
        // Fuel is bought only when the car came for it or the tank is empty. A station touched on
        // the way to a destination is declined, so the ride goes on.
        const bool wanted = phase_ == Phase::ToStation || left <= 0;
        if (wanted) {
            const int cash = Constants::GetTotalCash();
            refill_->Buy();
            // A popup still open after Buy() is taken as a refusal for want of cash, and that ends
            // the run.
            if (refill_->object().activeSelf()) {
                std::snprintf(text, sizeof text, "refuel: %d cash is not enough for %d", cash, refill_->price);
                event(out, text);
                failed_ = true;
                failure_ = "the player could not pay for fuel";
                return true;
            }
            ++outcome_.refuels;
            std::snprintf(text, sizeof text, "refuel: paid %d, tank %g of %g (cash %d)", refill_->price,
                          static_cast<double>(fuelLeft()), static_cast<double>(fuelCapacity()),
                          Constants::GetTotalCash());
            event(out, text);
            // Only a planned stop moves the phase on. After an emergency refuel the ride or the
            // roaming continues in the phase it was in.
            if (phase_ == Phase::ToStation) phase_ = Phase::AwaitCall;
        } else {
            std::snprintf(text, sizeof text, "passed a station with %g fuel, drove on", static_cast<double>(left));
            event(out, text);
            refill_->Cancel();
        }
        // Plans the route again from where the car stands. After a planned refuel the target is
        // still the station; once within the arrival radius, the wait for a call picks a new place
        // to roam to.
        if (target_) driveTo(target_, true);
        return true;
    }
    if (!offer_ || !offer_->object().activeSelf()) return false;
    pilot_.release();
    Ref<levelLimoSimulator_FreeMode> ride = offer_->currentLevel;
    // The button being shown tells whether this car may take the ride.
    const bool canTake = offer_->PickPassenger && offer_->PickPassenger->activeSelf();
    // Rides are taken only while looking for one. An offer met while roaming, on the way to fuel
    // or during another ride is turned down, and the car heads for its target again.
    const bool wanted = phase_ == Phase::ToRidePoint || phase_ == Phase::AwaitCall;
    const std::string where = ride ? ride->object().name : std::string("?");
    if (!canTake || !wanted || !ride) {
        event(out, (canTake ? "declined the ride at " : "the ride at ") + where +
                       (canTake ? std::string() : std::string(" needs a better car")));
        offer_->btnNoClick();
        if (target_) driveTo(target_, true);
        return true;
    }
    event(out, "offer at " + where + (offer_->_isFromCall ? " (a call): " : ": ") + label(offer_->price));
    offer_->btnYesClicke();
    // Looked up through the ride held since before the yes, not through the offer panel.
    ride_ = ride->Level ? ride->Level->getComponent<levelLimoSimulator>() : Ref<levelLimoSimulator>();
    if (!ride_) {
        failed_ = true;
        failure_ = "the accepted ride has no passenger level";
        return true;
    }
    // Both triggers are checked now because watch() reads the pick-up on each frame of the drive
    // there, and the destination becomes the target after boarding.
    pickup_ = Ref<SceneObject>(taggedBelow(ride_->start.get(), Tags::kTargetTask));
    destination_ = Ref<SceneObject>(taggedBelow(ride_->destination.get(), Tags::kFinalDestination));
    if (!pickup_ || !destination_) {
        failed_ = true;
        failure_ = "the accepted ride has no pick-up or destination trigger";
        return true;
    }
    event(out, "accepted");
    phase_ = Phase::ToPickup;
    driveTo(pickup_, true);
    return true;
}

void FreeRoamAutoplay::watch(std::ostream& out) {
    char text[200];
    // Tested before the popups, so that a lost ride ends the run at once. When both panels are up,
    // the time is given as the reason.
    const bool crashed = ui_->crashedImg && ui_->crashedImg->activeSelf();
    const bool timeUp = ui_->TimeImg && ui_->TimeImg->activeSelf();
    if (crashed || timeUp) {
        event(out, timeUp ? "game over: time is up" : "game over: crashed");
        failed_ = true;
        failure_ = timeUp ? "the ride's time ran out" : "the car was wrecked";
        return;
    }
    // An answered popup uses up the frame. It may have changed the phase, whose own check then
    // starts with the next frame.
    if (handlePopups(out)) return;
    switch (phase_) {
        case Phase::ToPickup:
            if (!pickup_->activeSelf()) {
                event(out, "pick-up");
                pilot_.release();
                phase_ = Phase::Boarding;
            }
            break;
        case Phase::Boarding:
            // The route to the destination is planned only when control returns, so that it starts
            // from where the car then stands.
            if (controller_->activeControl) {
                phase_ = Phase::ToDestination;
                driveTo(destination_, true);
            }
            break;
        case Phase::ToDestination:
            // The body turning kinematic marks the drop-off; merely being near the destination
            // does not.
            if (body_->isKinematic()) {
                event(out, "drop-off");
                pilot_.release();
                phase_ = Phase::Alighting;
            }
            break;
        case Phase::Alighting:
            if (result_->object().activeSelf()) {
                // Everything the report needs is read before BackButtun() is called, since that
                // may load another scene. The total comes from the panel's text, and a text that
                // does not begin with a number counts as 0.
                const int cashBefore = Constants::GetTotalCash();
                int total = 0;
                if (result_->totalCash) total = std::atoi(result_->totalCash->text.c_str());
                std::snprintf(text, sizeof text, "paid: fare %s, health bonus %s, time bonus %s, total %s (cash %d)",
                              label(result_->reward).c_str(), label(result_->passengerSatisfaction).c_str(),
                              label(result_->remainingTimeBonus).c_str(), label(result_->totalCash).c_str(),
                              cashBefore);
                event(out, text);
                ++outcome_.ridesPaid;
                outcome_.cashEarned += total;
                // Asked before the button is pressed, while the ride's own scene is still the
                // active one.
                const std::string scene = SceneManager::activeSceneName();
                result_->BackButtun();
                // Off the city the result's back button loads the map afresh (a full tank, new
                // points): carry on in the new scene once it is there.
                if (scene != SceneNames::kGamePlay && outcome_.ridesPaid < kRides) reload_ = true;
                // The last ride ends the run without waiting for a new map. Otherwise roaming
                // starts, but with a reload pending no target is chosen yet: play() does that in
                // the new scene, as the old intersections go with the old one.
                if (outcome_.ridesPaid >= kRides) {
                    phase_ = Phase::Done;
                } else {
                    phase_ = Phase::Roaming;
                    if (!reload_) roamOn();
                }
            }
            break;
        case Phase::Roaming:
            // Checked ahead of the arrival, so that a car with little fuel goes to a station
            // rather than across the map once more.
            if (fuelLeft() <= fuelCapacity() * kLowFuel) {
                std::snprintf(text, sizeof text, "fuel low: %g of %g", static_cast<double>(fuelLeft()),
                              static_cast<double>(fuelCapacity()));
                event(out, text);
                phase_ = Phase::ToStation;
                driveToNearestStation();
                // No pump found leaves target_ empty; the ToStation phase then searches again on
                // each frame.
                if (target_) event(out, "heading for " + target_->parent()->name);
            } else if (pilot_.arrived() || !target_) {
                roamOn();
            }
            break;
        case Phase::AwaitCall: {
            Ref<SceneObject> message = FreeModeLevelActivation::instance->message;
            // A call is picked up only while the player has control. The phase stays AwaitCall,
            // one of the two in which handlePopups() accepts an offer, so the ride the call brings
            // is taken there.
            if (shown(message) && controller_->activeControl) {
                event(out, "call answered");
                pilot_.release();
                FreeModeLevelActivation::instance->PickCall();
            } else if (pilot_.arrived() || !target_) {
                roamOn();
            }
            break;
        }
        case Phase::ToRidePoint:
            // The point may be switched off while the car is on its way, and another one is then
            // chosen. An empty target is searched for again in the same way.
            if (!shown(target_)) driveToNearestRidePoint();
            break;
        case Phase::ToStation:
            if (!shown(target_)) driveToNearestStation();
            break;
        case Phase::Done: break;
    }
}

FreeRoamAutoplay::Outcome FreeRoamAutoplay::play(std::ostream& out, const FrameStep& step) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    const double gameStart = Time::gameTime();
    // Rides, refuels and earnings are added up in this member while playing, so a second play has
    // to start from zero.
    outcome_ = {};
    failed_ = false;
    phase_ = Phase::ToRidePoint;
    if (Result<> found = findScene(); !found) {
        outcome_.failure = found.why();
        out << "cannot roam: " << outcome_.failure << "\n";
        return outcome_;
    }
    Autopilot::answerSteeringQuestion();  // a first start asks before the drive
    driveToNearestRidePoint();
    if (target_) {
        event(out, "roaming to " + target_->name);
    } else if (!FreeModeLevelActivation::instance->message) {
        // With no ride point to drive to and no call message in the scene, no ride could ever
        // start, so the run ends before driving.
        outcome_.failure = "no ride point the car may take is on the map, and no calls come";
        out << "cannot roam: " << outcome_.failure << "\n";
        return outcome_;
    } else {
        // The village places only the rides of better cars: the first ride comes as a call.
        phase_ = Phase::AwaitCall;
        // Gives the car somewhere to drive while it waits for the call.
        roamOn();
        event(out, "no ride point for this car: roaming until a call comes");
    }

    PhaseWatchdog<Phase> watchdog(phase_, kPhaseCapSeconds);
    while (phase_ != Phase::Done && !failed_) {
        // Has to come before the check below: loading the map again empties the old Refs, which
        // would otherwise pass for an unloaded scene.
        if (reload_) {
            if (Result<> again = reloaded(step); !again) {
                failed_ = true;
                failure_ = again.why();
                break;
            }
            event(out, "the map was loaded again");
            roamOn();
        }
        if (!car_ || !ui_ || !offer_ || !result_) {
            failed_ = true;
            failure_ = "the scene was unloaded while it was played";
            break;
        }
        // Waiting for a call counts as driving, because the car roams meanwhile. Inputs are set
        // only while the game leaves control with the player.
        const bool driving = phase_ == Phase::ToRidePoint || phase_ == Phase::ToPickup ||
                             phase_ == Phase::ToDestination || phase_ == Phase::Roaming || phase_ == Phase::ToStation ||
                             phase_ == Phase::AwaitCall;
        if (driving && controller_->activeControl) pilot_.steer();
        step();
        watch(out);
        // Roaming lasts until the fuel runs low, so the cap has to be longer than a full tank
        // takes to get there.
        if (watchdog.overran(phase_)) {
            char text[128];
            std::snprintf(text, sizeof text, "%s took longer than %.0f s of game time", phaseName(), kPhaseCapSeconds);
            failed_ = true;
            failure_ = text;
            event(out, "gave up: " + failure_);
        }
    }
    // Reached from every exit of the loop, so that the car is left with no input held.
    pilot_.release();
    outcome_.completed = phase_ == Phase::Done;
    outcome_.failure = outcome_.completed ? std::string() : failure_;
    outcome_.gameSeconds = Time::gameTime() - gameStart;
    outcome_.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    // The speed is game time over wall time: 600 s in 4 s prints 150x, and a wall time of zero
    // prints 0x.
    char summary[200];
    std::snprintf(summary, sizeof summary, "simulated %.1f s of game time in %.2f s: %.0fx real time\n",
                  outcome_.gameSeconds, outcome_.wallSeconds,
                  outcome_.wallSeconds > 0 ? outcome_.gameSeconds / outcome_.wallSeconds : 0.0);
    out << summary;
    out << "rides paid: " << outcome_.ridesPaid << ", earned " << outcome_.cashEarned << ", refuels "
        << outcome_.refuels << "\n";
    if (!outcome_.completed) out << "the free ride did not complete: " << outcome_.failure << "\n";
    return outcome_;
}
