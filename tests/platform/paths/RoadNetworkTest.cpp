// Routes over a small road map: they join the roads ahead of the car, not at the nearest junction
// behind it, and a target further along the car's own road is driven to straight.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"

namespace {
//   W (0,0) ---- C (100,0) ---- E (200,0)
//                   |
//                 N (100,100)
struct RoadNetworkTest : ::testing::Test {
    Engine engine;
    RoadNetwork* roads = nullptr;
    RoadNode* node(const char* name, Vec3 p) {
        auto& o = engine.createObject(name, &roads->object());
        o.setPosition(p);
        return &o.addComponent<RoadNode>();
    }
    RoadNetworkTest() {
        auto& o = engine.createObject("Roads");
        roads = &o.addComponent<RoadNetwork>();
        roads->laneOffset = 2;
        RoadNode* w = node("W", {0, 0, 0});
        RoadNode* c = node("C", {100, 0, 0});
        RoadNode* e = node("E", {200, 0, 0});
        RoadNode* n = node("N", {100, 0, 100});
        w->links = {Ref<SceneObject>(&c->object())};
        c->links = {Ref<SceneObject>(&e->object()), Ref<SceneObject>(&n->object())};
    }
};
}  // namespace

TEST_F(RoadNetworkTest, JoinsTheRoadsAheadOfTheCarEvenWhenAJunctionBehindIsNearer) {
    // 40 m from W behind, 60 m from C ahead, heading +X, to a point up the road to N.
    std::vector<Vec3> r = roads->route({40, 0, -2}, {98, 0, 60}, {1, 0, 0});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0].x, 100, 2.5f);  // the junction ahead, in the lane
    EXPECT_NEAR(r[0].z, 0, 2.5f);
    EXPECT_EQ(r.back(), (Vec3{98, 0, 60}));
}

TEST_F(RoadNetworkTest, FurtherAlongTheSameRoadIsStraightAndBehindMeansGoingRound) {
    EXPECT_EQ(roads->route({20, 0, -2}, {80, 0, -2}, {1, 0, 0}), (std::vector<Vec3>{{80, 0, -2}}));
    // Facing away from it, the car does not turn round in the street: it goes on to the junction
    // ahead, turns there and comes back.
    std::vector<Vec3> back = roads->route({80, 0, 2}, {20, 0, 2}, {1, 0, 0});
    ASSERT_GE(back.size(), 2u);
    EXPECT_NEAR(back[0].x, 100, 2.5f);
    EXPECT_EQ(back.back(), (Vec3{20, 0, 2}));
}
