// The shipped "GamePlay" scene: what the career mission, the HUD and the cars rely on in its content.
// The scene is loaded once for the whole suite; the structural checks only read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FreshRun.h"

#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/DirectionArrow.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RouteArrow.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "minimap/MiniMapController.h"
#include "minimap/makeMapObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Skybox.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/paths/RoadNetwork.h"
#include "platform/paths/RoadNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerCall.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "traffic/TrafficController.h"
#include "traffic/TrafficGenerator.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
// Half the width of a road in metres, measured from the centre line between two nodes. A lane
// strip is therefore 8 m across, and the mission triggers have to span that much.
constexpr float kRoadHalfWidth = 4.0f;

// An axis-aligned rectangle on the ground plane, in world x and z. Each min has to be at or below
// its max, and height plays no part, so something above a road counts as being on it.
struct Box2 {
    float minX, maxX, minZ, maxZ;
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 4
    // against 4 to 8 fails at 4 < 4. An obstacle may stand flush with the edge of a lane.
    bool overlaps(const Box2& o) const { return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ; }
};

// The ground-plane footprint of a box collider in the world.
Box2 footprint(const BoxCollider& box) {
    const SceneObject& o = box.object();
    Vec3 s = o.lossyScale();
    // The absolute value keeps the half extents positive under a mirrored, negative scale. Height
    // is left at zero because the result is a ground rectangle.
    Vec3 half{std::fabs(box.size().x * s.x) / 2, 0, std::fabs(box.size().z * s.z) / 2};
    // The collider's centre is an offset in the object's own axes, so it is scaled first, then
    // rotated, then added to the position. Rotating before scaling would misplace the box on an
    // unevenly scaled object.
    Vec3 centre = o.position() + o.rotation() * Vec3{box.centre().x * s.x, box.centre().y * s.y, box.centre().z * s.z};
    Vec3 ax = o.rotation() * Vec3{1, 0, 0}, az = o.rotation() * Vec3{0, 0, 1};
    // Half the world width along x is what both turned half extents cast on that axis. A box with
    // halves 2 and 0.5 turned 90 degrees about y gives ex 0.5 and ez 2. At 45 degrees both come to
    // about 1.77, so the rectangle encloses the box and is larger than it. The box's own height is
    // not cast, which suits boxes turned about the vertical.
    float ex = std::fabs(ax.x) * half.x + std::fabs(az.x) * half.z;
    float ez = std::fabs(ax.z) * half.x + std::fabs(az.z) * half.z;
    return {centre.x - ex, centre.x + ex, centre.z - ez, centre.z + ez};
}

// Road distances over the scene's road network, for points on its segments.
struct RoadGraph {
    // World positions in the order the network lists its nodes. The place in this vector is the
    // number by which edges and dist refer to a node, so the order must not change once they are
    // filled.
    std::vector<Vec3> nodes;
    // One entry per link as the nodes declare it. A road linked from both of its ends appears
    // twice, once in each direction, which is why between() compares segments both ways round.
    std::vector<std::pair<int, int>> edges;
    // Shortest road length between two nodes, as a symmetric table with zeros on the diagonal and
    // infinity where no road joins them.
    std::vector<std::vector<float>> dist;

