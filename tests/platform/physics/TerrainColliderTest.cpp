// Ground from a height map: where rays meet it, how it follows its object, and that bodies rest on
// it, triggers and layers work as on every collider, and scene files name their maps safely.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HeightMap.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/SceneManager.h"

namespace {
class GroundListener : public Behaviour {
public:
    std::vector<std::string> heard;
    void onCollisionEnter(const Collision& c) override { heard.push_back("begin " + c.object().name); }
    void onTriggerEnter(Collider& other) override { heard.push_back("enter " + other.object().name); }
    void onTriggerExit(Collider& other) override { heard.push_back("exit " + other.object().name); }
};
REGISTER_CLASS(GroundListener, Behaviour) {}

// Three by three samples over 20 x 20 m, up to 10 m above the object at (100, 5, 0): flat to the
// south, a 5 m knoll in the middle, a 10 m ridge along the north edge.
struct TerrainColliderTest : ::testing::Test {
    Engine engine;
    SceneObject& ground = engine.createObject("Ground");
    TerrainCollider& terrain = ground.addComponent<TerrainCollider>();

    TerrainColliderTest() {
        ground.setPosition({100, 5, 0});
        ground.setLocalScale({20, 10, 20});
        terrain.setHeights(
            std::make_shared<const HeightMap>(3, 3, std::vector<float>{0, 0, 0, /**/ 0, 0.5f, 0, /**/ 1, 1, 1}));
    }
    // The ground's height under (x, z), or -1 where a ray from high above meets nothing.
    float heightAt(float x, float z, int mask = Physics::kAllLayers) {
        RaycastHit hit;
        if (!Physics::raycast({x, 100, z}, {0, -1, 0}, 200, mask, hit)) return -1;
        return hit.point.y;
    }
    SceneObject& ball(Vec3 at) {
        SceneObject& o = engine.createObject("Ball");
        o.setPosition(at);
        o.addComponent<SphereCollider>().setRadius(0.5f);
        o.addComponent<Rigidbody>();
        return o;
    }
};
}  // namespace

