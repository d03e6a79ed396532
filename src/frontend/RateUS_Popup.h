#pragma once
// The rate-us prompt; it survives scene loads once created. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RateUS_Popup : public Behaviour {
public:
    static inline Ref<RateUS_Popup> instance;
    void Defaultpopup();
    void SetGameAsRated();
    void CheckRateUS();
};