    // Takes a snapshot: positions are copied, so nodes moved afterwards are not seen. Filling the
    // table takes the cube of the node count, some 531,000 steps for 81 nodes, so a test builds
    // one graph and keeps it.
    explicit RoadGraph(const RoadNetwork& net) {
        std::vector<const RoadNode*> all = net.nodes();
        std::map<const SceneObject*, int> index;
        for (const RoadNode* n : all) {
            // The size before push_back is the index the new node is about to get, so these two
            // lines have to stay in this order.
            index[&n->object()] = static_cast<int>(nodes.size());
            nodes.push_back(n->object().position());
        }
        // Infinity plus a length stays infinite, so a detour through an unreachable node can't win
        // the minimum below.
        const float inf = std::numeric_limits<float>::infinity();
        dist.assign(nodes.size(), std::vector<float>(nodes.size(), inf));
        for (std::size_t i = 0; i < nodes.size(); ++i) dist[i][i] = 0;
        // A second pass, because a link may name a node that comes later in the list and has no
        // index until the first pass is over.
        for (const RoadNode* n : all)
            for (const Ref<SceneObject>& l : n->links) {
                // The linked object is looked up with at(), which throws if it is not one of the
                // network's nodes. With the [] operator it would quietly be given index 0 and a
                // false road to the first node.
                int a = index[&n->object()], b = index.at(l.get());
                edges.push_back({a, b});
                float d = length(nodes[a] - nodes[b]);
                // Written both ways, so a road can be driven in either direction even if just one
                // of its ends declares the link.
                dist[a][b] = dist[b][a] = d;
            }
        // Floyd-Warshall: after round k the table holds the shortest ways that pass through nodes
        // 0 to k alone. The intermediate node has to be the outermost loop. With roads A to B of
        // 50 m and B to C of 70 m, the round for B lowers A to C from infinity to 120.
        for (std::size_t k = 0; k < nodes.size(); ++k)
            for (std::size_t i = 0; i < nodes.size(); ++i)
                for (std::size_t j = 0; j < nodes.size(); ++j)
                    dist[i][j] = std::min(dist[i][j], dist[i][k] + dist[k][j]);
    }
    // Length on the ground plane, ignoring y, so slopes and the height of a pose or trigger do not
    // enter the distances compared in these tests.
    static float length(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

    // The segment a point lies on (nearest in the ground plane).
    std::pair<int, int> segmentOf(Vec3 p) const {
        // Scans the edges for the smallest ground distance. Without edges the answer stays {-1,
        // -1}, which offRoad() and between() would use as node indices, so the network needs at
        // least one link.
        float best = std::numeric_limits<float>::max();
        std::pair<int, int> out{-1, -1};
        for (auto [a, b] : edges) {
            Vec3 ab = nodes[b] - nodes[a], ap = p - nodes[a];
            // Projects the point onto the segment and holds the result between its ends. On a road
            // from (0, 0) to (100, 0) the point (130, 40) gives t = 1.3, clamped to 1, and a
            // distance of 50 m to the end instead of 40 m to the endless line. The two ends must
            // lie apart in the ground plane, since the divisor is their squared distance.
            float t = std::clamp((ap.x * ab.x + ap.z * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.0f, 1.0f);
            float d = length(ap - ab * t);
            // Strictly less, so the earlier edge wins a tie. At a junction several segments are
            // equally near, and between() still finds its way because they share that node at
            // distance zero.
            if (d < best) best = d, out = {a, b};
        }
        return out;
    }
    // Ground-plane distance from a point to the nearest road centre line.
    float offRoad(Vec3 p) const {
        // segmentOf() hands back just the node pair, so the projection is worked out again here to
        // get the distance itself.
        auto [a, b] = segmentOf(p);
        Vec3 ab = nodes[b] - nodes[a], ap = p - nodes[a];
        float t = std::clamp((ap.x * ab.x + ap.z * ab.z) / (ab.x * ab.x + ab.z * ab.z), 0.0f, 1.0f);
        return length(ap - ab * t);
    }
    // Shortest road distance between two points on segments, turning allowed anywhere.
    float between(Vec3 p, Vec3 q) const {
        // Both points are first tied to their nearest segments. The way from p to q then leaves by
        // one of p's two ends and arrives by one of q's, which makes four combinations to compare.
        auto [pa, pb] = segmentOf(p);
        auto [qa, qb] = segmentOf(q);
        // Two points on one segment are straight along it from each other.
        const bool same = (pa == qa && pb == qb) || (pa == qb && pb == qa);
        // The straight stretch has to be offered separately, as the loop below goes through a node
        // each time. For points 20 m and 50 m along a 100 m road the best way through a node is 20
        // + 50 = 70 m, while they are 30 m apart. On different segments the search starts from the
        // largest float, so a real route replaces it.
        float best = same ? length(p - q) : std::numeric_limits<float>::max();
        // e and f may be the same node, where dist is 0. That covers neighbouring segments: 30 m
        // to the shared junction and 40 m beyond it make 70 m.
        for (int e : {pa, pb})
            for (int f : {qa, qb}) best = std::min(best, length(p - nodes[e]) + dist[e][f] + length(nodes[f] - q));
        return best;
    }
};

// Holds one loaded career scene that the suite's tests share. Nothing is reloaded between tests,
// so frames run by one are seen by those after it. A check that depends on the freshly loaded
// state belongs before the frames, as in the first test.
class GamePlayScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The run is created before the engine, and TearDownTestSuite releases them in the
        // opposite order, so the engine lives entirely within the run.
        run_ = std::make_unique<FreshRun>();
        engine_ = std::make_unique<Engine>();
        // The capture has to exist before the load to hold its messages. It ends with this
        // function, which is why the error texts are copied into loadErrors_.
        LogCapture log;
        auto begin = std::chrono::steady_clock::now();
        steeringChosenBefore();
        // The outcome is stored here and asserted in SetUp(), so a failed load is reported by each
        // test that depended on it.
        loaded_ = SceneManager::loadNow("GamePlay").ok();
        loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        for (const auto& l : log.lines())
            if (l.level == LogLevel::Error) loadErrors_.push_back(l.text);
        std::printf("GamePlay scene loaded in %.3f s\n", loadSeconds_);
    }
    static void TearDownTestSuite() {
        engine_.reset();
        run_.reset();
    }
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running. The bodies rely on that:
        // levels() dereferences the level manager without checking it again.
        ASSERT_TRUE(loaded_);
        ASSERT_TRUE(Object::findSingle<LevelManager>()) << (loadErrors_.empty() ? "" : loadErrors_.front());
    }

    static LevelManager& levels() { return *Object::findSingle<LevelManager>(); }

    // Static because googletest constructs a new fixture object for each test, and a member of
    // that object could not carry the scene from one to the next.
    static inline std::unique_ptr<FreshRun> run_;
    static inline std::unique_ptr<Engine> engine_;
    static inline bool loaded_ = false;
    // Printed for information; no test sets a limit on it.
    static inline double loadSeconds_ = 0;
    static inline std::vector<std::string> loadErrors_;
};

// The structure is checked on the scene as loaded, then frames are run and the effects of play are
// checked. The two halves cannot be swapped, since the car settles and the countdown moves during
// the frames.
TEST_F(GamePlayScene, LoadsWithoutErrorsAndStartsCareerLevelOne) {
    for (const std::string& e : loadErrors_) ADD_FAILURE() << "while loading: " << e;
    LevelManager& lm = levels();
    ASSERT_EQ(lm.LevelList.size(), 30u);
    EXPECT_TRUE(lm.LevelList[0]->activeSelf());
    for (std::size_t i = 1; i < lm.LevelList.size(); ++i) EXPECT_FALSE(lm.LevelList[i]->activeSelf()) << i;
    EXPECT_EQ(lm.currlevel.get(), lm.LevelList[0]->getComponent<levelLimoSimulator>().get());
    EXPECT_TRUE(lm.CarsList[0]->activeSelf());
    EXPECT_FALSE(lm.object().child(1)->activeSelf()) << "the free-modes-only holder is hidden in Career";
    // Before a frame has run here the car must stand on its start pose to within a centimetre.
    // After settling, the check further down allows half a metre.
    EXPECT_LT(RoadGraph::length(lm.CarsList[0]->position() - lm.CarInitPos[0]->position()), 0.01f);

    LogCapture log;
    // The countdown expected below belongs to this number of frames: by then it has lost exactly
    // 1. Changing the 90 can change that value as well.
    engine_->runFrames(90);
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) ADD_FAILURE() << "while playing: " << l.text;
    ASSERT_TRUE(TimeManage::instance);
    EXPECT_TRUE(TimeManage::instance->timeObject->activeSelf());
    EXPECT_FLOAT_EQ(TimeManage::instance->remainingTime, lm.currlevel->TimeTocomplete - 1);
    // The car settles on the road in its lane and stays unharmed.
    SceneObject& car = *lm.CarsList[0];
    EXPECT_GT(car.position().y, -0.1f);
    EXPECT_LT(car.position().y, 1.0f);
    EXPECT_LT(RoadGraph::length(car.position() - lm.CarInitPos[0]->position()), 0.5f);
    // Full health after settling shows that dropping onto the wheels was not counted as a crash.
    EXPECT_FLOAT_EQ(car.getComponent<HealthManager>()->currentHeath, 5.0f);
}