TEST_F(TerrainColliderTest, RaysFromAboveMeetTheSurfaceTheSamplesSpanOnBothTrianglesOfACell) {
    struct Case {
        float x, z, height;
    } cases[] = {
        {100, 0, 10},           // the knoll's top sample
        {91, -9, 5},            // the flat south-west cell
        {95, 5, 12.5f},         // a cell's middle: on the cut from its south-east to its north-west corner
        {98, 1, 10},            // south-west triangle of that cell: 0.8 of the way to the knoll, 0.1 up the ridge
        {93, 8, 14},            // its north-east triangle
        {109.5f, 9.5f, 14.5f},  // below the ridge
        {120.5f, 0, -1},        // off the map
        {100, 10.5f, -1},
    };
    for (const Case& c : cases) EXPECT_NEAR(heightAt(c.x, c.z), c.height, 1e-3f) << c.x << ", " << c.z;

    // Into the north slope from the south, level: it meets the slope facing back at it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({101, 12.5f, -30}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, &terrain);
    EXPECT_NEAR(hit.distance, 36, 1e-2f);
    EXPECT_NEAR(hit.normal.x, 0.408f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.816f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -0.408f, 1e-3f);

    // From under the ground, up or down, a ray meets nothing: it starts inside.
    EXPECT_FALSE(Physics::raycast({100, 8, 0}, {0, 1, 0}, 50, Physics::kAllLayers, hit));
    EXPECT_FALSE(Physics::raycast({100, 8, 0}, {0, -1, 0}, 50, Physics::kAllLayers, hit));
    // A ray far longer than the map is cut to it (Bullet would walk every cell of its length).
    ASSERT_TRUE(Physics::raycast({-1e5f, 12.5f, 6}, {1, 0, 0}, 1e6f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.x, 93, 1e-2f);
}

TEST_F(TerrainColliderTest, MovingTurningAndScalingTheObjectMoveTheGroundAtOnce) {
    ground.setPosition({100, 8, 0});
    EXPECT_NEAR(heightAt(100, 0), 13, 1e-3f);
    // A yaw of +90 degrees turns the north edge (+Z) toward +X.
    ground.setEulerAngles({0, 90, 0});
    EXPECT_NEAR(heightAt(105, 0.5f), 15.5f, 1e-3f);  // half way up the ridge's slope
    EXPECT_NEAR(heightAt(95, 5), 8, 1e-3f);          // the flat south-west quarter
    ground.setEulerAngles({0, 0, 0});
    ground.setLocalScale({40, 2, 40});  // twice as wide, a fifth as high
    EXPECT_NEAR(heightAt(100, 0), 9, 1e-3f);
    EXPECT_NEAR(heightAt(119, 19), 9.9f, 1e-3f);
    // A terrain without a height map is flat at its object's height.
    terrain.setHeights(nullptr);
    EXPECT_NEAR(heightAt(105, 5), 8, 1e-3f);
}

TEST_F(TerrainColliderTest, BodiesRestOnItAndHearOneBeginWhileATriggerTerrainOnlyReportsThem) {
    SceneObject& b = ball({91, 9, -9});
    auto& heard = b.addComponent<GroundListener>();
    engine.runFrames(120);
    EXPECT_NEAR(b.position().y, 5.5f, 0.05f);
    EXPECT_EQ(heard.heard, std::vector<std::string>{"begin Ground"});

    // Dropped onto the knoll's slope it rolls down it, never through it.
    b.layer = 2;
    b.setPosition({100, 11, -1});
    for (int i = 0; i < 120; ++i) {
        engine.runFrame();
        ASSERT_GT(b.position().y, heightAt(b.position().x, b.position().z, 1) + 0.3f) << "frame " << i;
    }
    EXPECT_LT(b.position().z, -2.0f);  // downhill, away from the knoll and the ridge

    // As a trigger the same ground lets a ball fall through and says so, once each way.
    terrain.setTrigger(true);
    SceneObject& falling = ball({91, 9, -9});
    auto& told = falling.addComponent<GroundListener>();
    engine.runFrames(120);
    EXPECT_LT(falling.position().y, 0.0f);
    EXPECT_EQ(told.heard, (std::vector<std::string>{"enter Ground", "exit Ground"}));
}

TEST_F(TerrainColliderTest, LayerMasksTriggersAndSwitchingOffDecideWhatARaySees) {
    ground.layer = 9;
    EXPECT_NEAR(heightAt(100, 0, 1 << 9), 10, 1e-3f);
    EXPECT_EQ(heightAt(100, 0, ~(1 << 9)), -1);
    terrain.disable();
    EXPECT_EQ(heightAt(100, 0), -1);
    terrain.enable();
    EXPECT_NEAR(heightAt(100, 0), 10, 1e-3f);
    terrain.setTrigger(true);
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({100, 100, 0}, {0, -1, 0}, 200, Physics::kAllLayers, hit));
    EXPECT_TRUE(Physics::raycast({100, 100, 0}, {0, -1, 0}, 200, Physics::kAllLayers, hit, true));
}

TEST(TerrainColliderScene, SceneFilesNameTheirHeightMapAndABadOneFailsTheLoadSayingWhy) {
    TestAssets assets;
    TempDir dir;
    SceneManager::addAssetRoot(dir.path());
    std::filesystem::create_directories(dir.path() / "meshes");
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "meshes" / "cut.pgm", std::ios::binary) << "P5\n4 4\n255\nab";
    auto scene = [&](const std::string& name, const std::string& map) {
        std::ofstream(dir.path() / "scenes" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "objects": [{"name": "Land", "children": [{"name": "Ground",
                 "scale": [400, 24, 400], "components": [{"type": "TerrainCollider", "heightMap": ")"
            << map << R"("}]}]}]})";
    };
    scene("good", "hills");
    scene("missing", "nowhere");
    scene("cut", "cut");
    scene("escape", "../scenes/good");

    Engine engine;
    ASSERT_TRUE(SceneManager::loadNow("good"));
    Ref<TerrainCollider> t = Object::findSingle<TerrainCollider>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->heightMap(), "hills");
    EXPECT_EQ(t->heights()->columns(), 257);

    struct Case {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"missing", "no meshes/nowhere.pgm under the asset roots"},
        {"cut", "2 bytes of samples where 4 x 4"},
        {"escape", "not a height map name"},
    };
    for (const Case& c : cases) {
        Result<> loaded = SceneManager::loadNow(c.scene);
        ASSERT_FALSE(loaded) << c.scene;
        EXPECT_NE(loaded.why().find(std::string(c.scene) + ".json: /Land/Ground: TerrainCollider.heightMap: "),
                  std::string::npos)
            << loaded.why();
        EXPECT_NE(loaded.why().find(c.reason), std::string::npos) << loaded.why();
        EXPECT_EQ(SceneManager::activeSceneName(), "good");  // the scene that was there stays
    }
}
