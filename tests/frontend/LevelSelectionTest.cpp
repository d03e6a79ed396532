// Unlock counts and stars per level in the store.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "frontend/LevelSelection.h"
#include "frontend/UIController.h"
#include "platform/core/Reflect.h"

namespace {
struct LevelSelectionTest : ::testing::Test {
    FreshRun run;
};
}  // namespace

TEST_F(LevelSelectionTest, CompletingTheHighestUnlockedLevelUnlocksTheNext) {
    struct Case {
        int unlocked, completed, after;
    };
    for (Case c : {Case{3, 3, 4}, {3, 2, 3}, {10, 10, 10}, {9, 9, 10}}) {
        Prefs::current().setInt("MissionMode_1", c.unlocked);
        UIController::SelectedMissionMode = 1;
        UIController::SelectedLevel = c.completed;
        LevelSelection::SetTotalUnlockLevels();
        EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), c.after) << c.unlocked << " " << c.completed;
    }
    // Mission modes are independent.
    EXPECT_FALSE(Prefs::current().hasKey("MissionMode_2"));
}

TEST_F(LevelSelectionTest, StarsAddUpCappedAtThreeOnlyWhenTheRunBeatsTheRecord) {
    struct Case {
        int recorded, result, after;
    };
    UIController::SelectedMissionMode = 1;
    UIController::SelectedLevel = 4;
    for (Case c : {Case{0, 2, 2}, {1, 2, 3}, {2, 2, 2}, {3, 3, 3}, {3, 1, 3}}) {
        Prefs::current().setInt("MissionModeStars_1_4", c.recorded);
        UIController::LevelStar = c.result;
        LevelSelection::SetTotalStarsInEachLevel(c.result);
        EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(4), c.after) << c.recorded << " " << c.result;
    }
}

TEST_F(LevelSelectionTest, InitializeCreatesTheUnlockCountOnce) {
    LevelSelection screen;
    UIController::SelectedMissionMode = 2;
    EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 0);
    screen.Initialize();
    EXPECT_EQ(Prefs::current().getInt("MissionMode_2"), 1);
    Prefs::current().setInt("MissionMode_2", 5);
    screen.Initialize();
    EXPECT_EQ(Prefs::current().getInt("MissionMode_2"), 5);
}