TEST_F(GamePlayScene, EveryLevelHasTheMissionStructure) {
    LevelManager& lm = levels();
    ASSERT_EQ(lm.LevelList.size(), 30u);
    for (std::size_t i = 0; i < lm.LevelList.size(); ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        SceneObject& level = *lm.LevelList[i];
        Ref<levelLimoSimulator> mission = level.getComponent<levelLimoSimulator>();
        ASSERT_TRUE(mission);
        // Fatal checks, because the lines below dereference these references; a missing one ends
        // the test here.
        ASSERT_TRUE(mission->start && mission->destination && mission->startPointCarPosition &&
                    mission->EndPointCarPosition && mission->passengersEndDestination);
        EXPECT_EQ(mission->start->parent(), &level);
        ASSERT_NE(mission->start->findChild("YellowRing_Paint"), nullptr);
        SceneObject* pickUp = mission->start->findChild("Trigger");
        ASSERT_NE(pickUp, nullptr);
        EXPECT_EQ(pickUp->tag, "TargetTask");
        EXPECT_EQ(pickUp->parent()->parent(), &level) << "the pick-up trigger sits two levels below the level";
        EXPECT_TRUE(pickUp->getComponent<Collider>()->isTrigger());
        EXPECT_EQ(mission->destination.get(), level.findChild("FinalDestination"));
        SceneObject* drop = mission->destination->findChild("Trigger");
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->tag, "FinalDestination");
        // Both triggers span the whole road, so either lane enters them.
        for (SceneObject* t : {pickUp, drop}) {
            Box2 f = footprint(*t->getComponent<BoxCollider>());
            // The longer side of the footprint is taken because a road may run along x or along z,
            // and the trigger lies across it. It has to reach 2 * 4 = 8 m, less a centimetre for
            // rounding.
            EXPECT_GE(std::max(f.maxX - f.minX, f.maxZ - f.minZ), 2 * kRoadHalfWidth - 0.01f);
        }
        float toDoor =
            RoadGraph::length(mission->passengersEndDestination->position() - mission->EndPointCarPosition->position());
        EXPECT_GE(toDoor, 4.0f);
        EXPECT_LE(toDoor, 10.0f);

        ASSERT_GE(mission->passengers.size(), 1u);
        ASSERT_LE(mission->passengers.size(), 4u);
        for (const Ref<SceneObject>& p : mission->passengers) {
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->name.find("Male") != std::string::npos || p->name.find("Female") != std::string::npos);
            Ref<Animator> anim = p->getComponent<Animator>();
            ASSERT_TRUE(anim);
            EXPECT_EQ(anim->controller, "Civilian");
            EXPECT_TRUE(anim->declares("CanWalk"));
            // Figures with the Hurdles tag are held to the obstacle rules of the tests below;
            // waiting passengers must not be among them.
            EXPECT_NE(p->tag, "Hurdles");
            EXPECT_TRUE(p->getComponent<MeshRenderer>());
            // Ground distance from where the car stops for the pick-up: at least 2 m, so nobody
            // stands where the car comes to rest, and at most 10 m to walk.
            float d = RoadGraph::length(p->position() - mission->startPointCarPosition->position());
            EXPECT_GE(d, 2.0f);
            EXPECT_LE(d, 10.0f);
        }
        SceneObject* rings = level.findChild("Rings");
        ASSERT_NE(rings, nullptr);
        EXPECT_GE(rings->childCount(), 2u);
        for (std::size_t r = 0; r < rings->childCount(); ++r) {
            EXPECT_EQ(rings->child(r)->tag, "GreenPointer");
            EXPECT_TRUE(rings->child(r)->getComponent<Collider>()->isTrigger());
        }
        SceneObject* star = level.findChild("Star");
        ASSERT_NE(star, nullptr);
        ASSERT_NE(star->findChild("Trigger"), nullptr);
        EXPECT_EQ(star->findChild("Trigger")->tag, "Star");
        EXPECT_GT(mission->TimeTocomplete, 20.0f);
        // A career level pays no fare, so the levels carry none of their own: a free ride's fare is
        // drawn when the ride is offered.
        EXPECT_EQ(mission->reward, lm.LevelList[0]->getComponent<levelLimoSimulator>()->reward);
    }
}

