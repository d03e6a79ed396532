#include "freemode/levelLimoSimulator_FreeMode.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(levelLimoSimulator_FreeMode, Behaviour) {}
