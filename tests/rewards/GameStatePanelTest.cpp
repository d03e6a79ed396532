// The lucky-level bonus: which slot the panel names, when its button unlocks, a prize paid once per
// slot, the prize by the number of pictures, and the rewarded video's cash.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <string>
#include <vector>

#include "frontend/UIController.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/GameStatePanel.h"
#include "state/Constants.h"

namespace {
// Exercises the lucky-level panel on a hand-built scene, reading the outcome from the cash balance
// and the stored luckyLevelStatus keys. open() sets the level, wires a panel in its locked state
// and runs its start code, which picks the slot; the tests then go through bonusClick,
// showRewardPOP and disableCongratsPanel. Claims and cash sit in the settings, so they outlast
// engine.clearAll() and carry over between panels within a test until run.again().
struct GameStatePanelTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    GameStatePanel* panel = nullptr;
    Text* bonusText = nullptr;
    Text* bonusMsg = nullptr;
    Button* bonusButton = nullptr;
    SceneObject* congrats = nullptr;
    SceneObject* hand = nullptr;
    SceneObject* locker = nullptr;
    Image* prize = nullptr;

    GameStatePanelTest() { AdNetwork::settings() = {}; }

    void open(std::vector<int> lucky, int selected, bool levelClear, int pictures = 4) {
        UIController::SelectedLevel = selected;
        auto& o = engine.createObject("LuckyLevel");
        o.setActive(false);
        panel = &o.addComponent<GameStatePanel>();
        panel->luckyLevels = std::move(lucky);
        panel->isLevelClearState = levelClear;
        bonusText = &engine.createObject("BonusText", &o).addComponent<Text>();
        bonusMsg = &engine.createObject("BonusMsg", &o).addComponent<Text>();
        bonusButton = &engine.createObject("Bonus", &o).addComponent<Button>();
        // Button, hand, locker and prize panel begin locked or hidden, so an unlocked one can only
        // be the panel's doing.
        bonusButton->interactable = false;
        congrats = &engine.createObject("Congrats", &o);
        congrats->setActive(false);
        hand = &engine.createObject("Hand", &o);
        hand->setActive(false);
        locker = &engine.createObject("Locker", &o);
        prize = &engine.createObject("Prize", &o).addComponent<Image>();
        panel->ref_BonusText = Ref<Text>(bonusText);
        panel->ref_bonusMsg = Ref<Text>(bonusMsg);
        panel->ref_Bonus_btn = Ref<Button>(bonusButton);
        panel->ref_congratsPanel = Ref<SceneObject>(congrats);
        panel->ref_HandPointing = Ref<SceneObject>(hand);
        panel->ref_Locker = Ref<SceneObject>(locker);
        panel->ref_inventory = Ref<Image>(prize);
        for (int i = 0; i < pictures; ++i) panel->ref_inventorySprites.push_back("prize" + std::to_string(i));
        o.setActive(true);
        // Runs the start code without a whole frame; the slot and its text are there as soon as
        // open() returns.
        engine.runPendingStarts();
    }
    // The key takes the place in luckyLevels, not the level: with {3, 6, 9}, slot 1 is level 6.
    void claim(int slot) { Prefs::current().setInt("luckyLevelStatus" + std::to_string(slot), 1); }
    int claimed(int slot) { return Prefs::current().getInt("luckyLevelStatus" + std::to_string(slot)); }
};
}  // namespace

TEST_F(GameStatePanelTest, NamesTheNextUnclaimedLuckyLevelAndUnlocksItOnlyOnTheLevelClearCopy) {
    claim(0);
    open({3, 6, 9}, 5, false);
    EXPECT_EQ(bonusText->text, "on Level: 6");
    // Slot 0 is claimed and level 3 is behind level 5, so the panel moves on to slot 1, level 6.
    EXPECT_EQ(panel->luckyIndex, 1);
    EXPECT_FALSE(bonusButton->interactable);

    engine.clearAll();
    open({3, 6, 9}, 6, true);
    EXPECT_EQ(bonusText->text, "on Level: 6");
    EXPECT_TRUE(bonusButton->interactable);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(locker->activeSelf());

    engine.clearAll();
    open({3, 6, 9}, 5, true);  // cleared level 5: the lucky one is still ahead
    EXPECT_FALSE(bonusButton->interactable);
}