TEST_F(GamePlayScene, RoutesGrowLongerLevelByLevel) {
    Ref<Component> net = Engine::get().findSingle(*Reflect::find("RoadNetwork"));
    ASSERT_TRUE(net);
    // The lookup goes by reflected class name and returns a plain Component. The cast is not
    // checked at run time, so the name in the string and the type in the cast must be the same
    // class.
    RoadGraph roads(static_cast<RoadNetwork&>(*net));
    ASSERT_GE(roads.nodes.size(), 81u);
    LevelManager& lm = levels();
    // Carries the previous level's length. Equal lengths pass, a shorter one fails, and the
    // starting zero lets the first level through.
    float last = 0;
    for (std::size_t i = 0; i < lm.LevelList.size(); ++i) {
        Ref<levelLimoSimulator> m = lm.LevelList[i]->getComponent<levelLimoSimulator>();
        // Measured along the roads, not as the crow flies, from the pick-up to the destination.
        float route = roads.between(m->start->position(), m->destination->position());
        EXPECT_GE(route, last) << "level index " << i;
        last = route;
        if (i == 0) {
            EXPECT_LT(route, 500.0f);
        }
    }
    EXPECT_GT(last, 1200.0f);
}

TEST_F(GamePlayScene, EveryLevelAndRideIsGuidedAlongTheRoadToItsDestination) {
    RoadGraph g(static_cast<RoadNetwork&>(*Engine::get().findSingle(*Reflect::find("RoadNetwork"))));
    SceneObject* root = Engine::get().findRoot("Levels");
    ASSERT_TRUE(root);
    int guided = 0;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        Ref<levelLimoSimulator> m = root->child(i)->getComponent<levelLimoSimulator>();
        // Children of Levels without a mission of their own are passed over. The count at the end
        // makes up for this: a level that lost its component would be skipped here and missed
        // there.
        if (!m) continue;
        SCOPED_TRACE(root->child(i)->name);
        ++guided;
        // Before the pick-up the arrow points straight at it.
        SceneObject* guide = m->start->findChild("Guide");
        ASSERT_TRUE(guide && guide->getComponent<DirectionArrow>());
        EXPECT_EQ(guide->getComponent<DirectionArrow>()->Destination, m->start);
        // After it, at points along the road from the pick-up, 60 m apart where the route does not
        // turn back on itself, no two close enough to share a trigger, then the destination.
        SceneObject* route = m->destination->findChild("Route");
        ASSERT_TRUE(route && route->getComponent<DirectionArrow>());
        Ref<DirectionArrow> arrow = route->getComponent<DirectionArrow>();
        EXPECT_EQ(arrow->Destination, m->destination);
        SceneObject* points = route->findChild("Points");
        ASSERT_TRUE(points && points->childCount() >= 3);
        EXPECT_LE(g.between(m->start->position(), points->child(0)->position()), 26.0f);
        int spaced = 0;
        for (std::size_t k = 0; k < points->childCount(); ++k) {
            SceneObject& p = *points->child(k);
            EXPECT_LT(g.offRoad(p.position()), 0.5f) << p.name << " is off the road";
            // Compares the point with the ones before it, not just its neighbour, and in a
            // straight line. A route that comes back near an earlier stretch can have points far
            // apart by road yet close on the ground.
            for (std::size_t j = 0; j < k; ++j)
                EXPECT_GE(RoadGraph::length(p.position() - points->child(j)->position()), 15.0f) << p.name;
            if (k > 0) {
                // Distance by road from the previous point. The limit of 125 m leaves room for a
                // gap of two 60 m steps, which is 120 m, and gaps within a metre of 60 are counted
                // as regular.
                const float on = g.between(points->child(k - 1)->position(), p.position());
                EXPECT_LE(on, 125.0f) << p.name;
                spaced += std::fabs(on - 60.0f) < 1.0f ? 1 : 0;
            }
            Ref<TriggerCall> call = p.getComponent<TriggerCall>();
            ASSERT_TRUE(call && p.getComponent<BoxCollider>() && p.getComponent<BoxCollider>()->isTrigger()) << p.name;
            // The trigger has to call the arrow of its own route. Aimed at another level's arrow,
            // driving through it would leave this one pointing at the point just passed.
            EXPECT_EQ(call->target.get(), arrow.get());
            EXPECT_EQ(call->handler, "GetNextPoint");
        }
        // Integer division: with 7 points, 3 regular gaps are enough out of the 6 there are, since
        // the first point has no gap before it.
        EXPECT_GE(spaced, static_cast<int>(points->childCount()) / 2);
        EXPECT_LE(g.between(points->child(points->childCount() - 1)->position(), m->destination->position()), 125.0f);
    }
    // 30 career levels and 18 free rides, which sit under the same root.
    EXPECT_EQ(guided, 30 + 18);
    SceneObject* arrow = Engine::get().findRoot("RouteArrow");
    ASSERT_TRUE(arrow && arrow->getComponent<RouteArrow>());
    ASSERT_EQ(arrow->childCount(), 1u);
    EXPECT_EQ(arrow->child(0)->getComponent<MeshRenderer>()->mesh, "cone");
}

