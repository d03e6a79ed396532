#pragma once
// Places the ride points of a free mode, red for rides that need a better car and green for the
// rest, and sends ride calls at random intervals while the player is roaming.
#include <vector>

#include "freemode/FreemodeLevel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class levelLimoSimulator_FreeMode;

class FreeModeLevelActivation : public Behaviour {
public:
    using FreemodeLevel = ::FreemodeLevel;

    static inline Ref<FreeModeLevelActivation> instance;

    std::vector<FreemodeLevel> freeModeLevel;  // by vehicle index
    Ref<SceneObject> message;                  // the incoming-call notification
    int CarIndex = 0;
    int totalLevels = 0;  // ride points still to place

    static constexpr int kRidePoints = 6;
    static constexpr int kBetterCarPasses = 3;
    // A declined ride point comes back after this many seconds.
    static constexpr float kPointBackSeconds = 5;

    void onCreate() override;
    void onStart() override;

    void PickCall();
    void ResetCallTime(int start, int end);
    void Call();
    void ActiveObjectAfterDelay(Ref<SceneObject> o);
    Routine activeObject(Ref<SceneObject> o);

private:
    void placeRidePoints();
    // Draws a group from [low, high) and a point of it, or nothing when the groups there are missing
    // or empty.
    SceneObject* drawPoint(int low, int high) const;
    void placePoint(int low, int high, Colour colour);
    // The groups the player's car may take: [0, this).
    int groupsForCar() const;
};
