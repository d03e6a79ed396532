#include "gameplay/levelLimoSimulator.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(levelLimoSimulator, Behaviour) {}
