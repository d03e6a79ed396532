// The free-cash popup: the timed reward collectable at once on first use, paying 250 and counting
// down from the stored moment across closes, restarts and clock changes; its pages and typed titles.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/prefs/FileStore.h"

#include <string>

#include "frontend/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "rewards/FreeCashPanel.h"
#include "state/Constants.h"
#include "state/DateCodec.h"

namespace {
// Drives the free-cash popup through a small built scene and reads back its labels, pages, cash
// and stored settings. The constructor sets the clock and makes a menu with a cash label; open()
// builds and activates a popup, close() shuts it normally, and restartAfter() throws the scene
// away without closing it while the settings stay. What a later popup knows about the wait must
// therefore come from the keys RewardTimer and LastGameTime. A frame is a sixtieth of a second,
// which the frame counts and countdown texts rely on.
struct FreeCashPanelTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    Ref<FreeCashPanel> popup;
    Text* timeText = nullptr;
    Text* cashLabel = nullptr;
    Animator* animator = nullptr;

    FreeCashPanelTest() {
        Clock::setLocal({2026, 12, 24, 9, 30, 0, 0}, 60);
        auto& menu = engine.createObject("Menu");
        auto& label = engine.createObject("Cash", &menu);
        cashLabel = &label.addComponent<Text>();
        menu.addComponent<UIController>().totalCash = Ref<Text>(cashLabel);
    }
    // The popup as the menu copies it: its pages with their titles, the countdown label, an animator.
    void open() {
        auto& o = engine.createObject("FreeCash");
        // Kept inactive until its pages and labels are set, so that code run on activation finds
        // them all in place.
        o.setActive(false);
        popup = Ref<FreeCashPanel>(&o.addComponent<FreeCashPanel>());
        auto& animObject = engine.createObject("Anim", &o);
        animator = &animObject.addComponent<Animator>();
        timeText = &engine.createObject("Time", &o).addComponent<Text>();
        popup->FreeCashTimeTxt = Ref<Text>(timeText);
        for (const char* name : {"MainPanel", "TapjoyPanel", "VideoCashPanel", "TimerRewardPanel_timer_running",
                                 "TimerRewardPanel_No_Timer"}) {
            auto& page = engine.createObject(name, &o);
            page.setActive(false);
            auto& title = engine.createObject("Title", &page).addComponent<Text>();
            // The order here gives page(i) and title(i) their numbers: 0 main, 1 Tapjoy, 2 video,
            // 3 timer running, 4 just collected. The last value is the wait per letter, 0.2 s or
            // 12 frames.
            popup->Panels.push_back({Ref<SceneObject>(&page), Ref<Text>(&title), 0.2f});
        }
        o.setActive(true);
        engine.runFrame();
    }
    // Closes the popup and lets its object go.
    void close() {
        popup->ClosePanel("MainPanel");
        engine.runFrame();
    }
    // Settings survive, so this acts like a killed process started again. A negative time sets the
    // clock back. The menu is made only in the constructor, so cashLabel must not be read after
    // this call.
    void restartAfter(Clock::Millis later) {
        engine.clearAll();
        Reflect::resetStatics();
        Clock::advance(later);
    }
    SceneObject& page(int i) const { return *popup->Panels[static_cast<std::size_t>(i)].panel; }
    std::string title(int i) const { return popup->Panels[static_cast<std::size_t>(i)].TitleMsg->text; }
};
}  // namespace

TEST_F(FreeCashPanelTest, FirstOpenIsCollectableAndCollectingPaysThenCountsDown) {
    open();
    EXPECT_TRUE(popup->canCollectReward);
    // The opening text ends in a space; the collectable text that other tests read a frame or more
    // later does not.
    EXPECT_EQ(timeText->text, "Collect!\n250 Cash ");
    EXPECT_TRUE(page(0).activeSelf());

    popup->CollectTimerReward();
    EXPECT_EQ(Constants::GetTotalCash(), 250);
    EXPECT_EQ(cashLabel->text, "250");
    EXPECT_FALSE(popup->canCollectReward);
    EXPECT_EQ(Prefs::current().getFloat("RewardTimer"), 1800);
    EXPECT_EQ(DateCodec::fromBinaryText(Prefs::current().getString("LastGameTime")), Clock::utcMillis());
    EXPECT_TRUE(page(4).activeSelf());
    EXPECT_TRUE(page(0).activeSelf());  // the main page stays under the others
    engine.runFrame();
    // One frame leaves about 1799.98 s, and the fraction is dropped, so 30 minutes already read as
    // 29m 59s.
    EXPECT_EQ(timeText->text, "Collect In:\n00h 29m 59s");

    // Collecting again while it runs pays nothing and opens the running page.
    popup->CollectTimerReward();
    EXPECT_EQ(Constants::GetTotalCash(), 250);
    EXPECT_TRUE(page(3).activeSelf());
    EXPECT_FALSE(page(4).activeSelf());
}

