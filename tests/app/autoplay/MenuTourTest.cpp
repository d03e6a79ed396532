// The front-end tour: from a fresh start-up through every menu screen into career level 1, and a
// clear reason when a screen it needs is missing.
#include <gtest/gtest.h>

#include <sstream>

#include "FreshRun.h"
#include "app/autoplay/MenuTour.h"
#include "app/host/FrameRunner.h"
#include "frontend/ScratchScenes.h"
#include "frontend/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

// Runs the menu tour against a live engine, once to the end and once into a menu that lacks what
// it must press. Both tests load scene 0 themselves, then hand the tour a stream for its progress
// and a callback that runs one frame and returns true, so the tour decides when time moves. A
// finished tour is judged by the screens named in the stream, a stopped one by failure().
TEST(MenuTour, PlaysFromTheStartUpIntoCareerLevelOneNamingEachScreen) {
    FreshRun run;
    Engine engine;
    LogCapture log;
    ASSERT_TRUE(SceneManager::loadNow(0));
    std::ostringstream out;
    MenuTour tour;
    ASSERT_TRUE(tour.run(out,
                         [&engine] {
                             FrameRunner::runFrame(engine);
                             return true;
                         }))
        << tour.failure() << "\n"
        << out.str();
    for (const char* screen :
         {"screen: Startup, the consent question", "screen: Splash", "screen: MainMenu, mode choice",
          "screen: MainMenu, mission mode", "screen: MainMenu, level screen", "screen: MainMenu, showroom",
          "screen: MainMenu, loading", "screen: a house ad", "screen: MainMenu, daily bonus",
          "  press /Canvas/DailyBonus/Day1", "screen: GamePlay, level 1 of mission mode 1"})
        EXPECT_NE(out.str().find(screen), std::string::npos) << screen;
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(MenuTour, AMenuWithoutItsPanelsStopsTheTourWithTheReason) {
    FreshRun run;
    // Only MainMenu is named here, so the start-up scene still loads and the tour gets as far as
    // its first press in the menu.
    ScratchScenes scenes{"MainMenu"};
    Engine engine;
    LogCapture log;
    ASSERT_TRUE(SceneManager::loadNow(0));
    std::ostringstream out;
    MenuTour tour;
    EXPECT_FALSE(tour.run(out, [&engine] {
        FrameRunner::runFrame(engine);
        return true;
    }));
    // The reason is compared whole, so it has to name the exact path of the mode button.
    EXPECT_EQ(tour.failure(), "could not press /Canvas/ModePanel/Mode0");
}
