#pragma once
// Places the ride points of a free mode and sends ride calls at random intervals. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class FreeModeLevelActivation : public Behaviour {
public:
    static inline Ref<FreeModeLevelActivation> instance;
};
