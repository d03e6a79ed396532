#pragma once
// Plays free roaming on a map (the city, the off-road map or the village) the way a player would: the autopilot drives into a ride point the
// car may take, accepts, picks up, drops off and takes the payment; roams until the tank runs low,
// drives to a station and refuels; then answers a call and plays that ride too. One line per event.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/autoplay/Autopilot.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"

class FreeModeLevelSelection;
class FreeModeSuccess;
class RefillPopUp;
class Rigidbody;
class SceneObject;
class UIManager;
class VehicleController;
class levelLimoSimulator;

class FreeRoamAutoplay {
public:
    using FrameStep = std::function<void()>;

    struct Outcome {
        bool completed = false;  // both rides paid
        std::string failure;
        double gameSeconds = 0;
        double wallSeconds = 0;
        int ridesPaid = 0;
        int cashEarned = 0;  // the totals of the paid rides
        int refuels = 0;
    };

    static constexpr int kRides = 2;
    // The tank counts as low at this share of its capacity.
    static constexpr float kLowFuel = 0.25f;
    static constexpr double kPhaseCapSeconds = 400;

    // "free:city", "free:offroad" or "free:village"; the map's scene name goes to `scene`.
    static bool parseSpec(std::string_view spec, std::string& scene);
    // The map's scene name ("city" is "GamePlay", "offroad" and "village" their own), or empty for
    // a map without free roaming.
    static std::string sceneOf(std::string_view map);
    // Free mode, `scene` loaded and one frame of it run.
    static Result<> load(std::string_view scene, const FrameStep& step);

    Outcome play(std::ostream& out, const FrameStep& step);

private:
    enum class Phase { ToRidePoint, ToPickup, Boarding, ToDestination, Alighting, Roaming, ToStation, AwaitCall, Done };

    Result<> findScene();
    // Waits for the scene the result panel loads again and finds its parts.
    Result<> reloaded(const FrameStep& step);
    void event(std::ostream& out, const std::string& text);
    void watch(std::ostream& out);
    bool handlePopups(std::ostream& out);
    void driveTo(Ref<SceneObject> target, bool stopThere);
    void driveToNearestRidePoint();
    void driveToNearestStation();
    void roamOn();
    float fuelLeft() const;
    float fuelCapacity() const;
    const char* phaseName() const;

    Autopilot pilot_;
    Phase phase_ = Phase::ToRidePoint;
    bool failed_ = false;
    std::string failure_;
    Outcome outcome_;
    int vehicle_ = 0;
    int roamStep_ = 0;
    bool reload_ = false;  // the result panel has asked for the map to be loaded again

    Ref<SceneObject> car_;
    Ref<VehicleController> controller_;
    Ref<Rigidbody> body_;
    Ref<UIManager> ui_;
    Ref<FreeModeLevelSelection> offer_;
    Ref<FreeModeSuccess> result_;
    Ref<RefillPopUp> refill_;
    Ref<SceneObject> target_;
    Ref<levelLimoSimulator> ride_;
    Ref<SceneObject> pickup_;
    Ref<SceneObject> destination_;
};
