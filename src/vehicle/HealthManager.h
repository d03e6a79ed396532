#pragma once
// The player car's damage counter: each counted obstacle hit costs a point, a pedestrian costs all;
// shows what is left on a HUD bar and percentage, and smoke when the car is nearly wrecked.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Collider;
class Image;
class Text;
struct Collision;

class HealthManager : public Behaviour {
public:
    Ref<Text> HeathText;     // percentage left
    Ref<Image> HeathImage;   // bar; its fill is the fraction left
    float totalHeath = 1;    // full health in points
    Ref<SceneObject> smoke;  // smoke effect on the car
    float currentHeath = 0;  // points left, never below 0

    void onStart() override;

    // Counts one hit on the collided object and returns the points left.
    float SetHeath(const Collision& coll);
    // The same for an object named directly (the console has no collisions to hand); its first
    // collider is the one switched off and on again.
    float SetHeath(Ref<SceneObject> hit);
    void ResetHealth();

private:
    float countHit(SceneObject& hit, Ref<Collider> hitCollider);
    Routine ActiveOtherCollider(std::string tag, Ref<SceneObject> other, Ref<Collider> otherCollider);
};
