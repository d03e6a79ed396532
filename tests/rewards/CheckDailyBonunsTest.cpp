// The daily bonus: offered on a first run and more than 24 hours after the last collection, the
// seven days in turn, and a menu that lacks parts of the panel or a readable reference time.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/prefs/FileStore.h"

#include <string>

#include "frontend/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/CheckDailyBonuns.h"
#include "rewards/DailyBonusUiController.h"
#include "state/Constants.h"
#include "state/DateCodec.h"

namespace {
// Opens a small main menu at a set local time, collects bonuses by pressing day buttons, and
// checks the pay, the stored progress and when the next day is offered. openMenu builds the scene
// and starts the daily check, which opens the panel a second later if a bonus is due, so tests run
// about 60 frames before they read the panel. HasLogin, CurrentGiftCollected and LoginDayTime in
// Prefs carry the progress from one opening to the next; reopenAfter keeps them while it rebuilds
// the scene at a later time.
const LocalDateTime kStart{2026, 12, 24, 9, 30, 0, 0};

// Which optional parts of the menu a test builds.
struct Parts {
    // On by default; the panel, its buttons and the check are built in any case.
    bool effect = true, camera = true, menu = true;
};

struct CheckDailyBonunsTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    // These point at objects the engine owns. reopenAfter destroys them, so pointers and
    // references taken before it must not be used afterwards.
    CheckDailyBonuns* check = nullptr;
    DailyBonusUiController* panel = nullptr;
    Text* cashLabel = nullptr;
    SceneObject* coinsTemplate = nullptr;

    CheckDailyBonunsTest() { Clock::setLocal(kStart, 60); }

    // The main menu: its controller with a cash label, a camera, the closed panel with seven
    // buttons (marker and amount label under each) and the daily check.
    void openMenu(Parts parts = {}) {
        if (parts.menu) {
            auto& menu = engine.createObject("Menu");
            auto& label = engine.createObject("Cash", &menu);
            cashLabel = &label.addComponent<Text>();
            menu.addComponent<UIController>().totalCash = Ref<Text>(cashLabel);
        }
        if (parts.camera) {
            auto& cam = engine.createObject("MainCamera");
            cam.setPosition({0, 10, -20});
            cam.addComponent<Camera>().isMain = true;
        }
        // Cleared first so that a menu without the effect does not pass on a pointer from an
        // earlier opening.
        coinsTemplate = nullptr;
        if (parts.effect) {
            coinsTemplate = &engine.createObject("Coins");
            coinsTemplate->setActive(false);
        }
        auto& panelObject = engine.createObject("DailyBonus");
        panelObject.setActive(false);
        panel = &panelObject.addComponent<DailyBonusUiController>();
        for (int i = 0; i < 7; ++i) {
            auto& b = engine.createObject("Day" + std::to_string(i + 1), &panelObject);
            // Child order matters: marked and amount read the marker as child 0 and the label as
            // child 1, and a coin burst then arrives as child 2.
            engine.createObject("Collected", &b).setActive(false);
            engine.createObject("Amount", &b).addComponent<Text>();
            auto& button = b.addComponent<Button>();
            // Bound by method name, so i = 0 calls RewardCollected_Day1. Renaming those methods
            // would break the buttons.
            button.addListener(Ref<Behaviour>(panel), "RewardCollected_Day" + std::to_string(i + 1));
            panel->RewardImages.emplace_back(&button);
            // Each day pays a different amount, 100 to 700, so the cash total shows which day was
            // paid.
            panel->RewardAmount.push_back(100 * (i + 1));
        }
        panel->CoinsEffect = Ref<SceneObject>(coinsTemplate);
        panel->CoinSound = "coins";

        auto& checkObject = engine.createObject("DailyCheck");
        // Inactive until DailyBonus is assigned, so the check wakes with its panel in place.
        checkObject.setActive(false);
        check = &checkObject.addComponent<CheckDailyBonuns>();
        check->DailyBonus = Ref<SceneObject>(&panelObject);
        checkObject.setActive(true);
        // Runs the check's start without a frame, so tests can read its log lines at once and
        // count their 60 frames from here.
        engine.runPendingStarts();
    }
    // The app quits and starts again later: the store and the clock stay.
    void reopenAfter(Clock::Millis later, Parts parts = {}) {
        engine.clearAll();
        // Statics outlive the scene objects, so a restart has to put them back separately.
        Reflect::resetStatics();
        // The clock moves before the menu is built, so the check starts at the later time.
        Clock::advance(later);
        openMenu(parts);
    }
    bool panelOpen() const { return panel->object().activeSelf(); }
    Button& day(int i) const { return *panel->RewardImages[static_cast<std::size_t>(i)]; }
    bool marked(int i) const { return day(i).object().child(0)->activeSelf(); }
    std::string amount(int i) const { return day(i).object().child(1)->getComponent<Text>()->text; }
    // The panel as the check opens it: which buttons can be pressed and which days are marked.
    std::string state() const {
        std::string s;
        // Pressable is tested before marked: E is on offer, x collected and locked, a dot locked
        // and not collected. "xE....." means day one is taken and day two is due.
        for (int i = 0; i < 7; ++i) s += day(i).interactable ? 'E' : marked(i) ? 'x' : '.';
        return s;
    }
};
}  // namespace

