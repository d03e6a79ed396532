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

TEST_F(RoadNetworkTest, TheNearestLaneIsOnTheNearestRoadRightOfTheWayTheCarFaces) {
    struct Case {
        const char* what;
        Vec3 from, heading;
        Vec3 position, direction;
    };
    const Case cases[] = {
        {"beside W-C, facing east", {40, 0, -30}, {1, 0, 0}, {40, 0, -2}, {1, 0, 0}},
        {"beside W-C, facing west", {40, 0, -30}, {-1, 0, 0}, {40, 0, 2}, {-1, 0, 0}},
        {"no heading: the road's own way", {150, 0, 9}, {0, 0, 0}, {150, 0, -2}, {1, 0, 0}},
        {"beside C-N, facing south", {130, 5, 60}, {0, -1, -1}, {98, 0, 60}, {0, 0, -1}},
        // Far out past the end of the map: the end of the nearest road.
        {"6 km east", {6200, 0, 0}, {0, 0, 1}, {200, 0, -2}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadNetwork::LanePoint lane;
        ASSERT_TRUE(roads->nearestLane(c.from, c.heading, lane));
        EXPECT_NEAR(Vec3::distance(lane.position, c.position), 0, 1e-3f);
        EXPECT_NEAR(Vec3::distance(lane.direction, c.direction), 0, 1e-4f);
    }
}

TEST_F(RoadNetworkTest, AOneWayRoadIsFacedOnlyItsOwnWayAndNoRoadsMeansNoLane) {
    Ref<RoadNode> c = engine.findRoot("Roads")->findChild("C")->getComponent<RoadNode>();
    c->oneWay = true;  // C to E and C to N only
    RoadNetwork::LanePoint lane;
    ASSERT_TRUE(roads->nearestLane({150, 0, 20}, {-1, 0, 0}, lane));
    EXPECT_NEAR(lane.direction.x, 1, 1e-4f);
    EXPECT_NEAR(lane.position.z, -2, 1e-3f);

    auto& bare = engine.createObject("NoRoads").addComponent<RoadNetwork>();
    EXPECT_FALSE(bare.nearestLane({0, 0, 0}, {1, 0, 0}, lane));
}
