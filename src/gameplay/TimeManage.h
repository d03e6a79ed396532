#pragma once
// Counts a mission down on the HUD and ends the run when time is up. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class TimeManage : public Behaviour {
public:
    static inline Ref<TimeManage> instance;
};
