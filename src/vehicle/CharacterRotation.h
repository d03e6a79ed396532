#pragma once
// Turns a showroom model about its own vertical axis: with the first finger's drag, or slowly on its
// own while no finger drags.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class CharacterRotation : public Behaviour {
public:
    static constexpr float kDragFactor = -0.8f;  // degrees per pixel of drag, per unit of speed, per second
    static constexpr float kIdleFactor = -0.1f;  // degrees per second, per unit of speed

    float speed = 2;
    Ref<SceneObject> target;  // set in the scene; not used in turning

    void onUpdate() override;
};
