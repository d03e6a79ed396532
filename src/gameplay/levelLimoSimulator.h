#pragma once
// One passenger mission: a career level or an accepted free ride. The mission itself comes with
// the passenger mission; the level bootstrap only activates the level object that carries it.
#include "platform/core/Behaviour.h"

class levelLimoSimulator : public Behaviour {};
