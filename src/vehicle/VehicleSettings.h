#pragma once
// The in-game control scheme choice. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class VehicleSettings : public Behaviour {
public:
    void ControlSelection(std::string val);
};
