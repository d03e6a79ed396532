/*
 * Stores the steering scheme picked on the panel, has the camera apply it, then hides the panel.
 */
#include "vehicle/VehicleSettings.h"

#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "state/Constants.h"
#include "vehicle/VehicleCamera.h"

void VehicleSettings::onStart() {
    soundController = Object::findSingle<SoundController>();
    vehicleCamera = Object::findSingle<VehicleCamera>();
}

void VehicleSettings::ControlSelection(std::string val) {
    if (soundController) soundController->ButtonSoundPlay();
    // Must come before the camera's update below, because SetButtonsPosition takes no argument and
    // reads the scheme back from Constants. Any other value is stored as "buttons", so only two
    // values are ever written here.
    Constants::SetVehicleControl(val == "tilt" ? "tilt" : "buttons");
    // The panel is also shown outside gameplay, where there is no chase camera to update.
    vehicleCamera = Object::findSingle<VehicleCamera>();
    if (vehicleCamera) vehicleCamera->SetButtonsPosition();
    object().setActive(false);
}

REGISTER_CLASS(VehicleSettings, Behaviour) {
    c.field("soundController", &VehicleSettings::soundController);
    c.field("vehicleCamera", &VehicleSettings::vehicleCamera);
    c.handler("ControlSelection", &VehicleSettings::ControlSelection);
}
