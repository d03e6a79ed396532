#pragma once
// Counts the collisions of the car it rides on with traffic cars: the career autoplay reports them,
// so a change that makes the autopilot drive into traffic shows.
#include "platform/core/Behaviour.h"

class TrafficContactCounter : public Behaviour {
public:
    int contacts = 0;
    void onCollisionEnter(const Collision& collision) override;
};
