#pragma once
// The free-ride result panel: pays the fare and its bonuses. Declared now; its behaviour comes with
// the free rides.
#include "platform/core/Behaviour.h"

class FreeModeSuccess : public Behaviour {
public:
    void BackButtun();
};
