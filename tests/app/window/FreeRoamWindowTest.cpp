// Free roaming in the city as the window draws it (Xvfb and software GL in the suite): the fuel gauge
// and the minimap over the city, a ride point's coloured particles, the ride offer and the ride
// result, checked by pixel probes. CURBSIDE_TEST_PICTURES=DIR keeps each picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/PickupRoute.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "minimap/MiniMapController.h"
#include "minimap/makeMapObject.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

namespace {
class FreeRoamWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
        ASSERT_NO_FATAL_FAILURE(loadFreeRoam("GamePlay"));
        ASSERT_TRUE(FreeModeLevelActivation::instance && FreeModeLevelSelection::instance);
    }
    // The colour at the middle of the drawn UI object called `name` (the first of that name, below
    // an object called `under` when one is given).
    Rgb at(const std::string& name, const char* under = nullptr) const {
        auto below = [under](const SceneObject* o) {
            for (; under && o; o = o->parent())
                if (o->name == under) return true;
            return !under;
        };
        for (const UiNode& n : layout.nodes())
            if (n.object->name == name && below(n.object)) {
                const UiAffine::Point c = n.centre();
                return pixel(static_cast<int>(c.x), static_cast<int>(c.y));
            }
        ADD_FAILURE() << name << " is not drawn";
        return {0, 0, 0};
    }
    // The colour the minimap panel shows for world point `p`.
    Rgb onMap(Vec3 p) {
        const UiNode* panel = node("MiniMap");
        const Vec3 v = Object::findSingle<MiniMapController>()->mapCamera->worldToViewportPoint(p);
        const auto c = panel->corners();
        const float x = c[0].x + (c[3].x - c[0].x) * v.x + (c[1].x - c[0].x) * v.y;
        const float y = c[0].y + (c[3].y - c[0].y) * v.x + (c[1].y - c[0].y) * v.y;
        return pixel(static_cast<int>(x), static_cast<int>(y));
    }
    // The route's pink on the minimap.
    static bool routeColoured(Rgb s) { return s.r > 0.7f && s.b > 0.55f && s.g < 0.5f; }
    // A placed ride point whose ride the first car may take.
    SceneObject* greenPoint() const {
        for (const FreemodeLevel& g : FreeModeLevelActivation::instance->freeModeLevel)
            for (const Ref<SceneObject>& p : g.levels)
                if (p->activeSelf() && p->getComponent<levelLimoSimulator_FreeMode>()->miniMumCarNumber == 0)
                    return p.get();
        return nullptr;
    }
};
}  // namespace

TEST_F(FreeRoamWindowTest, TheGaugeAndTheMinimapSitOverTheCityAndARidePointGlowsGreen) {
    SceneObject* point = greenPoint();
    ASSERT_TRUE(point);
    // The car 14 m short of the point, facing it, in its lane.
    const Vec3 p = point->position();
    const Vec3 back = point->forward() * -14.0f + point->right() * 2.0f;
    car->setPosition({p.x + back.x, car->position().y, p.z + back.z});
    car->setRotation(point->rotation());
    frames(60);
    picture("free_roam");
    // The fuel gauge's bar is orange, the tank full.
    ASSERT_TRUE(drawn("FuelGauge"));
    const Rgb bar = at("Bar", "FuelGauge");
    EXPECT_GT(bar.r, bar.g + 0.1f);
    EXPECT_GT(bar.g, bar.b + 0.1f);
    // The minimap shows the map camera's view: each placed ride point's marker in its colour where
    // the point lies (markers of points close together may cover each other), the car's in white.
    ASSERT_TRUE(drawn("MiniMap"));
    int placed = 0, shown = 0;
    for (const FreemodeLevel& g : FreeModeLevelActivation::instance->freeModeLevel)
        for (const Ref<SceneObject>& q : g.levels) {
            if (!q->activeSelf() || Vec3::distance(q->position(), car->position()) < 40) continue;
            ++placed;
            const Colour want = q->getComponent<makeMapObject>()->color;
            const Rgb s = onMap(q->position());
            shown += std::fabs(s.r - want.r) + std::fabs(s.g - want.g) + std::fabs(s.b - want.b) < 0.4f ? 1 : 0;
        }
    ASSERT_GE(placed, 2);
    EXPECT_GE(shown, placed - 1);
    const Rgb carMark = onMap(car->position());
    EXPECT_GT(std::min({carMark.r, carMark.g, carMark.b}), 0.85f);
    // Green particles rise from the ride point, a few metres above the road.
    int green = 0, looked = 0;
    for (float up = 1.0f; up <= 4.0f; up += 0.5f) {
        int x = 0, y = 0;
        if (!project({p.x, p.y + up, p.z}, x, y)) continue;
        for (int dx = -12; dx <= 12; dx += 4)
            if (x + dx >= 0 && x + dx < w && y >= 0 && y < h) {
                ++looked;
                const Rgb s = pixel(x + dx, y);
                green += s.g > s.r + 0.15f && s.g > s.b + 0.1f ? 1 : 0;
            }
    }
    ASSERT_GT(looked, 0) << "the ride point is out of view";
    EXPECT_GT(green, 3);
}

