// The shared accessors of the persisted settings, on a fresh memory store.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "frontend/UIController.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "state/Constants.h"
#include "state/LevelIndex.h"

namespace {
struct ConstantsTest : ::testing::Test {
    FreshRun run;
};
}  // namespace

TEST_F(ConstantsTest, FreshInstallAndFreshStart) {
    EXPECT_TRUE(Constants::isSoundOn());
    EXPECT_TRUE(Constants::isMusicOn());
    EXPECT_EQ(Constants::GetVehicleControl(), "buttons");
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    EXPECT_EQ(Constants::GetTotalScore(), 0);
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Career);
    EXPECT_EQ(UIController::SelectedMissionMode, 1);
    EXPECT_EQ(UIController::SelectedLevel, 1);
    EXPECT_EQ(UIController::LevelStar, 1);
}

TEST_F(ConstantsTest, SwitchesStoreTheValueUnchanged) {
    Constants::setSound(1);
    Constants::setMusic(1);
    EXPECT_FALSE(Constants::isSoundOn());
    EXPECT_FALSE(Constants::isMusicOn());
    EXPECT_EQ(Prefs::current().getInt("sound"), 1);
    Constants::setSound(0);
    EXPECT_TRUE(Constants::isSoundOn());
    Constants::SetVehicleControl("tilt");
    EXPECT_EQ(Prefs::current().getString("VehicleControl"), "tilt");
}

TEST_F(ConstantsTest, CashAndScoreAreAddersAndConsumeNeverGoesNegative) {
    Constants::SetTotalCash(250);
    Constants::SetTotalCash(-100);
    EXPECT_EQ(Constants::GetTotalCash(), 150);
    Prefs::current().setInt("TotalCash", 300);
    Constants::ConsumeTotalCash(500);
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    Constants::SetTotalScore(150);
    Constants::SetTotalScore(150);
    EXPECT_EQ(Constants::GetTotalScore(), 300);
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    // SetTotalCash has no floor: callers check the balance first.
    Constants::SetTotalCash(-20);
    EXPECT_EQ(Constants::GetTotalCash(), -20);
}

TEST_F(ConstantsTest, LevelIndex) {
    EXPECT_EQ(LevelIndex::of(1, 1), 0);
    EXPECT_EQ(LevelIndex::of(2, 1), 10);
    EXPECT_EQ(LevelIndex::of(3, 10), 29);
    UIController::SelectedMissionMode = 2;
    UIController::SelectedLevel = 4;
    EXPECT_EQ(LevelIndex::current(), 13);
}
