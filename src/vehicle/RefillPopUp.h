#pragma once
// The refuel offer: at a station, or on the road when the tank ran dry. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RefillPopUp : public Behaviour {
public:
    static inline Ref<RefillPopUp> instance;
};