TEST_F(FreeCashPanelTest, AFirstRewardNotCollectedIsStillThereWhenThePopupOpensAgain) {
    open();
    close();
    EXPECT_FALSE(popup);
    restartAfter(std::chrono::minutes(1));
    open();
    EXPECT_TRUE(popup->canCollectReward);
    popup->CollectTimerReward();
    EXPECT_EQ(Constants::GetTotalCash(), 250);
}

TEST_F(FreeCashPanelTest, TheWaitLeftCountsFromTheStoredMomentAcrossClosesRestartsAndClockChanges) {
    struct Case {
        const char* what;
        float storedWait;  // seconds, stored with the moment now
        Clock::Millis later;
        bool collectable;
        const char* label;  // a frame after opening
    };
    // 600 s less 4 minutes is 360 s, which reads 05m 59s once frames have run. A clock set back
    // gives a negative time passed, which counts as none, so the full 600 s remain. A wait of
    // exactly zero counts as over.
    for (Case c :
         {Case{"closed with 10 minutes left, 4 minutes later", 600, std::chrono::minutes(4), false,
               "Collect In:\n00h 05m 59s"},
          Case{"the wait has run out while closed", 600, std::chrono::minutes(11), true, "Collect!\n250 Cash"},
          Case{"the clock was set back a day", 600, -std::chrono::hours(24), false, "Collect In:\n00h 09m 59s"},
          Case{"the wait runs out exactly", 600, std::chrono::minutes(10), true, "Collect!\n250 Cash"}}) {
        Prefs::current().setFloat("RewardTimer", c.storedWait);
        Prefs::current().setString("LastGameTime", DateCodec::toBinaryText(Clock::utcMillis()));
        restartAfter(c.later);
        // SetTotalCash adds, so adding the negated balance brings it to 0 and each case can check
        // its own payment.
        Constants::SetTotalCash(-Constants::GetTotalCash());
        open();
        EXPECT_EQ(popup->canCollectReward, c.collectable) << c.what;
        engine.runFrame();
        EXPECT_EQ(timeText->text, c.label) << c.what;
        EXPECT_GE(popup->rewardTime, 0) << c.what;
        popup->CollectTimerReward();
        EXPECT_EQ(Constants::GetTotalCash(), c.collectable ? 250 : 0) << c.what;
    }
}

TEST_F(FreeCashPanelTest, ARestartBeforeThePopupClosesCannotPayTwice) {
    open();
    popup->CollectTimerReward();
    restartAfter(std::chrono::minutes(10));  // killed with the popup open
    open();
    EXPECT_FALSE(popup->canCollectReward);
    // Collecting stored 1800 s at once, without waiting for a close: 1800 - 600 leaves 1200.
    // Storing only on close would make the reward collectable again here.
    EXPECT_NEAR(popup->rewardTime, 1200, 0.1);
    popup->CollectTimerReward();
    EXPECT_EQ(Constants::GetTotalCash(), 250);
}