TEST_F(FreeRoamWindowTest, TheRideOfferAndTheRideResultAreReadable) {
    SceneObject* point = greenPoint();
    ASSERT_TRUE(point);
    FreeModeLevelSelection& offer = *FreeModeLevelSelection::instance;
    offer.DisplayFreeModeSelection(point->getComponent<levelLimoSimulator_FreeMode>(), false);
    frames(2);
    picture("ride_offer");
    ASSERT_TRUE(drawn("PickPassenger"));
    EXPECT_FALSE(drawn("UpgradeVehicle"));
    EXPECT_FALSE(drawn("FuelGauge")) << "the offer stops the tank and hides its gauge";
    // The buttons' blue faces show through the dimmed backdrop.
    for (const char* button : {"AcceptBtn", "DeclineBtn"}) {
        const Rgb face = at(button);
        EXPECT_GT(face.b, face.r + 0.2f) << button;
    }

    // The result panel pays and shows the amounts; its button is there to leave it.
    Ref<UIManager> hud = Object::findSingle<UIManager>();
    ASSERT_TRUE(hud);
    SceneObject* result = hud->freeModeSuccess.get();
    ASSERT_TRUE(result);
    offer.object().setActive(false);
    result->setActive(true);
    frames(2);
    picture("ride_result");
    ASSERT_TRUE(drawn("Total"));
    const Rgb face = at("BackBtn");
    EXPECT_GT(face.b, face.r + 0.2f);
}

// With a passenger aboard, the minimap shows the way to the destination, point by point, and the
// legend beside it says what its colours mean.
TEST_F(FreeRoamWindowTest, TheRideUnderWayShowsItsRouteOnTheMinimapBesideALegend) {
    SceneObject* point = greenPoint();
    ASSERT_TRUE(point);
    Ref<SceneObject> level = point->getComponent<levelLimoSimulator_FreeMode>()->Level;
    ASSERT_TRUE(level);
    Ref<levelLimoSimulator> mission = level->getComponent<levelLimoSimulator>();
    ASSERT_TRUE(mission && mission->destination);
    SceneObject* route = mission->destination->findChild("Route");
    ASSERT_TRUE(route && route->child(0));
    const SceneObject& points = *route->child(0);
    ASSERT_GT(points.childCount(), 2u);
    auto shownOnMap = [&] {
        int n = 0;
        for (std::size_t i = 0; i < points.childCount(); ++i) n += routeColoured(onMap(points.child(i)->position()));
        return n;
    };
    frames(30);
    picture();
    EXPECT_TRUE(drawn("MapLegend")) << "the legend shows with the minimap";
    EXPECT_TRUE(drawn("Label", "Route"));
    EXPECT_EQ(shownOnMap(), 0) << "no route before a ride";

    level->setActive(true);
    mission->destination->setActive(true);
    frames(30);
    picture("minimap_route");
    EXPECT_GE(shownOnMap(), static_cast<int>(points.childCount()) - 1);
}

// A ride taken from a call is dotted on the minimap from the car's start pose to the pick-up, before
// the passenger is aboard; the dots the car has passed are gone.
TEST_F(FreeRoamWindowTest, ACalledRideShowsTheWayToItsPickUpOnTheMinimap) {
    SceneObject* point = greenPoint();
    ASSERT_TRUE(point);
    FreeModeLevelSelection& offer = *FreeModeLevelSelection::instance;
    offer.DisplayFreeModeSelection(point->getComponent<levelLimoSimulator_FreeMode>(), true);
    frames(2);
    offer.btnYesClicke();
    frames(30);
    picture("minimap_pickup_route");
    Ref<PickupRoute> route = Object::findSingle<PickupRoute>();
    ASSERT_TRUE(route && route->pickup);
    ASSERT_GT(route->placed, 2);
    auto shownOnMap = [&](int from) {
        int n = 0;
        for (int i = from; i < route->placed; ++i)
            n += routeColoured(onMap(route->dots[static_cast<std::size_t>(i)]->position()));
        return n;
    };
    EXPECT_GE(shownOnMap(0), route->placed - 1);

    // Past the second dot: the first two are gone from the map, the rest still show.
    const Vec3 second = route->dots[1]->position();
    car->setPosition({second.x, car->position().y, second.z});
    frames(30);
    picture("minimap_pickup_route_passed");
    EXPECT_EQ(route->passed, 2);
    EXPECT_FALSE(routeColoured(onMap(route->dots[0]->position())));
    EXPECT_GE(shownOnMap(2), route->placed - 3);
}
