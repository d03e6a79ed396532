/*
 * Plays one career level frame by frame. Each pass of the loop in play() settles the next target,
 * sets the car's inputs, runs one frame through the caller's step and lets watch() compare the
 * game's objects with what it saw before. watch() moves the phase forward, and the phase decides
 * whether the car is steered. findLevel() gathers the scene's objects at the start of play(), so
 * the scene has to be loaded by then. A failure is a flag with a text: it ends the loop, and
 * play() turns it into the Outcome.
 */
#include "app/autoplay/CareerAutoplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/autoplay/PhaseWatchdog.h"
#include "app/autoplay/TrafficContactCounter.h"
#include "app/replay/StateHash.h"
#include "frontend/LevelSelection.h"
#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/LevelCompleteUI.h"
#include "hud/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "vehicle/HealthManager.h"

namespace {
// A gate the car came within arrival distance of and then left this far behind was missed.
constexpr float kMissedBy = 8;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Depth first, starting with the object itself, so the first match in child order wins. Null goes
// in and comes out as null, which lets callers pass the result of a lookup straight on.
SceneObject* taggedBelow(SceneObject* o, std::string_view tag) {
    if (!o) return nullptr;
    if (o->tag == tag) return o;
    for (std::size_t i = 0; i < o->childCount(); ++i)
        if (SceneObject* hit = taggedBelow(o->child(i), tag)) return hit;
    return nullptr;
}

// An object counts as taken when its Ref is empty, when it is about to be destroyed, or when it or
// a parent is switched off.
bool gone(const Ref<SceneObject>& o) { return !o || o->pendingDestroy() || !o->activeInHierarchy(); }

// Ground-plane distance from `p` to a polyline.
float distanceToPath(Vec3 p, const std::vector<Vec3>& path) {
    p = flat(p);
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Vec3 a = flat(path[i]), ab = flat(path[i + 1]) - a;
        float len2 = ab.lengthSquared();
        // Clamping keeps the nearest point on the segment. From (0,0,0) to (10,0,0) with p at
        // (13,0,4), 130 / 100 gives 1.3, cut to 1, so the distance is 5, measured from the end.
        // Segments shorter than a millimetre count as their first point, which avoids dividing by
        // zero.
        float t = len2 > 1e-6f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, (p - (a + ab * t)).length());
    }
    // One point makes no segment, so the loop above never ran. An empty path keeps the largest
    // float and so is near nothing.
    if (path.size() == 1) best = (p - flat(path[0])).length();
    return best;
}

// The whole text has to be a number: "3x", "+3" and " 3" are refused. `out` may already be written
// when this returns false, so use it only on success.
bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return !text.empty() && res.ec == std::errc() && res.ptr == end;
}
}  // namespace

bool CareerAutoplay::parseSpec(std::string_view spec, int& missionMode, int& level) {
    constexpr std::string_view kPrefix = "career:";
    if (spec.substr(0, kPrefix.size()) != kPrefix) return false;
    spec.remove_prefix(kPrefix.size());
    // Splits at the first colon; a later one stays in the level text and fails there. "career:2:7"
    // gives 2 and 7, while "career:2:7:1" leaves "7:1" and is refused.
    std::size_t colon = spec.find(':');
    if (colon == std::string_view::npos) return false;
    return parseSelection(spec.substr(0, colon), spec.substr(colon + 1), missionMode, level);
}

bool CareerAutoplay::parseSelection(std::string_view missionModeText, std::string_view levelText, int& missionMode,
                                    int& level) {
    // Parsed into locals so that the caller's values stay untouched unless both numbers are valid
    // and in range.
    int m = 0, l = 0;
    if (!parseInt(missionModeText, m) || !parseInt(levelText, l) || m < 1 || m > 3 || l < 1 || l > 10) return false;
    missionMode = m;
    level = l;
    return true;
}

Result<> CareerAutoplay::loadLevel(int missionMode, int level, std::string_view scene, const FrameStep& step) {
    // Set ahead of the load, so that whatever runs while the scene loads already sees this
    // selection. They stay set when the load fails.
    Constants::gameMode = Constants::GameMode::Career;
    UIController::SelectedMissionMode = missionMode;
    UIController::SelectedLevel = level;
    // The level screen's first visit creates the mission mode's unlock count.
    LevelSelection screen;
    screen.Initialize();
    // Every button that loads a level starts it at full speed; an end panel left up by an earlier
    // play (a console's second autoplay) has time stopped.
    Time::setTimeScale(1);
    if (!SceneManager::loadNow(scene)) return Failure("cannot load scene '" + std::string(scene) + "'");
    step();
    return {};
}