TEST_F(GamePlayScene, NoObstacleStandsInALane) {
    Ref<Component> net = Engine::get().findSingle(*Reflect::find("RoadNetwork"));
    ASSERT_TRUE(net);
    RoadGraph roads(static_cast<RoadNetwork&>(*net));
    std::vector<Box2> lanes;
    for (auto [a, b] : roads.edges) {
        Vec3 p = roads.nodes[a], q = roads.nodes[b];
        // The rectangle around both ends, widened by half a road on each side. A road from (100,
        // 0) to (200, 0) gives x from 96 to 204 and z from -4 to 4. This fits roads laid along an
        // axis; a diagonal one would claim its whole bounding rectangle.
        lanes.push_back({std::min(p.x, q.x) - kRoadHalfWidth, std::max(p.x, q.x) + kRoadHalfWidth,
                         std::min(p.z, q.z) - kRoadHalfWidth, std::max(p.z, q.z) + kRoadHalfWidth});
    }
    int hurdles = 0;
    Engine::get().forEachObject(
        [&](SceneObject& o) {
            // Returning false keeps the walk over the objects going, for those skipped here as
            // well as for those checked.
            if (o.tag != "Hurdles") return false;
            // An object may carry several boxes, and each is checked by itself. The counter
            // therefore counts boxes, not objects.
            for (const Ref<BoxCollider>& box : o.getComponents<BoxCollider>()) {
                ++hurdles;
                EXPECT_FALSE(box->isTrigger()) << o.name;
                Box2 f = footprint(*box);
                for (const Box2& lane : lanes) EXPECT_FALSE(f.overlaps(lane)) << o.name;
                for (const Vec3& n : roads.nodes) {
                    // The middle of the footprint is used instead of the object's position,
                    // because a collider can be offset from its object.
                    float cx = (f.minX + f.maxX) / 2, cz = (f.minZ + f.maxZ) / 2;
                    EXPECT_GT(RoadGraph::length(Vec3{cx, 0, cz} - n), 15.0f) << o.name << " is at a junction";
                }
            }
            EXPECT_TRUE(o.getComponentInChildren<MeshRenderer>()) << o.name;
            return false;
        },
        /*includeInactive=*/true);
    // Without a minimum the test would pass on a scene where no object has the tag, as there would
    // be nothing to fail on.
    EXPECT_GT(hurdles, 100);
}

TEST_F(GamePlayScene, PavementFiguresAreObstaclesOffTheLanes) {
    Ref<Component> net = Engine::get().findSingle(*Reflect::find("RoadNetwork"));
    ASSERT_TRUE(net);
    RoadGraph roads(static_cast<RoadNetwork&>(*net));
    int figures = 0;
    Engine::get().forEachObject(
        [&](SceneObject& o) {
            // rfind with position 0 can match at the very start alone, so this is a test for the
            // name's prefix.
            if (o.name.rfind("Pedestrian_", 0) != 0) return false;
            ++figures;
            EXPECT_EQ(o.tag, "Hurdles") << o.name;
            Ref<Collider> body = o.getComponent<Collider>();
            EXPECT_TRUE(body && !body->isTrigger()) << o.name << " has no solid body";
            Vec3 p = o.position();
            for (auto [a, b] : roads.edges) {
                Vec3 s = roads.nodes[a], e = roads.nodes[b];
                // The figure is treated as a point, not by its footprint. The bounds are strict:
                // beside a road along z = 0, a figure at z = 3.9 is in the lane and one at z = 4
                // is not.
                bool inLane = p.x > std::min(s.x, e.x) - kRoadHalfWidth && p.x < std::max(s.x, e.x) + kRoadHalfWidth &&
                              p.z > std::min(s.z, e.z) - kRoadHalfWidth && p.z < std::max(s.z, e.z) + kRoadHalfWidth;
                EXPECT_FALSE(inLane) << o.name << " stands in a lane";
            }
            return false;
        },
        /*includeInactive=*/true);
    EXPECT_EQ(figures, 64);
}

TEST_F(GamePlayScene, PlayerCarsAreCompleteAndRecolourable) {
    LevelManager& lm = levels();
    ASSERT_GE(lm.CarsList.size(), 5u);
    // The two lists run in parallel: entry i of the body list is the renderer of car i, as checked
    // by address further down.
    ASSERT_EQ(lm.CarsBodyList.size(), lm.CarsList.size());
    EXPECT_GE(lm.CarColorList.size(), 6u);
    EXPECT_EQ(lm.CarInitPos.size(), 3u);
    EXPECT_EQ(lm.skyList.size(), 3u);
    EXPECT_EQ(lm.lightColorList.size(), 3u);
    EXPECT_TRUE(lm.rain && lm.FreeMode && lm.mainCamSkybox && lm.directionalLight);
    // A set drops duplicates, so at the end its size equals the number of cars just when no two
    // share a mesh.
    std::set<std::string> models;
    for (std::size_t i = 0; i < lm.CarsList.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        SceneObject& car = *lm.CarsList[i];
        EXPECT_EQ(car.tag, "Player");
        // The first car is the one in play in this scene; the others wait inactive.
        if (i != 0) {
            EXPECT_FALSE(car.activeSelf());
        }
        ASSERT_TRUE(car.getComponent<Rigidbody>());
        EXPECT_NEAR(car.getComponent<Rigidbody>()->mass(), 1800, 200);
        Ref<BoxCollider> chassis = car.getComponent<BoxCollider>();
        ASSERT_TRUE(chassis);
        EXPECT_FALSE(chassis->isTrigger());
        EXPECT_TRUE(car.getComponent<VehicleController>());
        Ref<PlayerController> player = car.getComponent<PlayerController>();
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->starParticlesEffect);
        EXPECT_TRUE(player->initialPosition);
        Ref<HealthManager> health = car.getComponent<HealthManager>();
        ASSERT_TRUE(health);
        EXPECT_TRUE(health->HeathText && health->HeathImage && health->smoke);
        // Drawn by its own model on the car itself, the renderer the colour change paints; the parts
        // keep their places and draw nothing over it.
        Ref<MeshRenderer> model = car.getComponent<MeshRenderer>();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->materialName(), "CarBody_" + std::to_string(i));
        models.insert(model->mesh);
        EXPECT_EQ(lm.CarsBodyList[i].get(), model.get());
        for (const char* part : {"Body", "Cabin", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "HeadLights"})
            EXPECT_TRUE(car.findChild(part) && !car.findChild(part)->getComponent<MeshRenderer>()) << part;
        SceneObject* trigger = car.findChild("Trigger");
        ASSERT_NE(trigger, nullptr);
        Ref<BoxCollider> zone = trigger->getComponent<BoxCollider>();
        ASSERT_TRUE(zone);
        EXPECT_TRUE(zone->isTrigger());
        // The trigger box is wider and longer than the solid chassis, so it can meet things the
        // chassis has not touched yet.
        EXPECT_GT(zone->size().x, chassis->size().x);
        EXPECT_GT(zone->size().z, chassis->size().z);
        SceneObject* bumper = car.findChild("Collision");
        ASSERT_NE(bumper, nullptr);
        ASSERT_TRUE(bumper->getComponent<BoxCollider>());
        EXPECT_FALSE(bumper->getComponent<BoxCollider>()->isTrigger());
    }
    // Each car wears its own body material, so choosing a colour recolours that car alone.
    for (std::size_t i = 0; i < lm.CarsBodyList.size(); ++i)
        for (std::size_t j = i + 1; j < lm.CarsBodyList.size(); ++j)
            EXPECT_NE(lm.CarsBodyList[i]->materialName(), lm.CarsBodyList[j]->materialName());
    EXPECT_EQ(models.size(), lm.CarsList.size()) << "a model of its own for every car";
}

