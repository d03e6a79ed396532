#include "freemode/FreeModeSuccess.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void FreeModeSuccess::BackButtun() { Log::error("FreeModeSuccess.BackButtun is not built yet"); }

REGISTER_CLASS(FreeModeSuccess, Behaviour) { c.handler("BackButtun", &FreeModeSuccess::BackButtun); }
