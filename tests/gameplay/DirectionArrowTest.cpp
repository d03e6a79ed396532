// Route points handed out in order or after the one touched, the level index of the selection, and
// routes that are not built as expected.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <vector>

#include "frontend/UIController.h"
#include "gameplay/DirectionArrow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
// Members are constructed top to bottom and destroyed in reverse, so the fresh run is in place
// before the engine and outlives it.
struct DirectionArrowTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    DirectionArrow* arrow = nullptr;
    // Borrowed pointers in route order: points[i] is the object named "p" followed by i.
    std::vector<SceneObject*> points;
    SceneObject* next = nullptr;
    SceneObject* destination = nullptr;

    // A guidance object whose first child holds three points, each with a collider child.
    void build(int count = 3) {
        next = &engine.createObject("NextDirection");
        next->setActive(false);
        destination = &engine.createObject("Destination");
        auto& guide = engine.createObject("Route");
        // Inactive while it is put together, so the points and both references are set before the
        // guide turns active at the end of build().
        guide.setActive(false);
        auto& container = engine.createObject("Points", &guide);
        for (int i = 0; i < count; ++i) {
            auto& p = engine.createObject("p" + std::to_string(i), &container);
            // Stands for the collider that touches the car: a test passes it to GetNextPoint in
            // place of the point itself.
            engine.createObject("Trigger", &p);
            points.push_back(&p);
        }
        arrow = &guide.addComponent<DirectionArrow>();
        arrow->nextDirection = Ref<SceneObject>(next);
        arrow->Destination = Ref<SceneObject>(destination);
        guide.setActive(true);
    }
    Ref<SceneObject> at(int i) const { return Ref<SceneObject>(points[static_cast<std::size_t>(i)]); }
};
}  // namespace

TEST_F(DirectionArrowTest, HandsOutThePointsInOrderHidingEachOneBefore) {
    build();
    EXPECT_EQ(DirectionArrow::instance.get(), arrow);
    ASSERT_EQ(arrow->directionPoints.size(), 3u);
    EXPECT_EQ(arrow->GetNextPoint(), at(0));
    EXPECT_EQ(arrow->GetNextPoint(), at(1));
    // Handing out p1 is what hides p0; the point just handed out stays visible until the next
    // call.
    EXPECT_FALSE(points[0]->activeSelf());
    EXPECT_EQ(arrow->GetNextPoint(), at(2));
    EXPECT_FALSE(points[1]->activeSelf());
    // The fourth call runs past the three points: it returns nothing, shows the next-direction
    // object and leaves no point as handed out.
    EXPECT_FALSE(arrow->GetNextPoint());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(points[2]->activeSelf());  // the last one handed out stays
    EXPECT_FALSE(arrow->handedOut());
}

TEST_F(DirectionArrowTest, ATouchedPointHandsOutTheOneAfterItThenTheDestination) {
    build();
    // Touching index 1 hands out index 2, and the counter then stands at 3, one past the index
    // handed out.
    EXPECT_EQ(arrow->GetNextPoint(at(1)), at(2));
    EXPECT_FALSE(points[1]->activeSelf());
    EXPECT_EQ(arrow->currentPointNumber, 3);
    // The collider may sit on a child of the point.
    EXPECT_EQ(arrow->GetNextPoint(Ref<SceneObject>(points[2]->child(0))), Ref<SceneObject>(destination));
    // The whole point is hidden, though only its child was passed in. As p2 is the last of the
    // route, the destination takes the place of a next point.
    EXPECT_FALSE(points[2]->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(arrow->handedOut(), Ref<SceneObject>(destination));
}

TEST_F(DirectionArrowTest, SomethingThatIsNoPointHidesItsParentAndStartsOver) {
    build();
    auto& holder = engine.createObject("Holder");
    auto& stray = engine.createObject("Stray", &holder);
    // Stray is not under the route's container, so its parent Holder is hidden and the route
    // restarts at p0, which leaves the counter at 1.
    EXPECT_EQ(arrow->GetNextPoint(Ref<SceneObject>(&stray)), at(0));
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(arrow->currentPointNumber, 1);

    // Without a parent there is nothing to hide: nothing happens.
    auto& loose = engine.createObject("Loose");
    EXPECT_FALSE(arrow->GetNextPoint(Ref<SceneObject>(&loose)));
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(arrow->currentPointNumber, 1);
    // An empty reference also gives an empty result.
    EXPECT_FALSE(arrow->GetNextPoint(Ref<SceneObject>()));
}

TEST_F(DirectionArrowTest, AGuidanceObjectWithoutChildrenHasNoPoints) {
    // Made by hand instead of through build(), so that the guide has no child to take points from.
    auto& guide = engine.createObject("Route");
    guide.setActive(false);
    auto& a = guide.addComponent<DirectionArrow>();
    guide.setActive(true);
    EXPECT_TRUE(a.directionPoints.empty());
    EXPECT_TRUE(log.containsError("no child holds the direction points"));
    EXPECT_FALSE(a.GetNextPoint());
    EXPECT_FALSE(a.GetNextPoint(Ref<SceneObject>(&guide)));  // a root: not part of any point
}

TEST_F(DirectionArrowTest, LevelNumberIsTheSelectionsIndexOrMinusOne) {
    build();
    struct Case {
        int mode, level, index;
    };
    // Each mode spans ten levels, so the index is (mode - 1) * 10 + level - 1: mode 2, level 4
    // gives 10 + 3 = 13. Modes 0 and 4 lie outside 1 to 3 and give -1.
    for (Case c : {Case{1, 1, 0}, Case{1, 10, 9}, Case{2, 4, 13}, Case{3, 10, 29}, Case{0, 5, -1}, Case{4, 1, -1}}) {
        UIController::SelectedMissionMode = c.mode;
        UIController::SelectedLevel = c.level;
        EXPECT_EQ(arrow->GetLEvelNumber(), c.index) << c.mode << "/" << c.level;
    }
}