// Stops at the first missing part that the run cannot do without. Health, star and rings are
// optional, and the code that uses them copes with their absence. Each play() calls this again,
// which replaces the objects of an earlier level.
Result<> CareerAutoplay::findLevel() {
    car_ = Autopilot::playerCar();
    if (!car_) return Failure("no active object tagged \"Player\" to drive");
    controller_ = car_->getComponent<VehicleController>();
    body_ = car_->getComponent<Rigidbody>();
    health_ = car_->getComponent<HealthManager>();
    if (!controller_ || !body_) return Failure("the player car has no VehicleController or Rigidbody");
    ui_ = Object::findSingle<UIManager>();
    if (!ui_ || !ui_->levelComplete) return Failure("the scene has no UIManager with a level complete panel");
    Ref<LevelManager> manager = Object::findSingle<LevelManager>();
    levelLimoSimulator* level = manager ? manager->currlevel.get() : nullptr;
    if (!level) return Failure("no level is being played (LevelManager.currlevel is empty)");
    levelObject_ = Ref<SceneObject>(&level->object());
    pickup_ = Ref<SceneObject>(taggedBelow(level->start.get(), "TargetTask"));
    destination_ = Ref<SceneObject>(taggedBelow(level->destination.get(), "FinalDestination"));
    if (!pickup_ || !destination_) return Failure("the level has no pick-up or destination trigger");
    star_ = Ref<SceneObject>(taggedBelow(levelObject_->findChild("Star"), "Star"));
    // Emptied first, or a second play would list the rings twice. Only direct children of "Rings"
    // count, and their child order becomes the driving order.
    rings_.clear();
    if (SceneObject* rings = levelObject_->findChild("Rings"))
        for (std::size_t i = 0; i < rings->childCount(); ++i)
            if (SceneObject* r = rings->child(i); r->tag == "GreenPointer") rings_.emplace_back(r);
    return {};
}

const char* CareerAutoplay::phaseName() const {
    switch (phase_) {
        case Phase::ToPickup: return "the drive to the pick-up";
        case Phase::Boarding: return "the boarding";
        case Phase::Driving: return "the drive to the destination";
        case Phase::Alighting: return "the passengers stepping out";
        case Phase::Done: break;
    }
    return "the level";
}

void CareerAutoplay::event(std::ostream& out, const char* text) {
    // A longer line is cut to fit the buffer. The same text goes to StateHash and to the output;
    // 12.5 s gives "  12.50 s  pick-up".
    char line[160];
    std::snprintf(line, sizeof line, "%7.2f s  %s", Time::gameTime(), text);
    StateHash::noteEvent(line);
    // Flushed at once: a level complete line says the cash and score are stored, and a run killed
    // a moment later must not take that word with it.
    out << line << std::endl;
}

// The rings in order and the destination; the star goes in before the leg of the way it lies
// nearest to, when that is close enough to be worth the detour.
void CareerAutoplay::planDrive() {
    // Called when the boarding ends, so the first leg starts where the car stands then. The
    // destination is always the last target.
    targets_.clear();
    next_ = 0;
    for (const Ref<SceneObject>& r : rings_)
        if (!gone(r)) targets_.push_back({r, TargetKind::Ring});
    targets_.push_back({destination_, TargetKind::Destination});
    if (!star_ || gone(star_) || UIManager::isStarCollect) return;

    Ref<RoadNetwork> roads = Object::findSingle<RoadNetwork>();
    // The legs are followed as the car would drive them: each starts at the target before it, with
    // the heading in which the leg before it ended.
    Vec3 from = car_->position();
    Vec3 heading = car_->forward();
    float best = std::numeric_limits<float>::max();
    std::size_t bestLeg = 0;
    std::vector<Vec3> leg;
    for (std::size_t k = 0; k < targets_.size(); ++k) {
        Vec3 to = targets_[k].object->position();
        leg.assign(1, from);
        if (roads) {
            for (Vec3 p : roads->route(from, to, heading)) leg.push_back(p);
        } else {
            leg.push_back(to);
        }
        float d = distanceToPath(star_->position(), leg);
        // Leg k is the way that ends at target k. On a tie the earlier leg is kept.
        if (d < best) best = d, bestLeg = k;
        heading = to - leg[leg.size() - 2];
        from = to;
    }
    // Inserting at bestLeg puts the star ahead of the target which that leg leads to. For ring,
    // ring, destination with leg 1 nearest, the order becomes ring, star, ring, destination.
    if (best <= kStarReach)
        targets_.insert(targets_.begin() + static_cast<std::ptrdiff_t>(bestLeg), Target{star_, TargetKind::Star});
}