TEST_F(GamePlayScene, HudWidgetsAreWired) {
    Ref<UIManager> hud = Object::findSingle<UIManager>();
    ASSERT_TRUE(hud);
    // Loops over addresses of the HUD's own references, so what is tested is the wiring in the
    // scene and not a copy of it.
    for (const Ref<SceneObject>* f :
         {&hud->gameOver, &hud->levelComplete, &hud->pause, &hud->controlSettings, &hud->controlsPanel,
          &hud->crashedImg, &hud->TimeImg, &hud->crashPopUp, &hud->vehiclesBtn, &hud->mainCam, &hud->storeUI,
          &hud->freemodeLevelSelection, &hud->freeModeSuccess, &hud->helpMenu})
        EXPECT_TRUE(*f);
    ASSERT_TRUE(TimeManage::instance);
    ASSERT_GE(TimeManage::instance->timeObject->childCount(), 2u);
    EXPECT_TRUE(TimeManage::instance->timeCounterText);
}
}  // namespace

TEST_F(GamePlayScene, EveryLevelBringsItsOwnTrafficGrowingTowardsAHundredCars) {
    // The previous level's number of cars. Traffic may stay level from one mission to the next but
    // not shrink, and the last level must reach exactly 100.
    int previous = 0;
    for (std::size_t k = 0; k < levels().LevelList.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        SceneObject* traffic = levels().LevelList[k]->findChild("Traffic");
        ASSERT_TRUE(traffic);
        auto generator = traffic->getComponent<TrafficGenerator>();
        ASSERT_TRUE(generator);
        // At least two settings, because the loop below leaves out the last one; with a single
        // entry it would check nothing and cars would stay at -1.
        ASSERT_GE(generator->trafficSettingPerLevel.size(), 2u);
        EXPECT_FALSE(generator->reverseDirectionIndex.empty());
        // The settings drawn at random all bring the level's number of cars.
        int cars = -1;
        // Stops one short of the end: with three settings, numbers 0 and 1 are compared and number
        // 2 is not held to the level's count.
        for (std::size_t s = 0; s + 1 < generator->trafficSettingPerLevel.size(); ++s) {
            int n = 0;
            for (const PathsSetting& e : generator->trafficSettingPerLevel[s].settingForDiffrentPath) {
                // Both bounds are fatal checks because the index is used on the generator's path
                // list a few lines further down.
                ASSERT_GE(e.pathIndex, 0);
                ASSERT_LT(e.pathIndex, static_cast<int>(generator->path.size()));
                ASSERT_FALSE(e.vehicalIndexes.empty());
                for (int t : e.vehicalIndexes) ASSERT_LT(t, static_cast<int>(generator->trafficVehicles.size()));
                // Every car of a loop is out before the first comes round again.
                const PathContainer& loop = *generator->path[e.pathIndex]->getComponent<PathContainer>();
                // The time to send out the cars must be less than the time for one lap. Ten cars
                // at 2 s apart take 20 s, which fits a 300 m loop at 10 m/s with its lap of 30 s;
                // sixteen cars would take 32 s and fail.
                EXPECT_LT(e.number_Of_vhecals_For_this_Path * e.timeIntervalForSpawning,
                          loop.length() / generator->trafficSettingPerLevel[s].vehicalSpeed);
                n += e.number_Of_vhecals_For_this_Path;
            }
            // The first setting has nothing to be compared with, which is what the starting value
            // of -1 marks.
            if (cars >= 0) {
                EXPECT_EQ(n, cars);
            }
            cars = n;
        }
        EXPECT_GE(cars, previous);
        EXPECT_LE(cars, 100);
        previous = cars;
    }
    EXPECT_EQ(previous, 100);
}

