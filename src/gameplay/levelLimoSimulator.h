#pragma once
// One passenger mission: a career level or an accepted free ride. When its object becomes active it
// shows the pick-up and starts the countdown; at the pick-up the passengers walk to the car and vanish
// into it, at the destination they step out one second apart and walk away, and when the last one has
// arrived a career level completes and a free ride pays out.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vec3.h"

class LevelManager;
class UIManager;
class VehicleCamera;

class levelLimoSimulator : public Behaviour {
public:
    Ref<SceneObject> start;                     // the pick-up point, with the "TargetTask" trigger
    Ref<SceneObject> destination;               // the "FinalDestination" child
    Ref<SceneObject> startPointCarPosition;     // where the car is parked at the pick-up
    Ref<SceneObject> EndPointCarPosition;       // where the car is parked at the destination
    Ref<SceneObject> passengersEndDestination;  // where the passengers walk after leaving the car
    std::vector<Ref<SceneObject>> passengers;
    Ref<UIManager> ui_manager;
    Ref<VehicleCamera> vehicleCamera;
    float TimeTocomplete = 60;  // seconds on the countdown
    Ref<LevelManager> levelmanager;
    std::vector<Vec3> passengerIntialPosition;  // as the scene placed them, recorded once
    int reward = 50;                            // what a free ride pays; unused in a career level
    int passengerCount = 0;                     // passengers done with the current walk

    // Per walk: the walk parameter grows this much a step; a passenger this close (metres) has arrived.
    static constexpr float kWalkSpeed = 0.01f;
    static constexpr float kArrivalDistance = 1.0f;
    // Game seconds between two passengers stepping out.
    static constexpr float kAlightingGap = 1.0f;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;

    // Boarding: the car has been parked at the pick-up.
    void StartPointReached();
    // Alighting: the car has been frozen and parked at the destination.
    void DestinationReached();

    Routine SitInCar(Ref<SceneObject> passenger);
    Routine EnableHuman();
    Routine OutOfTheCar(Ref<SceneObject> passenger);

private:
    void recordPassengers();
    void boardingDone();
    void alightingDone();
};