TEST_F(CheckDailyBonunsTest, FreshInstallOffersDayOneASecondLaterAndCollectingPaysIt) {
    openMenu();
    EXPECT_TRUE(log.contains("user has login first time"));
    EXPECT_TRUE(log.contains("use is login first time . give reward"));
    // One frame short of a second; the 60th frame opens the panel.
    engine.runFrames(59);
    EXPECT_FALSE(panelOpen());
    engine.runFrame();
    ASSERT_TRUE(panelOpen());
    EXPECT_EQ(state(), "E......");
    EXPECT_EQ(amount(0), "X100");
    EXPECT_EQ(amount(6), "X700");
    EXPECT_TRUE(log.contains("name is :Amount"));

    // Starting from 40 shows that the bonus is added to the cash and does not replace it.
    Constants::SetTotalCash(40);
    EXPECT_FALSE(day(1).press());
    ASSERT_TRUE(day(0).press());
    EXPECT_EQ(Constants::GetTotalCash(), 140);
    EXPECT_EQ(cashLabel->text, "140");
    // Counts the days collected in this cycle, which is also the index of the next button: 1
    // stands for day two.
    EXPECT_EQ(Prefs::current().getInt("CurrentGiftCollected"), 1);
    EXPECT_TRUE(Prefs::current().hasKey("HasLogin"));
    EXPECT_EQ(Prefs::current().getString("LoginDayTime"), "12/24/2026 9:30:01 AM");  // a second of frames on
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(day(0).interactable);

    // A coin burst on the button, gone two seconds later, and the coin sound at the camera.
    SceneObject* burst = day(0).object().child(2);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position().x, day(0).object().position().x);
    EXPECT_NEAR(burst->eulerAngles().y, 180, 1e-3);
    EXPECT_EQ(AudioSource::lastPlayedAtPoint, "coins");
    // The camera was placed at z = -20, so this value shows that the sound was played there.
    EXPECT_EQ(AudioSource::pointHistory.back().position.z, -20);
    EXPECT_TRUE(log.contains("particle has been shown"));
    // A Ref turns false once its object is destroyed, while the raw pointer would dangle. Two
    // seconds is 120 frames, plus one to spare.
    Ref<SceneObject> burstRef(burst);
    engine.runFrames(121);
    EXPECT_FALSE(burstRef);
}

TEST_F(CheckDailyBonunsTest, TheNextDayIsOfferedOnlyMoreThanADayAfterTheLastCollection) {
    openMenu();
    engine.runFrames(60);
    ASSERT_TRUE(day(0).press());
    const std::string collectedAt = Prefs::current().getString("LoginDayTime");
    struct Case {
        Clock::Millis later;
        bool offered;
    };
    // Each case reopens the menu from the same collection (an hour is 3,600,000 ms).
    for (Case c : {Case{std::chrono::hours(23), false}, Case{std::chrono::hours(24), false},
                   Case{std::chrono::hours(24) + std::chrono::seconds(1), true}, Case{std::chrono::hours(25), true},
                   Case{std::chrono::hours(24 * 9), true}}) {
        Prefs::current().setString("LoginDayTime", collectedAt);
        Clock::setLocal(*DateCodec::fromCultureText(collectedAt), 60);
        reopenAfter(c.later);
        // These frames carry the 24-hour case past a full day, yet it stays closed: the decision
        // falls when the menu opens, and exactly 24 hours is not enough.
        engine.runFrames(61);
        EXPECT_EQ(panelOpen(), c.offered) << c.later.count();
        if (c.offered) {
            // Holds for nine days as well: missed days neither skip a reward nor restart the
            // cycle.
            EXPECT_EQ(state(), "xE.....") << c.later.count();
        }
    }
}

TEST_F(CheckDailyBonunsTest, ThePanelClosedWithoutCollectingComesBackAtTheNextStart) {
    openMenu();
    engine.runFrames(60);
    panel->ClosePress();
    EXPECT_FALSE(panelOpen());
    // One minute is far below 24 hours, so the panel returns only because no collection was
    // stored.
    reopenAfter(std::chrono::minutes(1));
    engine.runFrames(60);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(state(), "E......");
}