bool CareerAutoplay::targetDone(const Target& t) const {
    switch (t.kind) {
        case TargetKind::Ring: return gone(t.object);
        case TargetKind::Star: return UIManager::isStarCollect || gone(t.object);
        // The last leg is never finished here: watch() ends it when the car's body turns
        // kinematic.
        case TargetKind::Destination: return false;
    }
    return false;
}

void CareerAutoplay::beginTarget() {
    // Needs next_ to be inside targets_. Only the destination is stopped at; rings and the star
    // are driven through. closest_ starts over, so that a near pass of the previous target cannot
    // count as a miss of this one.
    const Target& t = targets_[next_];
    pilot_.begin(*car_, t.object->position(), t.kind == TargetKind::Destination);
    closest_ = std::numeric_limits<float>::max();
}

// Once a frame: what changed since the last one, as event lines.
void CareerAutoplay::watch(std::ostream& out) {
    char text[128];
    // The trigger switching off is the sign of the pick-up. The boarding check below runs in the
    // same call, so the boarding lasts only if activeControl is already off by now.
    if (phase_ == Phase::ToPickup && !pickup_->activeSelf()) {
        event(out, "pick-up");
        pilot_.release();
        phase_ = Phase::Boarding;
    }
    // The counter may rise by more than one between two looks; each ring still gets its own line.
    // From 2 to 4 prints ring 3 and ring 4.
    while (ringsSeen_ < UIManager::RingCrossingCounter) {
        ++ringsSeen_;
        std::snprintf(text, sizeof text, "ring %d of %zu", ringsSeen_, rings_.size());
        event(out, text);
    }
    if (!starSeen_ && UIManager::isStarCollect) {
        starSeen_ = true;
        event(out, "star");
    }
    if (health_) {
        // Only a drop is a hit. A rise prints nothing and just becomes the new value to compare
        // with.
        if (health_->currentHeath < healthSeen_) {
            std::snprintf(text, sizeof text, "hit (health %g of %g)", static_cast<double>(health_->currentHeath),
                          static_cast<double>(health_->totalHeath));
            event(out, text);
        }
        healthSeen_ = health_->currentHeath;
    }
    // A panel that is absent counts as not shown. When both are up, the time is given as the
    // reason. The return keeps a lost run from moving on to another phase in this call.
    bool crashed = ui_->crashedImg && ui_->crashedImg->activeSelf();
    bool timeUp = ui_->TimeImg && ui_->TimeImg->activeSelf();
    if (crashed || timeUp) {
        event(out, timeUp ? "game over: time is up" : "game over: crashed");
        failed_ = true;
        failure_ = timeUp ? "the time ran out" : "the car was wrecked";
        return;
    }
    // The drive is planned only once control is back, because the route starts from the car's
    // position and heading at that moment.
    if (phase_ == Phase::Boarding && controller_->activeControl) {
        phase_ = Phase::Driving;
        planDrive();
        beginTarget();
    }
    // This does not look at next_: the drive ends here even with targets left in the list.
    if (phase_ == Phase::Driving && body_->isKinematic()) {
        event(out, "destination");
        pilot_.release();
        phase_ = Phase::Alighting;
    }
    if (phase_ == Phase::Alighting && ui_->levelComplete->activeSelf()) {
        // The panel pays out before its first frame.
        Ref<LevelCompleteUI> panel = ui_->levelComplete->getComponent<LevelCompleteUI>();
        // Leaving the phase as it is repeats this check next frame, until the bonus and totals
        // printed below include the payout. A panel without LevelCompleteUI is not waited for and
        // prints a bonus of 0.
        if (panel && !panel->started()) return;
        std::snprintf(text, sizeof text, "level complete: %+d (cash %d, score %d)", panel ? panel->totalBonus : 0,
                      Constants::GetTotalCash(), Constants::GetTotalScore());
        event(out, text);
        phase_ = Phase::Done;
    }
}

