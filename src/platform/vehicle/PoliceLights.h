#pragma once
// A police light bar: while `lightActive` is set its lights take turns, one lit at a time, every
// `flashInterval` seconds of game time. Headless it only keeps which one is lit; the light objects,
// when given, are shown and hidden to match.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class PoliceLights : public Behaviour {
public:
    bool lightActive = false;
    float flashInterval = 0.25f;           // seconds
    std::vector<Ref<SceneObject>> lights;  // shown one at a time
    int litIndex = -1;                     // which light is lit; -1 while off

    void onUpdate() override;

private:
    void show(int index);
    bool wasActive_ = false;
    std::int64_t since_ = 0;  // game-time tick the lights came on
};