TEST_F(GamePlayScene, TrafficCarsAreKinematicLoopingAndOnlyLookAhead) {
    // Looks at the vehicles of the first level's generator; those of the other levels are not
    // visited here.
    auto generator = levels().LevelList[0]->findChild("Traffic")->getComponent<TrafficGenerator>();
    ASSERT_GE(generator->trafficVehicles.size(), 4u);
    for (const Ref<SceneObject>& t : generator->trafficVehicles) {
        SCOPED_TRACE(t->name);
        EXPECT_EQ(t->tag, "TrafficVehicle");
        auto body = t->getComponent<Rigidbody>();
        ASSERT_TRUE(body);
        // A kinematic body is not pushed about by forces or contacts, so the car stays on the path
        // its follower sets.
        EXPECT_TRUE(body->isKinematic());
        auto follower = t->getComponent<PathFollower>();
        ASSERT_TRUE(follower);
        EXPECT_TRUE(follower->loop);
        auto hull = t->getComponent<BoxCollider>();
        ASSERT_TRUE(hull);
        SceneObject* zone = t->findChild("Zone");
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->tag, "Untagged");  // zones never halt each other
        ASSERT_TRUE(zone->getComponent<TrafficController>());
        auto trigger = zone->getComponent<BoxCollider>();
        ASSERT_TRUE(trigger);
        EXPECT_TRUE(trigger->isTrigger());
        // The near end of the zone is its centre less half its length, and the nose is half the
        // hull's length from the car's origin. With a 4 m hull the nose is at 2, so a 5 m zone
        // centred at 5 starts at 2.5 and passes. A zone reaching back over the hull could be set
        // off by the car itself.
        EXPECT_GT(trigger->centre().z - trigger->size().z / 2, hull->size().z / 2);  // wholly ahead of the nose
        EXPECT_LT(trigger->size().x, hull->size().x);  // never reaching into the next lane
        // Its own model draws it in its body colour; nothing else on it draws.
        Ref<MeshRenderer> model = t->getComponent<MeshRenderer>();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->mesh, t->name);
        EXPECT_EQ(model->materialName().rfind("Traffic", 0), 0u) << model->materialName();
        for (const auto& c : t->children()) EXPECT_FALSE(c->getComponent<MeshRenderer>()) << c->name;
    }
}

namespace {
// The same scene loaded for a free ride: what the free-roam content brings and where it stands.
class FreeRoamScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<FreshRun>();
        // The mode has to be set before the load, because the level manager shows or hides the
        // free-mode holder by it. It is set after the run is created, so it applies to this run.
        Constants::gameMode = Constants::GameMode::Free;
        engine_ = std::make_unique<Engine>();
        LogCapture log;
        steeringChosenBefore();
        loaded_ = SceneManager::loadNow("GamePlay").ok();
        // Errors from these first 30 frames are gathered together with those of the load, and
        // LoadsAndRoamsWithoutErrors reports both.
        if (loaded_) engine_->runFrames(30);
        for (const auto& l : log.lines())
            if (l.level == LogLevel::Error) errors_.push_back(l.text);
    }
    static void TearDownTestSuite() {
        engine_.reset();
        run_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(loaded_);
        ASSERT_TRUE(FreeModeLevelActivation::instance) << (errors_.empty() ? "" : errors_.front());
    }
    // Footprints of the direct children of City/Buildings that have a box collider; those without
    // one are left out, so callers should check that enough came back.
    static std::vector<Box2> buildings() {
        std::vector<Box2> out;
        SceneObject* city = Engine::get().findRoot("City")->findChild("Buildings");
        for (std::size_t i = 0; i < city->childCount(); ++i)
            if (auto box = city->child(i)->getComponent<BoxCollider>()) out.push_back(footprint(*box));
        return out;
    }
    // Builds a new graph, distance table included, at each call. Keep the result in a local, as
    // the test below does, instead of calling this inside a loop.
    static RoadGraph roads() {
        return RoadGraph(static_cast<RoadNetwork&>(*Engine::get().findSingle(*Reflect::find("RoadNetwork"))));
    }
    static float offRoad(const RoadGraph& g, Vec3 p) { return g.offRoad(p); }

    static inline std::unique_ptr<FreshRun> run_;
    static inline std::unique_ptr<Engine> engine_;
    static inline bool loaded_ = false;
    static inline std::vector<std::string> errors_;
};
}  // namespace

TEST_F(FreeRoamScene, LoadsAndRoamsWithoutErrors) {
    for (const std::string& e : errors_) ADD_FAILURE() << e;
    Ref<LevelManager> lm = Object::findSingle<LevelManager>();
    EXPECT_TRUE(lm->object().child(1)->activeSelf());
    // A free roam starts with no mission chosen, unlike Career, where the level manager already
    // holds the first level.
    EXPECT_FALSE(lm->currlevel);
    // The tank is full and draining, its gauge up; the offer it opens is published.
    ASSERT_TRUE(RefillTank_Manager::instance);
    EXPECT_TRUE(RefillTank_Manager::instance->fuelDisplayer->activeSelf());
    EXPECT_TRUE(RefillTank_Manager::instance->bar && RefillTank_Manager::instance->fuelCounterText);
    EXPECT_TRUE(RefillPopUp::instance);
    EXPECT_TRUE(FreeModeLevelSelection::instance && FreeModeLevelSelection::instance->price);
    // Six draws in all; the first car has rides of better cars above it, so some are red.
    int placed = 0, red = 0;
    // Counts the ride points that are switched on, and among them those whose particles start red.
    // The limits below are ranges because the points come from draws.
    for (const FreemodeLevel& g : FreeModeLevelActivation::instance->freeModeLevel)
        for (const Ref<SceneObject>& p : g.levels)
            if (p->activeSelf()) {
                ++placed;
                red += p->getComponent<ParticleSystem>()->startColour == Colour::red() ? 1 : 0;
            }
    EXPECT_GE(placed, 2);
    EXPECT_LE(placed, 6);
    EXPECT_GE(red, 1);
    EXPECT_LE(red, 3);
    // Stations stand ready on the road.
    EXPECT_GE(Engine::get().findWithTag("Fuel").size(), 3u);
}

