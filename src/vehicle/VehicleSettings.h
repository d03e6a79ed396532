#pragma once
// The in-game control settings panel: the player picks steering by on-screen buttons or by tilt;
// the choice is stored at once and the running chase camera's buttons follow it.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundController;
class VehicleCamera;

class VehicleSettings : public Behaviour {
public:
    Ref<SoundController> soundController;  // may be absent
    Ref<VehicleCamera> vehicleCamera;      // looked up again at each choice

    void onStart() override;

    // "tilt" chooses tilt steering; anything else chooses the buttons.
    void ControlSelection(std::string val);
};
