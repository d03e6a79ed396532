// Every paying press on the real scenes reaches the store as one write holding the price or prize
// with what it pays for, and cash stops at its 32-bit limit whoever adds to it.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "state/Constants.h"

namespace {

// A memory store that notes what would reach a file in one write: each set outside a group alone,
// each group whole at its outermost commit.
class WriteLog : public MemoryPrefs {
public:
    std::vector<std::set<std::string>> writes;

    void setInt(std::string_view key, int value) override {
        note(key);
        MemoryPrefs::setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        note(key);
        MemoryPrefs::setFloat(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        note(key);
        MemoryPrefs::setString(key, value);
    }
    void deleteKey(std::string_view key) override {
        note(key);
        MemoryPrefs::deleteKey(key);
    }

protected:
    void beginWrites() override { group_.clear(); }
    void commitWrites() override {
        if (!group_.empty()) writes.push_back(group_);
    }

private:
    void note(std::string_view key) {
        if (inTransaction())
            group_.emplace(key);
        else
            writes.push_back({std::string(key)});
    }
    std::set<std::string> group_;
};

struct Payment {
    const char* name;
    std::vector<const char*> setup;  // console lines up to the paying press
    std::vector<const char*> pay;    // the press and the frame it takes
    std::set<std::string> keys;      // what the payment writes, all of it in one write
    bool addsCash;                   // a reward: from a balance near the limit it stops at the limit
};

const char* const kMenu[] = {"load MainMenu", "frames 2"};

std::vector<const char*> menuThen(std::vector<const char*> rest) {
    std::vector<const char*> lines(std::begin(kMenu), std::end(kMenu));
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

std::vector<const char*> levelThen(std::vector<const char*> rest) {
    std::vector<const char*> lines{"set UIController::SelectedMissionMode 1", "set UIController::SelectedLevel 3",
                                   "prefs set MissionMode_1 int 3", "load GamePlay", "frames 2"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

const Payment kPayments[] = {
    {"car",
     menuThen({"press /Canvas/ModePanel/Mode1", "frames 1", "press /Canvas/VehicleScreen/RightArrow",
               "press /Canvas/VehicleScreen/BuyBtn"}),
     {"press /Canvas/VehicleScreen/PurchasePopUp/Yes"},
     {"Vehicle_1", "TotalCash"},
     false},
    {"colour", menuThen({"press /Canvas/ModePanel/Mode1", "frames 1", "press /Canvas/VehicleScreen/Colour2/Buy"}),
     {"press /Canvas/VehicleScreen/PurchasePopUp/Yes"},
     {"Color_2", "TotalCash"},
     false},
    {"daily bonus", menuThen({"wait 1.1"}),
     {"press /Canvas/DailyBonus/Day1"},
     {"HasLogin", "CurrentGiftCollected", "TotalCash", "LoginDayTime"},
     true},
    {"free cash", menuThen({"press /Canvas/ModePanel/FreeCashBtn", "frames 1", "press /Canvas/FreeCash/Pages/MainPanel/Timer"}),
     {"press /Canvas/FreeCash/Pages/TimerRewardPanel_timer_running/Collect"},
     {"TotalCash", "RewardTimer", "LastGameTime"},
     true},
    {"lucky video", menuThen({}), {"call @GameStatePanel Coinsrewrd"}, {"TotalCash"}, true},
    {"level complete", levelThen({}),
     {"call @UIManager LevelComplete", "frames 1"},
     {"MissionMode_1", "MissionModeStars_1_3", "TotalCash", "TotalScore"},
     true},
    {"lucky prize", levelThen({"call @UIManager LevelComplete", "frames 1", "press /Canvas/LevelComplete/LuckyLevel/Bonus"}),
     {"press /Canvas/LevelComplete/LuckyCongrats/Claim"},
     {"luckyLevelStatus0", "TotalCash"},
     true},
};

void run(Console& console, const std::vector<const char*>& lines, const std::ostringstream& out) {
    for (const char* line : lines) {
        Console::Result r = console.run(line);
        ASSERT_EQ(r.outcome, Console::Result::Outcome::Ok) << line << ": " << r.message << "\n" << out.str();
    }
}

}  // namespace

TEST(PaymentWrites, EachPaymentIsOneWriteAndCashStopsAtItsLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const Payment& payment : kPayments) {
        SCOPED_TRACE(payment.name);
        FreshRun fresh;
        auto store = std::make_unique<WriteLog>();
        WriteLog& log = *store;
        Prefs::setCurrent(std::move(store));
        LogCapture capture;
        Log::setEcho(false, false);
        // Enough for anything on sale, and close enough to the limit that a reward would pass it.
        const int cash = payment.addsCash ? kMax - 5 : 20000;
        Prefs::current().setInt("TotalCash", cash);
        {
            Engine engine;
            std::ostringstream out;
            Console console(out);
            run(console, payment.setup, out);
            if (HasFatalFailure()) return;
            log.writes.clear();
            run(console, payment.pay, out);
            if (HasFatalFailure()) return;
        }
        Log::setEcho(true, false);

        std::vector<std::set<std::string>> paying;
        for (const std::set<std::string>& write : log.writes)
            for (const std::string& key : payment.keys)
                if (write.count(key)) {
                    paying.push_back(write);
                    break;
                }
        std::string shown;
        for (const std::set<std::string>& write : paying) {
            shown += " {";
            for (const std::string& key : write) shown += " " + key;
            shown += " }";
        }
        ASSERT_EQ(paying.size(), 1u) << "the payment reached the store in " << paying.size() << " writes:" << shown;
        for (const std::string& key : payment.keys) EXPECT_EQ(paying[0].count(key), 1u) << key;
        if (payment.addsCash)
            EXPECT_EQ(Constants::GetTotalCash(), kMax);
        else
            EXPECT_LT(Constants::GetTotalCash(), cash);
    }
}
