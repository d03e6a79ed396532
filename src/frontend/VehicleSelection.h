#pragma once
// The vehicle screen: shows, sells and selects cars and colours. Declared now; its behaviour comes with its own screen or role.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class VehicleSelection : public Behaviour {
public:
    void SetSelectedVehicle(int index);
    void InitVehicleLock();
    void PurchaseActiveVehicle();
    void ColorClicked(int index);
    void SetSelectedVehicleColor(int index);
    void PurchaseActiveColor();
    void CenterLock();
    void VehicleLowerLocksEnable();
    void ColorEnable();
};
