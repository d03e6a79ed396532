#include "freemode/FreeModeLevelActivation.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(FreeModeLevelActivation, Behaviour) { c.staticField("instance", &FreeModeLevelActivation::instance); }
