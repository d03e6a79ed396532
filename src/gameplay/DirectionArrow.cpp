#include "gameplay/DirectionArrow.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

REGISTER_CLASS(DirectionArrow, Behaviour) { c.staticField("instance", &DirectionArrow::instance); }
