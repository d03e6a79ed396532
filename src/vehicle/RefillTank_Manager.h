#pragma once
// The car's fuel tank in the free modes: drains a unit a second of game time while the car is driven,
// shows what is left on the HUD gauge and opens the refuel offer when it runs dry.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Image;
class Text;

class RefillTank_Manager : public Behaviour {
public:
    static inline Ref<RefillTank_Manager> instance;

    float maxFeul = 0;               // capacity in fuel units
    float remainingFuel = 0;         // one unit lasts one second of driving
    Ref<SceneObject> fuelDisplayer;  // the HUD gauge
    Ref<SceneObject> fuelPopUp;      // carries the RefillPopUp
    Ref<Text> fuelCounterText;
    Ref<Image> bar;

    void onCreate() override;

    // A non-zero `fuel` replaces capacity and amount; then the gauge shows and the one drain (re)starts.
    void ConsumeFuel(float fuel);
    void StopConsumingFuel();
    void PauseTime();
    void ResumeConsumeFuel();
    void RestFuel(float newTime);
    void updateUI();

    // Whether a drain routine is running (the console and tests watch it).
    bool isDraining() const { return runningRoutineCount() > 0; }

private:
    Routine consumeFuel();
    void stopDrain();
    RoutineHandle drain_;
};