CareerAutoplay::Outcome CareerAutoplay::play(std::ostream& out, const FrameStep& step) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    const double gameStart = Time::gameTime();
    Outcome outcome;
    phase_ = Phase::ToPickup;
    failed_ = false;
    if (Result<> found = findLevel(); !found) {
        failure_ = found.why();
        outcome.failure = failure_;
        out << "cannot play the level: " << failure_ << "\n";
        return outcome;
    }
    Autopilot::answerSteeringQuestion();  // a first start asks before the drive
    // watch() reports differences only, so it has to start from the present values; a star
    // collected before this play gives no "star" line.
    ringsSeen_ = UIManager::RingCrossingCounter;
    starSeen_ = UIManager::isStarCollect;
    healthSeen_ = health_ ? health_->currentHeath : 0;
    pilot_.begin(*car_, pickup_->position(), true);
    // A second play of the same car counts afresh on the counter of the first.
    Ref<TrafficContactCounter> contacts = car_->getComponent<TrafficContactCounter>();
    if (!contacts) contacts = Ref<TrafficContactCounter>(&car_->addComponent<TrafficContactCounter>());
    contacts->contacts = 0;

    PhaseWatchdog<Phase> watchdog(phase_, kPhaseCapSeconds);
    while (phase_ != Phase::Done && !failed_) {
        // Looked at on each pass because a frame can unload the scene, which empties these Refs.
        // The run then ends with a reason.
        if (!car_ || !ui_ || !levelObject_) {
            failed_ = true;
            failure_ = "the level was unloaded while it was played";
            break;
        }
        if (phase_ == Phase::Driving) {
            // A loop, since several targets in a row may already be gone. It stops at the
            // destination at the latest, as that is never done. It has to come before the miss
            // check, or a ring just taken would be called missed.
            while (next_ < targets_.size() && targetDone(targets_[next_])) {
                if (++next_ < targets_.size()) beginTarget();
            }
            if (next_ < targets_.size()) {
                // A gate the car drove past without taking it is left behind.
                float d = pilot_.distanceLeft();
                closest_ = std::min(closest_, d);
                // A miss takes both a near pass and a departure: nearest 2.4 m and now 8.5 m away
                // is one. A car that has come no nearer than 5 m is still on its way and keeps
                // trying.
                if (targets_[next_].kind != TargetKind::Destination && closest_ <= Autopilot::kArrivalRadius &&
                    d > kMissedBy && next_ + 1 < targets_.size()) {
                    char text[64];
                    std::snprintf(text, sizeof text, "missed the %s",
                                  targets_[next_].kind == TargetKind::Ring ? "ring" : "star");
                    event(out, text);
                    ++next_;
                    beginTarget();
                }
            }
        }
        // While boarding and alighting no inputs are set; watch() let go of them when those phases
        // began.
        if (phase_ == Phase::ToPickup || phase_ == Phase::Driving) pilot_.steer();
        step();
        watch(out);
        // Asked after watch(), so it judges the phase that this frame ended in.
        if (watchdog.overran(phase_)) {
            char text[128];
            std::snprintf(text, sizeof text, "%s took longer than %.0f s of game time", phaseName(), kPhaseCapSeconds);
            failed_ = true;
            failure_ = text;
            event(out, ("gave up: " + failure_).c_str());
        }
    }
    // Every way out of the loop passes here, so no pedal stays pressed after the run.
    pilot_.release();

    outcome.completed = phase_ == Phase::Done;
    outcome.failure = outcome.completed ? std::string() : failure_;
    outcome.gameSeconds = Time::gameTime() - gameStart;
    outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (outcome.completed)
        if (Ref<LevelCompleteUI> panel = ui_->levelComplete->getComponent<LevelCompleteUI>())
            outcome.payout = panel->totalBonus;
    // 120 s of game time in 2 s prints 60x; a wall time of zero prints 0x instead of dividing by
    // it.
    char summary[160];
    std::snprintf(summary, sizeof summary, "simulated %.1f s of game time in %.2f s: %.0fx real time\n",
                  outcome.gameSeconds, outcome.wallSeconds,
                  outcome.wallSeconds > 0 ? outcome.gameSeconds / outcome.wallSeconds : 0.0);
    out << summary;
    if (contacts) {
        outcome.trafficContacts = contacts->contacts;
        out << "traffic contacts: " << outcome.trafficContacts << "\n";
    }
    if (!outcome.completed) out << "the level did not complete: " << outcome.failure << "\n";
    return outcome;
}
