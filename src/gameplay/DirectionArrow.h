#pragma once
// Points the way along a level's route. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class DirectionArrow : public Behaviour {
public:
    static inline Ref<DirectionArrow> instance;
};
