#pragma once
// Plays the current career level the way a player would: the autopilot drives to the pick-up, waits
// out the boarding, takes the rings in order (and the star when it lies near the way), drives to the
// destination and waits for the level complete panel, printing one line per game event.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/Autopilot.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"

class HealthManager;
class LevelCompleteUI;
class Rigidbody;
class SceneObject;
class UIManager;
class VehicleController;

class CareerAutoplay {
public:
    // Runs one frame of the game (the host's or the console's way).
    using FrameStep = std::function<void()>;

    struct Outcome {
        bool completed = false;
        std::string failure;      // why the level did not complete
        double gameSeconds = 0;   // game time simulated while playing
        double wallSeconds = 0;   // steady-clock time it took
        std::int32_t payout = 0;  // the level complete panel's total bonus
        int trafficContacts = 0;  // collisions of the car with traffic cars
    };

    // Game time one phase (say, the drive to the pick-up) may take before the run gives up.
    static constexpr double kPhaseCapSeconds = 300;
    // The star is worth a detour when it lies this close (metres) to the rest of the way.
    static constexpr float kStarReach = 60;

    // Career, mission mode `missionMode` (1..3), level `level` (1..10); the level screen's first visit
    // (the mission mode's unlock count when absent); then `scene` loaded and one frame of it run.
    static Result<> loadLevel(int missionMode, int level, std::string_view scene, const FrameStep& step);
    // "career:M:L" with M in 1..3 and L in 1..10.
    static bool parseSpec(std::string_view spec, int& missionMode, int& level);
    // The two numbers of a selection given apart (the console's words), in the same ranges.
    static bool parseSelection(std::string_view missionModeText, std::string_view levelText, int& missionMode,
                               int& level);

    // Plays the level the scene's LevelManager has made current, to its end or to a failure.
    Outcome play(std::ostream& out, const FrameStep& step);

private:
    enum class Phase { ToPickup, Boarding, Driving, Alighting, Done };
    enum class TargetKind { Ring, Star, Destination };
    struct Target {
        Ref<SceneObject> object;
        TargetKind kind;
    };

    Result<> findLevel();
    void planDrive();
    bool targetDone(const Target& t) const;
    void beginTarget();
    void watch(std::ostream& out);
    void event(std::ostream& out, const char* text);
    const char* phaseName() const;

    Autopilot pilot_;
    Phase phase_ = Phase::ToPickup;
    bool failed_ = false;
    std::string failure_;

    Ref<SceneObject> car_;
    Ref<VehicleController> controller_;
    Ref<Rigidbody> body_;
    Ref<HealthManager> health_;
    Ref<UIManager> ui_;
    Ref<SceneObject> levelObject_;
    Ref<SceneObject> pickup_;
    Ref<SceneObject> star_;
    Ref<SceneObject> destination_;
    std::vector<Ref<SceneObject>> rings_;  // in route order
    std::vector<Target> targets_;          // what is left to drive through after boarding
    std::size_t next_ = 0;
    float closest_ = 0;  // nearest the car came to the present target (metres)

    // What the last frame showed, to tell what changed.
    int ringsSeen_ = 0;
    bool starSeen_ = false;
    float healthSeen_ = 0;
};
