#pragma once
// A free-roam ride point: the ride's level and the car it needs. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class levelLimoSimulator_FreeMode : public Behaviour {
public:
};
