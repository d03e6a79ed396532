// The way to an accepted ride's pick-up on the minimap: dots from where the car stands to the
// pick-up, gone one by one as the car passes them, all gone at the pick-up or when the ride is over;
// along the roads when the map has them.
#include <gtest/gtest.h>

#include "FreeRideFixture.h"

#include <cmath>
#include <string>

#include "freemode/PickupRoute.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"
#include "platform/ui/Image.h"

namespace {
struct PickupRouteTest : FreeRideFixture {
    PickupRoute* route = nullptr;

    // The free ride loaded, the car at its start pose, and the route on an object of its own: a dot
    // every 6 m, none within 3 m of the car, passed within 2 m.
    void load() {
        loadFree();
        route = &engine.createObject("PickupRoute").addComponent<PickupRoute>();
        route->spacing = 6;
        route->clearance = 3;
        route->passDistance = 2;
        route->dotCount = 8;
        SceneObject& car = get("Car");
        const Vec3 start = get("CarStartMarker").position();
        car.setPosition(start);
        engine.runFrame();
    }
    // The ride offered by a call and accepted: the car goes back to its start pose.
    void takeCalledRide() {
        player->DisablePlayerControls();
        offer->DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode>(ride), true);
        engine.runFrame();
        offer->btnYesClicke();
        engine.runFrame();
    }
    int shown() const {
        int n = 0;
        for (const Ref<SceneObject>& d : route->dots) n += d->activeSelf() ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(PickupRouteTest, ACalledRideIsDottedToItsPickUpAndEachDotGoesOnceItIsPassed) {
    load();
    player->DisablePlayerControls();
    offer->DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode>(ride), true);
    engine.runFrame();
    EXPECT_TRUE(route->dots.empty()) << "nothing is drawn while the ride is only offered";

    offer->btnYesClicke();
    engine.runFrame();
    // From the start pose (0, 0) to the pick-up (0, 30): every 6 m back from the pick-up, none
    // within 3 m of the car.
    ASSERT_EQ(route->pickup.get(), &get("World/Level_01/Start"));
    ASSERT_EQ(route->placed, 5);
    EXPECT_EQ(shown(), 5);
    for (int n = 0; n < 5; ++n) {
        const SceneObject& dot = *route->dots[static_cast<std::size_t>(n)];
        EXPECT_NEAR(dot.position().z, 6.0f + 6.0f * static_cast<float>(n), 0.1f) << n;
        EXPECT_NEAR(dot.position().x, 0.0f, 0.1f) << n;
        EXPECT_GT(dot.position().y, 60.0f) << "over the roofs, where the map camera sees it";
        EXPECT_EQ(dot.layer, route->mapLayer);
        EXPECT_EQ(dot.getComponent<Image>()->colour, route->colour);
    }

    // Driving past the second dot takes it and the one before.
    SceneObject& car = get("Car");
    car.setPosition({1, car.position().y, 12.5f});
    engine.runFrame();
    EXPECT_EQ(route->passed, 2);
    EXPECT_FALSE(route->dots[1]->activeSelf());
    EXPECT_TRUE(route->dots[2]->activeSelf());

    // At the pick-up the rest go: the ride's own route shows from there.
    enter(get("World/Level_01/Start/Trigger"));
    engine.runFrame();
    EXPECT_FALSE(route->pickup);
    EXPECT_EQ(shown(), 0);
}

TEST_F(PickupRouteTest, TheDotsGoWhenTheRideEndsOrIsDroppedAndComeAgainWithTheNextRide) {
    struct Case {
        const char* how;
        void (*end)(PickupRouteTest&);
    } cases[] = {
        {"the ride's level switched off", [](PickupRouteTest& t) { t.mission->object().setActive(false); }},
        {"no ride under way any more", [](PickupRouteTest& t) { t.offer->currentLevel = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        load();
        takeCalledRide();
        ASSERT_EQ(shown(), 5);
        c.end(*this);
        engine.runFrame();
        EXPECT_EQ(shown(), 0);
        EXPECT_FALSE(route->pickup);
        // The next ride is dotted afresh, from where the car is then.
        offer->currentLevel = {};
        mission->object().setActive(false);
        engine.runFrame();
        takeCalledRide();
        EXPECT_EQ(shown(), 5);
        EXPECT_EQ(route->passed, 0);
        engine.clearAll();
        run.again();
    }
}

// A car that leaves the way is given a new one from where it is, once the present one has stood two
// seconds; a car still beside the way keeps it.
TEST_F(PickupRouteTest, ACarThatLeavesTheWayIsDottedAFreshWayFromWhereItIs) {
    load();
    route->offRoute = 10;
    takeCalledRide();
    ASSERT_EQ(route->placed, 5);
    SceneObject& car = get("Car");
    const float y = car.position().y;
    car.setPosition({8, y, 12});  // beside the way: it stays
    for (int i = 0; i < 150; ++i) engine.runFrame();
    EXPECT_NEAR(route->dots[4]->position().z, 30.0f, 0.1f);
    EXPECT_NEAR(route->dots[0]->position().x, 0.0f, 0.1f);

    car.setPosition({40, y, 30});  // 40 m east of the pick-up, far from every dot
    engine.runFrame();
    // 40 m to go: every 6 m back from the pick-up, the first 4 m from the car.
    ASSERT_EQ(route->placed, 7);
    EXPECT_EQ(route->passed, 0);
    EXPECT_NEAR(route->dots[0]->position().x, 36.0f, 0.1f);
    EXPECT_NEAR(route->dots[6]->position().x, 0.0f, 0.1f);
    EXPECT_NEAR(route->dots[6]->position().z, 30.0f, 0.1f);
}

// Over a corner of roads, (0, 0) up to (0, 60) and across to (60, 60): the dots keep to the roads
// rather than cutting across the block; a way longer than its dots spreads them out.
TEST_F(PickupRouteTest, DotsKeepToTheRoadsAndSpreadOverALongWay) {
    SceneObject& roadsObject = engine.createObject("Roads");
    RoadNetwork& roads = roadsObject.addComponent<RoadNetwork>();
    roads.laneOffset = 2;
    RoadNode* nodes[3];
    const Vec3 at[3] = {{0, 0, 0}, {0, 0, 60}, {60, 0, 60}};
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = engine.createObject("N" + std::to_string(i), &roadsObject);
        o.setPosition(at[i]);
        nodes[i] = &o.addComponent<RoadNode>();
    }
    nodes[0]->links = {Ref<SceneObject>(&nodes[1]->object())};
    nodes[1]->links = {Ref<SceneObject>(&nodes[2]->object())};
    PickupRoute& r = engine.createObject("PickupRoute").addComponent<PickupRoute>();
    r.roads = Ref<RoadNetwork>(&roads);
    r.spacing = 10;
    r.clearance = 5;
    r.dotCount = 20;
    r.ShowRoute({2, 0, 5}, {0, 0, 1}, {55, 0, 62});
    ASSERT_GE(r.placed, 9);
    for (int n = 0; n < r.placed; ++n) {
        const Vec3 p = r.dots[static_cast<std::size_t>(n)]->position();
        EXPECT_TRUE(std::fabs(p.x) < 3 || std::fabs(p.z - 60) < 3)
            << "dot " << n << " off the roads at " << p.x << ", " << p.z;
    }

    PickupRoute& few = engine.createObject("FewDots").addComponent<PickupRoute>();
    few.roads = r.roads;
    few.spacing = 10;
    few.clearance = 5;
    few.dotCount = 3;
    few.ShowRoute({2, 0, 5}, {0, 0, 1}, {55, 0, 62});
    ASSERT_EQ(few.placed, 3);
    // The first near the car, the last on the pick-up, the middle one at the corner.
    EXPECT_LT(few.dots[0]->position().z, 15.0f);
    EXPECT_NEAR(few.dots[2]->position().x, 55.0f, 0.1f);
    EXPECT_NEAR(few.dots[2]->position().z, 62.0f, 0.1f);
    EXPECT_NEAR(few.dots[1]->position().z, 60.0f, 6.0f);
}
