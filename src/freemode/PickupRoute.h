#pragma once
// The way to an accepted ride's pick-up, drawn on the minimap: dots along the roads from where the
// car stood when the ride was taken to the pick-up, each gone once the car has passed it, all gone
// when the passenger is picked up or the ride ends; a car that leaves the way gets a new one from where
// it is. From the pick-up on, the ride's own route shows.
// It makes its dots the first time a ride needs them, so a scene that never has a ride has none.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class RoadNetwork;
class levelLimoSimulator;
class levelLimoSimulator_FreeMode;

class PickupRoute : public Behaviour {
public:
    Ref<RoadNetwork> roads;               // the map's roads the way follows
    Colour colour = {1, 0.3f, 0.85f, 1};  // the route's colour on the minimap
    int mapLayer = 9;                     // the layer only the map camera sees
    float dotHeight = 70;                 // metres above the road: over the roofs, under the markers
    float dotSize = 16;                   // metres across
    float spacing = 60;                   // metres between dots along the way
    float clearance = 25;                 // no dot this close to where the car starts; the last is on the pick-up
    float passDistance = 9;               // metres (across the ground): a dot this near the car is passed
    int dotCount = 32;                    // dots made; a longer way spaces them further apart
    float offRoute = 40;                  // metres: a car this far from the rest of the way gets a new one
    float rerouteAfter = 2;               // seconds of game time between two ways dotted for one pick-up

    std::vector<Ref<SceneObject>> dots;  // made with the first route, hidden while unused
    Ref<SceneObject> pickup;             // the pick-up the dots lead to; empty while none shows
    int placed = 0;                      // dots along the present way
    int passed = 0;                      // ... of which the car has passed this many

    void onUpdate() override;

    // The way from `from` (a car heading along `heading`) to the pick-up `to`, dotted afresh.
    void ShowRoute(Vec3 from, Vec3 heading, Vec3 to);
    // Every dot hidden.
    void HideRoute();

private:
    // The pick-up of the accepted ride while it shows, else empty.
    SceneObject* shownPickup();
    void makeDots();
    void passDots(Vec3 car);
    // Whether the car is further than `offRoute` from the way it has still to drive to the last dot.
    bool offTheWay(Vec3 car) const;

    Ref<levelLimoSimulator_FreeMode> ride_;  // the ride `mission_` was looked up for
    Ref<levelLimoSimulator> mission_;
    Ref<SceneObject> car_;  // the player's car, found when a way is dotted
    double plannedAt_ = 0;  // game time the present way was dotted
    Vec3 from_;             // ... and where it began
};
