#pragma once
// The car's fuel tank in the free modes: drains while roaming, refilled at stations. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RefillTank_Manager : public Behaviour {
public:
    static inline Ref<RefillTank_Manager> instance;
};
