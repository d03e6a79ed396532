// The arrow over the car: its cone's tip turns toward the point handed out, then the destination;
// it hides with no route and behind an end-of-run panel, and takes up a newer route, or one shown
// again, from its first point.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <cmath>

#include "gameplay/DirectionArrow.h"
#include "gameplay/RouteArrow.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"

namespace {
struct RouteArrowTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    SceneObject* car = nullptr;
    SceneObject* cone = nullptr;
    RouteArrow* arrow = nullptr;

    RouteArrowTest() {
        car = &engine.createObject("Car");
        car->tag = "Player";
        car->setPosition({10, 0, 10});
        auto& o = engine.createObject("Arrow");
        o.setActive(false);
        cone = &engine.createObject("Cone", &o);
        cone->setLocalEulerAngles({90, 0, 0});  // the cone's tip is its +Y: laid forward
        arrow = &o.addComponent<RouteArrow>();
        arrow->pointer = Ref<SceneObject>(cone);
        o.setActive(true);
    }
    DirectionArrow& route(const char* name, Vec3 first, Vec3 destination) {
        auto& guide = engine.createObject(name);
        guide.setActive(false);
        auto& points = engine.createObject("Points", &guide);
        engine.createObject("P0", &points).setPosition(first);
        auto& dest = engine.createObject("Destination");
        dest.setPosition(destination);
        auto& a = guide.addComponent<DirectionArrow>();
        a.Destination = Ref<SceneObject>(&dest);
        guide.setActive(true);
        return a;
    }
    // The horizontal direction the cone's tip points in.
    Vec3 tip() const { return cone->rotation() * Vec3::up(); }
};
}  // namespace

TEST_F(RouteArrowTest, ConeTipTurnsTowardThePointThenTheDestination) {
    engine.runFrame();
    EXPECT_FALSE(cone->activeSelf());  // no route yet
    EXPECT_FALSE(arrow->target);

    DirectionArrow& r = route("Route", {20, 0, 10}, {10, 0, -30});
    engine.runFrame();
    ASSERT_TRUE(cone->activeSelf());
    EXPECT_EQ(arrow->target->name, "P0");
    EXPECT_NEAR(arrow->object().position().y, 3, 1e-4);
    EXPECT_NEAR(tip().x, 1, 1e-4);  // P0 lies to the east (+X)
    EXPECT_NEAR(tip().y, 0, 1e-4);

    r.GetNextPoint(Ref<SceneObject>(r.directionPoints[0]));
    car->setPosition({10, 5, 0});
    engine.runFrame();
    EXPECT_EQ(arrow->target->name, "Destination");
    EXPECT_NEAR(tip().z, -1, 1e-4);  // south, level whatever the heights
    EXPECT_NEAR(arrow->object().position().y, 8, 1e-4);

    // A newer route (the next ride's) is taken up from its first point.
    route("NextRide", {10, 0, 50}, {0, 0, 0});
    engine.runFrame();
    EXPECT_EQ(arrow->target->name, "P0");
    EXPECT_EQ(DirectionArrow::instance->currentPointNumber, 1);
    EXPECT_NEAR(tip().z, 1, 1e-4);

    // A finished ride's route (deactivated) leaves nothing to point at.
    DirectionArrow::instance->object().setActive(false);
    engine.runFrame();
    EXPECT_FALSE(cone->activeSelf());
}

TEST_F(RouteArrowTest, ARouteShownAgainGuidesFromItsFirstPointAgain) {
    DirectionArrow& first = route("Ride", {20, 0, 10}, {10, 0, -30});
    engine.runFrame();
    first.GetNextPoint(Ref<SceneObject>(first.directionPoints[0]));
    first.object().setActive(false);
    route("OtherRide", {10, 0, 50}, {0, 0, 0});
    engine.runFrame();

    first.object().setActive(true);
    engine.runFrame();
    EXPECT_EQ(DirectionArrow::instance.get(), &first);
    EXPECT_EQ(arrow->target->name, "P0");
    EXPECT_TRUE(first.directionPoints[0]->activeSelf());
    EXPECT_EQ(first.currentPointNumber, 1);
}

TEST_F(RouteArrowTest, HidesWhileAnEndOfRunPanelCoversTheView) {
    auto& canvas = engine.createObject("Canvas");
    canvas.setActive(false);
    UIManager& hud = canvas.addComponent<UIManager>();
    hud.levelComplete = childObject(engine, canvas, "LevelComplete");
    hud.gameOver = childObject(engine, canvas, "GameOver");
    hud.crashPopUp = childObject(engine, canvas, "CrashPopUp");
    canvas.setActive(true);
    route("Route", {20, 0, 10}, {10, 0, -30});
    engine.runFrame();
    ASSERT_TRUE(cone->activeSelf());

    for (const Ref<SceneObject>& panel : {hud.levelComplete, hud.gameOver, hud.crashPopUp}) {
        panel->setActive(true);
        engine.runFrame();
        EXPECT_FALSE(cone->activeSelf()) << "behind " << panel->name;
        EXPECT_EQ(arrow->target->name, "P0") << "still aimed, only not drawn";
        panel->setActive(false);
        engine.runFrame();
        EXPECT_TRUE(cone->activeSelf()) << "after " << panel->name;
    }
}

TEST_F(RouteArrowTest, LiesAheadOfTheCarOnTheWayToItsTargetAndNeverPastIt) {
    arrow->ahead = 8;
    arrow->height = 0.5f;
    route("Route", {40, 0, 10}, {10, 0, -30});
    engine.runFrame();
    ASSERT_TRUE(cone->activeSelf());
    EXPECT_NEAR(arrow->object().position().x, 18, 1e-4);  // 8 m east of the car, toward P0
    EXPECT_NEAR(arrow->object().position().y, 0.5f, 1e-4);
    EXPECT_NEAR(arrow->object().position().z, 10, 1e-4);
    EXPECT_NEAR(tip().x, 1, 1e-4);
    // Closer to the target than that, it lies on the target, still pointing the same way.
    car->setPosition({37, 0, 10});
    engine.runFrame();
    EXPECT_NEAR(arrow->object().position().x, 40, 1e-3);
}
