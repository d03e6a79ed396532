// The free-roam autoplay's command line and console words, and a scene it cannot roam: it says why
// and reports the run as not completed instead of driving nowhere.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "TestAssets.h"

#include <sstream>
#include <string>

#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/console/Console.h"
#include "app/host/FrameRunner.h"
#include "platform/core/Engine.h"

namespace {
struct FreeRoamAutoplayTest : ::testing::Test {
    FreshRun run;
    TestAssets assets;
};
}  // namespace

TEST_F(FreeRoamAutoplayTest, ParsesOnlyTheMapsWithFreeRoaming) {
    struct Case {
        const char* spec;
        const char* scene;  // null: refused
    };
    for (Case c : {Case{"free:city", "GamePlay"}, Case{"free:", nullptr}, Case{"free:village", "Village GamePlay"},
                   Case{"free:offroad", "Offroad GamePlay"}, Case{"free:town", nullptr}, Case{"free:City", nullptr},
                   Case{"career:1:1", nullptr}, Case{"city", nullptr}, Case{"free:city:2", nullptr}}) {
        std::string scene = "unchanged";
        EXPECT_EQ(FreeRoamAutoplay::parseSpec(c.spec, scene), c.scene != nullptr) << c.spec;
        if (c.scene) {
            EXPECT_EQ(scene, c.scene);
        }
    }
}

TEST_F(FreeRoamAutoplayTest, AMapWithoutRidesOrFuelIsNotRoamed) {
    Engine engine;
    FreeRoamAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    // The career fixture has a car but no tank, stations or ride points.
    ASSERT_TRUE(FreeRoamAutoplay::load("mission_level", step));
    std::ostringstream out;
    FreeRoamAutoplay player;
    FreeRoamAutoplay::Outcome outcome = player.play(out, step);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.ridesPaid, 0);
    EXPECT_NE(out.str().find("cannot roam: "), std::string::npos) << out.str();

    Console console(out);
    EXPECT_EQ(console.run("autoplay free town").outcome, Console::Result::Outcome::Error);
    EXPECT_EQ(console.run("autoplay free city extra").outcome, Console::Result::Outcome::Error);
}
