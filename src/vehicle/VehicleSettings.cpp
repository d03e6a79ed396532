#include "vehicle/VehicleSettings.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VehicleSettings::ControlSelection(std::string) { Log::error("VehicleSettings.ControlSelection is not built yet"); }

REGISTER_CLASS(VehicleSettings, Behaviour) {
    c.handler("ControlSelection", &VehicleSettings::ControlSelection);
}