TEST_F(FreeRoamScene, EveryVehicleHasItsGroupOfRidesUnderTheLevelManager) {
    Ref<LevelManager> lm = Object::findSingle<LevelManager>();
    const auto& groups = FreeModeLevelActivation::instance->freeModeLevel;
    ASSERT_EQ(groups.size(), lm->CarsList.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ASSERT_FALSE(groups[g].levels.empty()) << g;
        for (const Ref<SceneObject>& point : groups[g].levels) {
            SCOPED_TRACE(point->name);
            EXPECT_EQ(point->tag, "FreeModeTask");
            EXPECT_TRUE(point->getComponent<Collider>()->isTrigger());
            Ref<levelLimoSimulator_FreeMode> ride = point->getComponent<levelLimoSimulator_FreeMode>();
            ASSERT_TRUE(ride && ride->Level);
            // A group's place in the list is the number of the car it is meant for, so reordering
            // groups or cars alone would break the match.
            EXPECT_EQ(ride->miniMumCarNumber, static_cast<int>(g));
            // Compares addresses, so a different object with the same name would not pass.
            EXPECT_EQ(&ride->Level->root(), &lm->object()) << "a ride's level finds the level manager at its root";
            EXPECT_FALSE(ride->Level->activeSelf());
            Ref<levelLimoSimulator> mission = ride->Level->getComponent<levelLimoSimulator>();
            ASSERT_TRUE(mission && mission->start && mission->destination && !mission->passengers.empty());
            SceneObject* pickUp = mission->start->findChild("Trigger");
            ASSERT_TRUE(pickUp);
            EXPECT_EQ(pickUp->tag, "TargetTask");
            // Climbs two levels from the trigger to the ride's level and finds the destination by
            // name from there. This fixes the same nesting that the career levels have.
            EXPECT_EQ(pickUp->parent()->parent()->findChild("FinalDestination"), mission->destination.get());
            // Marker on child 0, on the layer only the map camera draws.
            ASSERT_GE(point->childCount(), 1u);
            EXPECT_TRUE(point->child(0)->getComponent<Image>());
            // The marker must stay out of the player's view; that the map camera does draw this
            // layer is checked in the minimap test.
            EXPECT_TRUE(Camera::main()->drawsLayer(point->child(0)->layer) == false);
            EXPECT_TRUE(point->getComponent<ParticleSystem>());
            EXPECT_TRUE(point->getComponent<makeMapObject>());
        }
    }
}

TEST_F(FreeRoamScene, RidesLieOnTheRoadsAndNoneInABuilding) {
    RoadGraph g = roads();
    std::vector<Box2> blocks = buildings();
    // An empty or short list would make the clearance checks below pass without having compared
    // anything.
    ASSERT_GT(blocks.size(), 100u);
    auto clearOfBuildings = [&](SceneObject& o) {
        // Needs a box collider on the object itself, not on a child; ride points, both triggers
        // and fuel stations are passed in and must have one.
        Box2 f = footprint(*o.getComponent<BoxCollider>());
        for (const Box2& b : blocks)
            if (f.overlaps(b)) return false;
        return true;
    };
    for (const FreemodeLevel& group : FreeModeLevelActivation::instance->freeModeLevel)
        for (const Ref<SceneObject>& point : group.levels) {
            SCOPED_TRACE(point->name);
            EXPECT_TRUE(clearOfBuildings(*point));
            Ref<levelLimoSimulator> m =
                point->getComponent<levelLimoSimulator_FreeMode>()->Level->getComponent<levelLimoSimulator>();
            SceneObject* pickUp = m->start->findChild("Trigger");
            SceneObject* drop = m->destination->findChild("Trigger");
            for (SceneObject* o : {point.get(), pickUp, drop}) {
                EXPECT_LT(offRoad(g, o->position()), 0.5f) << o->name << " is off the road";
                EXPECT_TRUE(clearOfBuildings(*o)) << o->name;
            }
            // The road length also sets the least countdown, a tenth of it in seconds: a 400 m
            // ride needs more than 40 s, and the shortest one allowed, 250 m, more than 25 s.
            float route = g.between(m->start->position(), m->destination->position());
            EXPECT_TRUE(std::isfinite(route));
            EXPECT_GE(route, 250.0f);
            // The countdown leaves time for the drive at a careful pace.
            EXPECT_GT(m->TimeTocomplete, route / 10.0f);
        }
    for (const Ref<SceneObject>& station : Engine::get().findWithTag("Fuel")) {
        EXPECT_LT(offRoad(g, station->position()), 0.5f) << station->name;
        EXPECT_TRUE(clearOfBuildings(*station)) << station->name;
    }
}

TEST_F(FreeRoamScene, TheMinimapShowsTheMapCamerasView) {
    Ref<MiniMapController> map = Object::findSingle<MiniMapController>();
    ASSERT_TRUE(map && map->mapCamera);
    Camera& cam = *map->mapCamera;
    EXPECT_TRUE(cam.orthographic);
    EXPECT_FALSE(cam.isMain);
    EXPECT_FLOAT_EQ(cam.aspect, 1.0f);
    // The widget and the camera are joined by the name of the target texture. Two empty names
    // would match as well, hence the separate check that it is not empty.
    EXPECT_EQ(map->object().getComponent<Image>()->cameraTarget, cam.targetTexture);
    EXPECT_FALSE(cam.targetTexture.empty());
    // The whole city lies in its view.
    for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{800, 0, 800}, Vec3{0, 0, 800}}) {
        // Viewport coordinates run from 0 to 1 across the picture, so a corner strictly between
        // them on both axes is visible on the map.
        Vec3 v = cam.worldToViewportPoint(corner);
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << corner.x << " " << corner.z;
    }
    for (const FreemodeLevel& group : FreeModeLevelActivation::instance->freeModeLevel)
        EXPECT_TRUE(cam.drawsLayer(group.levels[0]->child(0)->layer));
}

TEST_F(FreeRoamScene, TheFreeModesTrafficDrives) {
    SceneObject* traffic = Object::findSingle<LevelManager>()->object().child(1)->findChild("Traffic");
    ASSERT_TRUE(traffic && traffic->getComponent<TrafficGenerator>());
    // These 720 frames advance the scene shared by the suite. The test stands last in its file, so
    // in file order no other check here sees the moved traffic.
    engine_->runFrames(60 * 12);
    EXPECT_GE(traffic->childCount(), 5u);
}