TEST_F(CheckDailyBonunsTest, AfterTheSeventhDayTheCycleStartsAgainAtDayOne) {
    // A player with six days collected, the last one four days before kStart. Index 6 is the
    // seventh and last button.
    Prefs::current().setInt("HasLogin", 0);
    Prefs::current().setInt("CurrentGiftCollected", 6);
    Prefs::current().setString("LoginDayTime", "12/20/2026 9:30:00 AM");
    openMenu();
    engine.runFrames(60);
    EXPECT_EQ(state(), "xxxxxxE");
    ASSERT_TRUE(day(6).press());
    EXPECT_EQ(Constants::GetTotalCash(), 700);
    // Wraps to 0, since 7 would be an index past the last button.
    EXPECT_EQ(Prefs::current().getInt("CurrentGiftCollected"), 0);
    reopenAfter(std::chrono::hours(25));
    engine.runFrames(60);
    EXPECT_EQ(state(), "E......");
}

TEST_F(CheckDailyBonunsTest, AnUnreadableReferenceTimeOffersTheBonusAndSaysSo) {
    Prefs::current().setInt("HasLogin", 0);
    Prefs::current().setInt("CurrentGiftCollected", 2);
    // Day first and with dots, unlike the month-first text that collecting writes, so it cannot be
    // parsed. The bonus is then offered, not withheld, and the progress of two days is kept.
    Prefs::current().setString("LoginDayTime", "24.12.2026 09:30:00");
    openMenu();
    EXPECT_TRUE(log.containsError("24.12.2026 09:30:00"));
    engine.runFrames(60);
    EXPECT_EQ(state(), "xxE....");
    ASSERT_TRUE(day(2).press());
    // Collecting replaces the bad text with a readable time, so the next opening can compare
    // again.
    EXPECT_TRUE(DateCodec::fromCultureText(Prefs::current().getString("LoginDayTime")));
}

TEST_F(CheckDailyBonunsTest, AClockSetBackBeforeTheLastCollectionNeverPaysEarly) {
    openMenu();
    engine.runFrames(60);
    ASSERT_TRUE(day(0).press());
    // The elapsed time becomes about -48 hours, which is not more than 24, so nothing is offered.
    reopenAfter(-std::chrono::hours(48));
    engine.runFrames(60);
    EXPECT_FALSE(panelOpen());
}

TEST_F(CheckDailyBonunsTest, CollectingStillPaysWithoutTheCoinEffectCameraOrMenu) {
    openMenu({.effect = false, .camera = false, .menu = false});
    engine.runFrames(60);
    ASSERT_TRUE(day(0).press());
    EXPECT_EQ(Constants::GetTotalCash(), 100);
    EXPECT_EQ(day(0).object().childCount(), 2u);         // no burst
    EXPECT_EQ(AudioSource::lastPlayedAtPoint, "coins");  // heard from the panel
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(CheckDailyBonunsTest, APanelWithoutADailyCheckInTheMenuSetsNothingUp) {
    // No CheckDailyBonuns exists in this scene, so both calls below must leave the button and the
    // cash as they were.
    auto& panelObject = engine.createObject("DailyBonus");
    panelObject.setActive(false);
    auto& ui = panelObject.addComponent<DailyBonusUiController>();
    auto& b = engine.createObject("Day1", &panelObject);
    ui.RewardImages.emplace_back(&b.addComponent<Button>());
    ui.RewardAmount = {100};
    panelObject.setActive(true);
    ui.ActiveRewardImage();
    ui.RewardCollected_Day1();
    EXPECT_TRUE(ui.RewardImages[0]->interactable);
    EXPECT_EQ(Constants::GetTotalCash(), 0);
}

TEST_F(CheckDailyBonunsTest, TheReferenceTimeComesBackFromTheFileStore) {
    FileStore store;
    openMenu();
    engine.runFrames(60);
    ASSERT_TRUE(day(0).press());
    const std::string collectedAt = Prefs::current().getString("LoginDayTime");

    // Reopened before the menu is rebuilt, so the check works from what the store saved.
    store.reopen();
    reopenAfter(std::chrono::hours(23));
    EXPECT_EQ(Prefs::current().getString("LoginDayTime"), collectedAt);
    engine.runFrames(61);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(log.errorCount(), 0);
    store.reopen();
    // 23 + 2 makes 25 hours since the collection. The visit in between, which offered nothing,
    // must not have moved the reference time.
    reopenAfter(std::chrono::hours(2));
    engine.runFrames(61);
    EXPECT_EQ(state(), "xE.....");
}
