#include "frontend/VehicleSelection.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

void VehicleSelection::SetSelectedVehicle(int) { Log::error("VehicleSelection.SetSelectedVehicle is not built yet"); }
void VehicleSelection::InitVehicleLock() { Log::error("VehicleSelection.InitVehicleLock is not built yet"); }
void VehicleSelection::PurchaseActiveVehicle() {
    Log::error("VehicleSelection.PurchaseActiveVehicle is not built yet");
}
void VehicleSelection::ColorClicked(int) { Log::error("VehicleSelection.ColorClicked is not built yet"); }
void VehicleSelection::SetSelectedVehicleColor(int) {
    Log::error("VehicleSelection.SetSelectedVehicleColor is not built yet");
}
void VehicleSelection::PurchaseActiveColor() { Log::error("VehicleSelection.PurchaseActiveColor is not built yet"); }
void VehicleSelection::CenterLock() { Log::error("VehicleSelection.CenterLock is not built yet"); }
void VehicleSelection::VehicleLowerLocksEnable() {
    Log::error("VehicleSelection.VehicleLowerLocksEnable is not built yet");
}
void VehicleSelection::ColorEnable() { Log::error("VehicleSelection.ColorEnable is not built yet"); }

REGISTER_CLASS(VehicleSelection, Behaviour) {
    c.handler("SetSelectedVehicle", &VehicleSelection::SetSelectedVehicle);
    c.handler("InitVehicleLock", &VehicleSelection::InitVehicleLock);
    c.handler("PurchaseActiveVehicle", &VehicleSelection::PurchaseActiveVehicle);
    c.handler("ColorClicked", &VehicleSelection::ColorClicked);
    c.handler("SetSelectedVehicleColor", &VehicleSelection::SetSelectedVehicleColor);
    c.handler("PurchaseActiveColor", &VehicleSelection::PurchaseActiveColor);
    c.handler("CenterLock", &VehicleSelection::CenterLock);
    c.handler("VehicleLowerLocksEnable", &VehicleSelection::VehicleLowerLocksEnable);
    c.handler("ColorEnable", &VehicleSelection::ColorEnable);
}
