#pragma once
// The mission scene with free-roam content: one ride point whose ride is the scene's level, the ride
// offer and result panels and the call notification, loaded in a fresh run as "GamePlay".
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/FreeModeSuccess.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/MissionFixture.h"
#include "gameplay/PlayerController.h"
#include "gameplay/levelLimoSimulator.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "state/PrefKeys.h"

struct FreeRideFixture : MissionFixture {
    FreeModeLevelSelection* offer = nullptr;
    FreeModeSuccess* result = nullptr;
    levelLimoSimulator_FreeMode* ride = nullptr;
    levelLimoSimulator* mission = nullptr;
    PlayerController* player = nullptr;

    void loadFree(int vehicle = 0, Constants::GameMode mode = Constants::GameMode::Free) {
        Prefs::current().setInt(PrefKeys::kSelectedVehicle, vehicle);
        Random::seed(11);
        Constants::gameMode = mode;
        // By its path, so the scene goes by its own name, as the city does.
        ASSERT_TRUE(SceneManager::loadNow(CURBSIDE_TEST_ASSETS "/scenes/free_ride.json"));
        engine.runFrame();
        offer = get("Hud/FreeModeOffer").getComponent<FreeModeLevelSelection>().get();
        result = get("Hud/RideDone").getComponent<FreeModeSuccess>().get();
        ride = get("World/FreeRoam/Points/Ride_A").getComponent<levelLimoSimulator_FreeMode>().get();
        mission = get("World/Level_01").getComponent<levelLimoSimulator>().get();
        player = get("Car").getComponent<PlayerController>().get();
        ASSERT_TRUE(offer && result && ride && mission && player);
        ASSERT_EQ(FreeModeLevelSelection::instance.get(), offer);
    }
    // What the car's trigger reports when it takes in that object's collider.
    void enter(SceneObject& o) { player->onTriggerEnter(*o.getComponent<Collider>()); }
    bool carHeld() const { return !player->object().getComponent<VehicleController>()->activeControl; }
};