TEST_F(FreeCashPanelTest, ClosingStoresTheWaitLeftOnlyWhileItRuns) {
    open();
    popup->CollectTimerReward();
    engine.runFrames(60);
    popup->ClosePanel("MainPanel");
    EXPECT_EQ(animator->firedTriggers.back(), "In");
    engine.runFrame();
    EXPECT_FALSE(popup);
    EXPECT_NEAR(Prefs::current().getFloat("RewardTimer"), 1799, 0.05);
    // The moment is written by ClosePanel itself; the frame run since then moved the clock on by
    // 17 ms.
    EXPECT_EQ(DateCodec::fromBinaryText(Prefs::current().getString("LastGameTime")), Clock::utcMillis() - 17);

    // Closed while collectable: nothing is stored, the wait from the last collection still counts.
    Prefs::current().setFloat("RewardTimer", 5);
    restartAfter(std::chrono::seconds(10));
    open();
    ASSERT_TRUE(popup->canCollectReward);
    const std::string last = Prefs::current().getString("LastGameTime");
    close();
    // A new moment written here would start the 5 s wait again, although it is already over.
    EXPECT_EQ(Prefs::current().getString("LastGameTime"), last);
    EXPECT_EQ(Prefs::current().getFloat("RewardTimer"), 5);
}

TEST_F(FreeCashPanelTest, TheCountdownReachingZeroMakesTheRewardCollectable) {
    Prefs::current().setFloat("RewardTimer", 1);
    Prefs::current().setString("LastGameTime", DateCodec::toBinaryText(Clock::utcMillis()));
    open();
    EXPECT_FALSE(popup->canCollectReward);
    engine.runFrames(30);
    // After 31 frames about 0.48 s are left: the digits are down to zero, yet the label still
    // counts down until the wait itself is over.
    EXPECT_EQ(timeText->text, "Collect In:\n00h 00m 00s");
    engine.runFrames(30);
    EXPECT_TRUE(popup->canCollectReward);
    EXPECT_EQ(timeText->text, "Collect!\n250 Cash");
}

TEST_F(FreeCashPanelTest, PagesTypeTheirTitlesALetterAtATime) {
    open();
    EXPECT_EQ(title(0), "");  // the first letter comes after one wait
    engine.runFrames(12);
    EXPECT_EQ(title(0), "F");
    // Nine letters at 12 frames each: one is already there, so eight more waits complete the
    // title.
    engine.runFrames(12 * 8);
    EXPECT_EQ(title(0), "Free Cash");

    popup->OpenPanel("VideoCashPanel");
    engine.runFrames(12 * 40);
    EXPECT_EQ(title(2), "Watch video to earn \n250 Cash");
    popup->CollectTimerReward();
    engine.runFrames(12 * 80);
    // These 66 characters take over 13 s to type while the countdown runs, so the 30m 00s is the
    // wait as it stood when the page opened.
    EXPECT_EQ(title(4), "Congratulations!\n You have earned 250 Cash\nCome back in: \n 30m 00s");
    EXPECT_FALSE(page(2).activeSelf());

    // Closing a page stops the typing.
    popup->OpenPanel("TapjoyPanel");
    engine.runFrames(12 * 3);
    popup->ClosePanel("TapjoyPanel");
    engine.runFrames(12 * 3);
    EXPECT_EQ(title(1), "Com");
    EXPECT_FALSE(page(1).activeSelf());
}

TEST(FreeCashPanel, CountdownTextIsHoursMinutesSecondsAndNeverNegative) {
    EXPECT_EQ(FreeCashPanel::countdownText(1800), "Collect In:\n00h 30m 00s");
    // 3723.9 is 3600 + 2 * 60 + 3.9, and the fraction is cut rather than rounded.
    EXPECT_EQ(FreeCashPanel::countdownText(3723.9f), "Collect In:\n01h 02m 03s");
    EXPECT_EQ(FreeCashPanel::countdownText(-0.01f), "Collect In:\n00h 00m 00s");
}

TEST_F(FreeCashPanelTest, TheStoredMomentAndWaitComeBackFromTheFileStore) {
    FileStore store;
    open();
    popup->CollectTimerReward();
    engine.runFrames(60);
    close();
    const std::string last = Prefs::current().getString("LastGameTime");
    ASSERT_EQ(last.front(), '-');  // a local time's flag

    restartAfter(std::chrono::minutes(10));
    store.reopen();
    // The stored text is a minus sign and digits, so it could pass for a number; it has to come
    // back as a string, digit for digit.
    EXPECT_EQ(Prefs::current().typeOf("LastGameTime"), Prefs::Type::String);
    EXPECT_EQ(Prefs::current().getString("LastGameTime"), last);
    open();
    EXPECT_FALSE(popup->canCollectReward);
    EXPECT_NEAR(popup->rewardTime, 1799 - 600, 0.1);
}