TEST_F(GameStatePanelTest, APrizePaysOnceAndIsClaimedWhenPaid) {
    Random::seed(7);
    open({3, 6, 9}, 3, true);
    panel->bonusClick();
    EXPECT_TRUE(congrats->activeSelf());
    panel->showRewardPOP();
    const int paid = Constants::GetTotalCash();
    // Four pictures allow draws 1 to 3, which pay 100, 150 and 200. The picture is one place
    // lower: draw 1 shows prize0.
    EXPECT_EQ(paid, 50 + 50 * panel->luckyNo);
    EXPECT_EQ(bonusMsg->text, "You have been awarded with " + std::to_string(paid) + " Cash");
    EXPECT_EQ(prize->sprite, "prize" + std::to_string(panel->luckyNo - 1));
    EXPECT_EQ(claimed(0), 1);
    panel->showRewardPOP();  // a second press, before or after the panel closes
    EXPECT_EQ(Constants::GetTotalCash(), paid);

    // Closing the prize moves on to the next slot and locks the button again.
    panel->disableCongratsPanel();
    // This text begins with a capital O, where the one set at start has a small one.
    EXPECT_EQ(bonusText->text, "On Level: 6");
    EXPECT_FALSE(bonusButton->interactable);
    EXPECT_FALSE(congrats->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(locker->activeSelf());

    // Claiming the last slot leaves the panel on it.
    engine.clearAll();
    claim(1);
    open({3, 6, 9}, 9, true);
    panel->disableCongratsPanel();
    // showRewardPOP was not called on this panel: closing claims the slot by itself. There is no
    // slot 3, so the index stays at 2.
    EXPECT_EQ(panel->luckyIndex, 2);
    EXPECT_EQ(bonusText->text, "On Level: 9");
    EXPECT_EQ(claimed(2), 1);
}

TEST_F(GameStatePanelTest, ThePrizeDependsOnHowManyPicturesThereAre) {
    struct Case {
        int pictures;
        std::vector<int> prizes;  // each draw's prize, draws 1 up to the count
    };
    // The highest draw is one less than the number of pictures, but at least 1: one or two
    // pictures give only draw 1, six give draws 1 to 5. Draws 4 and 5 pay nothing.
    for (const Case& c : {Case{1, {100}}, Case{2, {100}}, Case{3, {100, 150}}, Case{4, {100, 150, 200}},
                          Case{6, {100, 150, 200, 0, 0}}}) {
        std::vector<bool> seen(c.prizes.size());
        for (int seed = 0; seed < 40; ++seed) {
            engine.clearAll();
            // Clears cash and claims; slot 0 would otherwise stay claimed after the first seed
            // that paid, and later seeds would earn nothing.
            run.again();
            Random::seed(static_cast<std::uint64_t>(seed));
            open({1}, 1, true, c.pictures);
            panel->showRewardPOP();
            const int draw = panel->luckyNo;
            ASSERT_GE(draw, 1);
            ASSERT_LE(draw, static_cast<int>(c.prizes.size()));
            EXPECT_EQ(Constants::GetTotalCash(), c.prizes[static_cast<std::size_t>(draw - 1)]) << c.pictures;
            // A draw without a prize leaves the slot unclaimed, so it can still be won.
            EXPECT_EQ(claimed(0), c.prizes[static_cast<std::size_t>(draw - 1)] > 0 ? 1 : 0) << c.pictures;
            seen[static_cast<std::size_t>(draw - 1)] = true;
        }
        for (bool s : seen) EXPECT_TRUE(s) << c.pictures;
    }
}

TEST_F(GameStatePanelTest, NoLuckyLevelsNoneLeftOrNoPicturesChangeNothing) {
    open({}, 4, true);
    bonusText->text = "as the scene set it";
    panel->updateBonusStatus();
    panel->showRewardPOP();
    panel->disableCongratsPanel();
    EXPECT_EQ(bonusText->text, "as the scene set it");
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    // An empty list must not write a single key, not even a cash total of 0.
    EXPECT_TRUE(Prefs::current().keys().empty());

    engine.clearAll();
    open({2, 3}, 4, true);  // every lucky level is behind the player
    panel->showRewardPOP();
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    EXPECT_EQ(bonusText->text, "");

    engine.clearAll();
    open({4}, 4, true, 0);
    panel->showRewardPOP();
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    // Without pictures there is no prize to give, so the slot must not be used up.
    EXPECT_EQ(claimed(0), 0);
    EXPECT_TRUE(log.containsError("no prize pictures"));
}

TEST_F(GameStatePanelTest, TheVideoPaysAHundredAndNoAdManagerCountsAsNoVideoReady) {
    open({3}, 1, false);
    panel->Reward();
    EXPECT_TRUE(log.containsError("no rewarded video ready"));
    EXPECT_EQ(Constants::GetTotalCash(), 0);

    // Same panel, now with an ads manager: the failed press above must neither have paid nor block
    // this one.
    startAdsManager(engine);
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    panel->Reward();
    engine.runFrame();
    EXPECT_EQ(Constants::GetTotalCash(), 0);  // nothing until the video has been watched through
    ASSERT_TRUE(AdNetwork::completeRewarded());
    engine.runFrame();
    EXPECT_EQ(Constants::GetTotalCash(), 100);
}
