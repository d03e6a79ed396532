#pragma once
// The zone ahead of a traffic car: the car halts, with a horn, while the player's car or another
// traffic car is inside, and drives on 2 seconds after the last of them has left.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class PathFollower;
class SoundController;

class TrafficController : public Behaviour {
public:
    static constexpr float kResumeDelay = 2;  // seconds after the zone empties

    Ref<PathFollower> follower;  // on the zone's parent, the car itself
    Ref<SoundController> soundController;
    // Tagged colliders inside the zone now: the car waits for all of them, not just the first to leave.
    int insideCount = 0;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Delay();

private:
    static bool haltsFor(const Collider& other);
};
