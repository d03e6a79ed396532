// Traffic spawning: the timetable of a path, the choice of setting per level, and the two error
// lines for paths and car templates that do not exist.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "frontend/UIController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "state/LevelIndex.h"
#include "traffic/TrafficFixture.h"
#include "traffic/TrafficGenerator.h"

namespace {
struct TrafficGeneratorTest : TrafficFixture {
    TrafficGenerator* generator = nullptr;

    // The scene's generator waits inactive, so each test sets its fields before it is created.
    TrafficGenerator& scene() {
        load("traffic_spawn");
        generator = get("Traffic").getComponent<TrafficGenerator>().get();
        return *generator;
    }
    void start() { get("Traffic").setActive(true); }
    int cars() const { return static_cast<int>(generator->object().childCount()); }
    static PathsSetting entry(int pathIndex, std::vector<int> templates, int number, float interval) {
        return PathsSetting{pathIndex, std::move(templates), number, interval};
    }
    static TrafficSettingPerLevel setting(std::vector<PathsSetting> entries, float speed = 10) {
        return TrafficSettingPerLevel{speed, std::move(entries)};
    }
};
}  // namespace

TEST_F(TrafficGeneratorTest, ThreeCarsFiveSecondsApartFromOneIntervalAfterTheStart) {
    TrafficGenerator& g = scene();
    EXPECT_EQ(g.trafficSettingPerLevel.size(), 1u);  // the records came in from the file
    EXPECT_FLOAT_EQ(g.trafficSettingPerLevel[0].vehicalSpeed, 12.5f);
    start();
    const std::vector<std::pair<int, int>> timetable = {{299, 0}, {300, 1}, {599, 1}, {600, 2}, {899, 2}, {900, 3}};
    int frame = 0;
    for (auto [at, expected] : timetable) {
        engine.runFrames(at - frame);
        frame = at;
        EXPECT_EQ(cars(), expected) << "after " << at << " frames";
    }
    // The wait counts game time: it halts while time stands still, and the count is spent.
    Time::setTimeScale(0);
    engine.runFrames(600);
    Time::setTimeScale(1);
    engine.runFrames(1200);
    EXPECT_EQ(cars(), 3);

    SceneObject& car = *generator->object().child(0);
    EXPECT_EQ(car.tag, "TrafficVehicle");
    auto follower = car.getComponent<PathFollower>();
    ASSERT_TRUE(follower);
    EXPECT_EQ(follower->path.get(), get("Paths/Loop").getComponent<PathContainer>().get());
    EXPECT_FLOAT_EQ(follower->speed, 12.5f);
    EXPECT_TRUE(follower->following);
    // The newest car was made at the first waypoint and has driven 20 s of game time at 12.5 m/s:
    // 200 m along the first side of the loop and 50 m up the second.
    SceneObject& last = *generator->object().child(2);
    EXPECT_NEAR(last.position().x, 200, 0.05);
    EXPECT_NEAR(last.position().z, 50, 0.05);
}

