// The shared accessors of the persisted settings, on a fresh memory store.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <limits>

#include "FreshRun.h"
#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempDir.h"
#include "state/Constants.h"

namespace {
// Checks the accessors of sound, music, controls, cash and score against the raw keys beneath
// them, often writing through one side and reading through the other. FreshRun gives each test a
// clean start, and the last test swaps in a SQLite file store to plant numbers that the accessors
// themselves cannot write.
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
    // The stored number works backwards: 0 means on, as does a missing key, and 1 means off.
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
    // Written past the accessor, since SetTotalCash would add 300 to the 150 already there.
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

TEST_F(ConstantsTest, CashAndScoreStopAtThe32BitLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        // SetTotalCash, ConsumeTotalCash and SetTotalScore share this signature, so one table can
        // drive all three.
        void (*op)(int);
        int amount;
        const char* key;
        int expected;
    };
    // Sums past the int range stop at its end: 2147483600 + 150 would be 2147483750, over
    // 2147483647. Consuming a negative amount adds it, so 5 less kMin goes over the top too, while
    // consuming more than there is ends at 0, even from -5.
    const Case cases[] = {
        {2147483600, Constants::SetTotalCash, 150, "TotalCash", kMax},
        {kMax, Constants::SetTotalCash, kMax, "TotalCash", kMax},
        {-20, Constants::SetTotalCash, kMin, "TotalCash", kMin},
        {kMax - 10, Constants::SetTotalCash, -100, "TotalCash", kMax - 110},
        {5, Constants::ConsumeTotalCash, kMin, "TotalCash", kMax},
        {-5, Constants::ConsumeTotalCash, kMax, "TotalCash", 0},
        {2147483600, Constants::SetTotalScore, 150, "TotalScore", kMax},
        {kMin + 1, Constants::SetTotalScore, -2, "TotalScore", kMin},
    };
    for (const Case& c : cases) {
        Prefs::current().setInt(c.key, c.balance);
        c.op(c.amount);
        EXPECT_EQ(Prefs::current().getInt(c.key), c.expected) << c.key << " " << c.balance << " and " << c.amount;
    }
}

// Only another program can store a number wider than 32 bits; the accessors read the nearest limit.
TEST_F(ConstantsTest, StoredValuesBeyondThe32BitRangeReadAsTheNearestLimit) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"9223372036854775807", std::numeric_limits<int>::max()},
        {"4294967301", std::numeric_limits<int>::max()},  // 2^32 + 5: its low bits would read as 5
        {"-9223372036854775808", std::numeric_limits<int>::min()},
        {"-2147483649", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.file("prefs.sqlite3");
        Prefs::setCurrent(PrefsStore::open(path));
        // The UPDATE below changes only rows that exist, so both keys must be written first.
        Constants::SetTotalCash(1);
        Constants::SetTotalScore(1);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // With no WHERE clause the number goes into both rows, cash and score alike.
        std::string sql = std::string("UPDATE prefs SET value = ") + c.stored;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        // Starts after the writes, so errorCount() covers the reads alone.
        LogCapture log;
        EXPECT_EQ(Constants::GetTotalCash(), c.expected) << c.stored;
        EXPECT_EQ(Constants::GetTotalScore(), c.expected) << c.stored;
        bool outside = std::string(c.stored) != "2147483647";
        EXPECT_EQ(log.containsError("prefs: TotalCash holds " + std::string(c.stored) + ", outside the range"), outside)
            << c.stored;
        // One line a key, however often it is read.
        Constants::GetTotalCash();
        // Two keys were read, so two lines; 2147483647 is the limit itself and still in range, so
        // it logs none.
        EXPECT_EQ(log.errorCount(), outside ? 2 : 0);
        // Lets go of the file store before dir, which is declared inside the loop, is destroyed at
        // the end of the pass.
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
    }
}
