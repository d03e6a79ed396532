// The career autoplay on the fixture level: it plays the level to the payout through the car's own
// inputs, reports the game events in the order they happen, and plays the same way every time.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "TestAssets.h"

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/CareerAutoplay.h"
#include "app/console/Console.h"
#include "app/host/FrameRunner.h"
#include "frontend/UIController.h"
#include "gameplay/TimeManage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"

namespace {
// Plays the fixture level through the same calls for every test that needs a whole run:
// `playFixture()` loads and plays it, and `events()` boils the printed report down to what
// happened, without the times.
struct CareerAutoplayTest : ::testing::Test {
    FreshRun run;
    TestAssets assets;

    // What each event line says, the game time in front of it dropped.
    static std::vector<std::string> events(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // A line such as "12.5 s  pick-up" is cut after the four characters " s  ", leaving
            // "pick-up". Lines without that separator are skipped, and so are those beginning with
            // "simulated", which are not events even when they contain it.
            std::size_t at = line.find(" s  ");
            if (at != std::string::npos && line.rfind("simulated", 0) != 0) out.push_back(line.substr(at + 4));
        }
        return out;
    }

    struct Run {
        CareerAutoplay::Outcome outcome;
        std::string text;
    };
    // The caller must have an Engine alive, since this takes the current one rather than making
    // its own.
    static Run playFixture() {
        Run run;
        Engine& engine = Engine::get();
        // Loading and playing advance the game through this one step, so both run the same kind of
        // frame.
        CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
        Result<> loaded = CareerAutoplay::loadLevel(1, 1, "mission_level", step);
        // A fatal assertion needs a function that returns void, so a failed load is only noted
        // here and the run carries on. Callers check `completed` before they rely on the result.
        EXPECT_TRUE(loaded.ok()) << loaded.why();
        std::ostringstream out;
        CareerAutoplay player;
        run.outcome = player.play(out, step);
        run.text = out.str();
        return run;
    }
};
}  // namespace

TEST_F(CareerAutoplayTest, PlaysTheFixtureLevelToThePayoutWithEventsInOrder) {
    Engine engine;
    Run run = playFixture();
    // The printed report goes into the message, as it shows how far the run got.
    ASSERT_TRUE(run.outcome.completed) << run.outcome.failure << "\n" << run.text;
    std::vector<std::string> want = {"pick-up", "ring 1 of 2", "ring 2 of 2",
                                     "star",    "destination", "level complete: +160 (cash 160, score 160)"};
    // The whole list is compared, so an event that is extra, missing, repeated or out of order
    // fails the test.
    EXPECT_EQ(events(run.text), want) << run.text;
    EXPECT_EQ(run.outcome.payout, 160);
    EXPECT_EQ(Constants::GetTotalCash(), 160);
    // The selection and the level screen's first visit came before the load; completing unlocks level 2.
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Career);
    EXPECT_EQ(Prefs::current().getInt("MissionMode_1"), 2);
    EXPECT_EQ(Prefs::current().getInt("MissionModeStars_1_1"), 3);
    EXPECT_GT(run.outcome.gameSeconds, 5.0);
    EXPECT_NE(run.text.find("x real time"), std::string::npos);
}

TEST_F(CareerAutoplayTest, TheSameRunEndsAtTheSameGameTime) {
    std::vector<double> ends;
    for (int i = 0; i < 2; ++i) {
        // At this point `run` is still the fixture's FreshRun. The local Run declared further down
        // hides it for the rest of the loop body.
        run.again();
        Engine engine;
        // Seeded before the level loads, so that random numbers drawn while loading are the same
        // in both passes as well.
        Random::seed(5);
        Run run = playFixture();
        ASSERT_TRUE(run.outcome.completed) << run.outcome.failure;
        ends.push_back(run.outcome.gameSeconds);
    }
    // Exact equality is intended: the same frames add up to the same double, and a tolerance would
    // hide a run that had drifted.
    EXPECT_EQ(ends[0], ends[1]);
}

TEST_F(CareerAutoplayTest, AGameOverEndsTheRunAsAFailure) {
    Engine engine;
    CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    Result<> loaded = CareerAutoplay::loadLevel(1, 1, "mission_level", step);
    ASSERT_TRUE(loaded.ok()) << loaded.why();
    // A countdown too short to reach even the pick-up.
    ASSERT_TRUE(Object::findSingle<TimeManage>());
    // The console and the player write to the same stream, so the text searched below holds the
    // output of both.
    std::ostringstream out;
    Console console(out);
    // The countdown is set between loading and playing, so the player starts on a level whose time
    // is already running short.
    ASSERT_EQ(console.run("call @TimeManage StartTime 1.0").outcome, Console::Result::Outcome::Ok);
    CareerAutoplay player;
    CareerAutoplay::Outcome outcome = player.play(out, step);
    EXPECT_FALSE(outcome.completed);
    EXPECT_NE(out.str().find("game over: time is up"), std::string::npos) << out.str();
    // The outcome words the reason differently from the printed event, so each is checked by
    // itself.
    EXPECT_EQ(outcome.failure, "the time ran out");
}

// The cases mark the limits: modes 1 to 3, levels up to 10, and exactly three parts separated by
// colons. Level 0 is tried through the console command in the next test.
TEST_F(CareerAutoplayTest, ParsesOnlyCareerSpecsInRange) {
    struct Case {
        const char* spec;
        bool ok;
        int mode, level;
    };
    for (Case c : {Case{"career:1:1", true, 1, 1}, Case{"career:3:10", true, 3, 10}, Case{"career:0:1", false, 0, 0},
                   Case{"career:4:1", false, 0, 0}, Case{"career:1:11", false, 0, 0}, Case{"career:1", false, 0, 0},
                   Case{"free:1:1", false, 0, 0}, Case{"career:1:1:1", false, 0, 0}, Case{"career:a:1", false, 0, 0},
                   Case{"career::", false, 0, 0}}) {
        int mode = 0, level = 0;
        EXPECT_EQ(CareerAutoplay::parseSpec(c.spec, mode, level), c.ok) << c.spec;
        if (c.ok) {
            // Mode and level are packed into one number, so 3 and 10 compare as 310; with levels
            // below 100 no two pairs collide. After a refusal the two values are not looked at.
            EXPECT_EQ(mode * 100 + level, c.mode * 100 + c.level) << c.spec;
        }
    }
}

TEST_F(CareerAutoplayTest, TheConsoleCommandPlaysAndRejectsBadSelections) {
    Engine engine;
    std::ostringstream out;
    Console console(out);
    // The third word names the scene to load, which lets the command play the fixture.
    Console::Result r = console.run("autoplay 1 1 mission_level");
    ASSERT_EQ(r.outcome, Console::Result::Outcome::Ok) << r.message << "\n" << out.str();
    EXPECT_NE(out.str().find("level complete: +160"), std::string::npos) << out.str();
    EXPECT_EQ(UIController::SelectedLevel, 1);
    // The refusals come after a finished run in the same engine: a mode out of range, a level out
    // of range, a missing level, and a scene that does not exist. Each must be an Error, not a
    // Failed run.
    EXPECT_EQ(console.run("autoplay 4 1").outcome, Console::Result::Outcome::Error);
    EXPECT_EQ(console.run("autoplay 1 0").outcome, Console::Result::Outcome::Error);
    EXPECT_EQ(console.run("autoplay 1").outcome, Console::Result::Outcome::Error);
    EXPECT_EQ(console.run("autoplay 1 1 no_such_scene").outcome, Console::Result::Outcome::Error);
}