TEST_F(TrafficGeneratorTest, ListedLevelTakesTheReverseSettingAndOthersDrawAnyButIt) {
    TrafficGenerator& g = scene();
    g.trafficSettingPerLevel.assign(4, setting({}));
    g.reverseDirectionIndex = {3, 12};
    EXPECT_EQ(g.chooseSetting(12), 3);
    std::set<int> drawn;
    for (int seed = 1; seed <= 60; ++seed) {
        Random::seed(seed);
        drawn.insert(g.chooseSetting(5));
        drawn.insert(g.chooseSetting(-1));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    g.trafficSettingPerLevel.resize(1);
    EXPECT_EQ(g.chooseSetting(12), 0);
    EXPECT_EQ(g.chooseSetting(4), 0);
}

TEST_F(TrafficGeneratorTest, LevelNumberFollowsTheSelectionAndIsMinusOneOutsideTheMissionModes) {
    TrafficGenerator& g = scene();
    struct Case {
        int mode, level, index;
    };
    for (Case c : {Case{1, 1, 0}, Case{1, 10, 9}, Case{2, 1, 10}, Case{2, 3, 12}, Case{3, 10, 29}, Case{0, 5, -1},
                   Case{4, 1, -1}, Case{-1, 1, -1}}) {
        UIController::SelectedMissionMode = c.mode;
        UIController::SelectedLevel = c.level;
        EXPECT_EQ(g.GetLEvelNumber(), c.index) << "mission mode " << c.mode << " level " << c.level;
        EXPECT_EQ(LevelIndex::ofOrNone(c.mode, c.level), c.index);
    }
}

TEST_F(TrafficGeneratorTest, SelectionOfAListedLevelSpawnsFromTheLastSetting) {
    TrafficGenerator& g = scene();
    UIController::SelectedMissionMode = 2;
    UIController::SelectedLevel = 3;
    g.trafficSettingPerLevel = {setting({entry(0, {0}, 1, 1)}), setting({entry(0, {0}, 1, 1)}),
                                setting({entry(0, {0}, 2, 1)}, 3)};
    g.reverseDirectionIndex = {12};
    start();
    engine.runFrames(120);
    ASSERT_EQ(cars(), 2);
    EXPECT_FLOAT_EQ(generator->object().child(0)->getComponent<PathFollower>()->speed, 3);
}

TEST_F(TrafficGeneratorTest, PathsThatDoNotExistAreLoggedOnceEachAndTheOthersStillFill) {
    TrafficGenerator& g = scene();
    // Past the end, negative, an object without a path container, a container without waypoints.
    g.trafficSettingPerLevel = {setting(
        {entry(3, {0}, 2, 1), entry(0, {0}, 2, 1), entry(-1, {0}, 2, 1), entry(1, {0}, 2, 1), entry(2, {0}, 2, 1)})};
    start();
    engine.runFrames(300);
    EXPECT_EQ(cars(), 2);
    for (int e : {0, 2, 3, 4})
        EXPECT_EQ(count("Path Not Exist level= 0, setting index =" + std::to_string(e)), 1) << "entry " << e;
    EXPECT_EQ(count("Path Not Exist level= 0, setting index =1"), 0);
    EXPECT_EQ(log.errorCount(), 4);
}

TEST_F(TrafficGeneratorTest, TemplateIndexOutOfBoundsCostsTheAttemptButNotTheNext) {
    TrafficGenerator& g = scene();
    // Beyond the list, negative, nothing to draw from; and a path whose draws miss half the time.
    g.trafficSettingPerLevel = {setting({entry(0, {1}, 2, 1), entry(0, {-1}, 2, 1), entry(0, {}, 3, 1)})};
    start();
    engine.runFrames(300);
    EXPECT_EQ(cars(), 0);
    EXPECT_EQ(count("Vehical index out of bounds "), 7);

    Random::seed(7);
    TrafficGenerator& again = scene();
    again.trafficSettingPerLevel = {setting({entry(0, {0, 5}, 40, 0.5f)})};
    log.clear();
    start();
    engine.runFrames(1260);
    const int misses = count("Vehical index out of bounds ");
    EXPECT_GT(misses, 0);
    EXPECT_GT(cars(), 0);
    EXPECT_EQ(cars() + misses, 40);
}

TEST_F(TrafficGeneratorTest, NoPathsOrNoTemplatesOrNoSettingsSpawnNothing) {
    for (int variant = 0; variant < 3; ++variant) {
        TrafficGenerator& g = scene();
        if (variant == 0) g.path.clear();
        if (variant == 1) g.trafficVehicles.clear();
        if (variant == 2) g.trafficSettingPerLevel.clear();
        log.clear();
        start();
        engine.runFrames(1000);
        EXPECT_EQ(cars(), 0) << "variant " << variant;
        EXPECT_EQ(log.errorCount(), 0) << "variant " << variant;
    }
}
