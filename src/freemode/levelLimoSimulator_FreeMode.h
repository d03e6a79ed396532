#pragma once
// A ride point of the free modes: the ride's level (a passenger mission, inactive until the ride is
// accepted) and the lowest vehicle that may take it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class levelLimoSimulator_FreeMode : public Behaviour {
public:
    Ref<SceneObject> Level;
    int miniMumCarNumber = 0;  // a vehicle index
};
