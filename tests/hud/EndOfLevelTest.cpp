// The end-of-level panels: the level complete payout (survival star, unlock, stars, bonus into cash
// and score), the shared replay, home and resume buttons, and the game over hints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FreshRun.h"
#include "audio/SoundController.h"
#include "frontend/LevelSelection.h"
#include "frontend/UIController.h"
#include "hud/BaseUI.h"
#include "hud/GameOverHints.h"
#include "hud/GameOverUI.h"
#include "hud/LevelCompleteUI.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

namespace {
namespace fs = std::filesystem;

// Shows the panels a player meets when a level ends or is paused, presses their buttons and reads
// the outcome from cash, score, saved preferences, the active scene and the click sound. Panels
// are built inactive, wired and then switched on, because activation and the frame after it are
// when they do their work. completeLevel leaves time stopped, so a button that leaves the panel
// has to set the time scale back to 1. The selected level, its stars and the ring count are
// static: a test sets them before the panel is shown, and they outlive it.
struct EndOfLevelTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    // One folder per process: CTest runs the cases of this file side by side.
    fs::path scratch = fs::path(::testing::TempDir()) / ("curbside_end_of_level_" + std::to_string(::getpid()));

    // The scene manager's state is static and would otherwise keep a root inside the folder
    // deleted here. With the error code, a removal that fails does not throw a filesystem error
    // out of the destructor.
    ~EndOfLevelTest() override {
        SceneManager::clearExtraAssetRoots();
        SceneManager::reset();
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
    Ref<Text> label(SceneObject& parent, const char* name) {
        return Ref<Text>(&engine.createObject(name, &parent).addComponent<Text>());
    }
    // The level complete panel, shown the way the HUD shows it: time stopped, then enabled.
    LevelCompleteUI& completeLevel() {
        auto& o = engine.createObject("LevelComplete");
        o.setActive(false);
        auto& panel = o.addComponent<LevelCompleteUI>();
        panel.levelBonus_lbl = label(o, "Level");
        panel.starCollectBonus_lbl = label(o, "Star");
        panel.ringBonus_lbl = label(o, "Rings");
        panel.totalBonus_lbl = label(o, "Total");
        // Time stands still before the panel is enabled, so the payout has to happen in a frame in
        // which no game time passes.
        Time::setTimeScale(0);
        o.setActive(true);
        engine.runFrame();
        return panel;
    }
    // Hands back the source so that a test can read from lastPlayed whether a button clicked.
    AudioSource* addSoundController() {
        auto& sound = engine.createObject("Sound");
        auto* source = &sound.addComponent<AudioSource>();
        sound.addComponent<SoundController>().btn_sound_clip = "click";
        return source;
    }
    void addAdsManager() { startAdsManager(engine); }
    // An interstitial that is asked for may count as a load or as a show, so tests compare the sum
    // before and after.
    int interstitialRequests() const { return AdNetwork::interstitialLoadRequests + AdNetwork::interstitialsShown; }
    // A one-object scene file under the scratch root: `scenes/NAME.json`.
    fs::path writeScene(const std::string& name) {
        fs::create_directories(scratch / "scenes");
        fs::path file = scratch / "scenes" / (name + ".json");
        // The name is written without escaping, so it must hold no quotes or backslashes. The
        // temporary stream closes at the end of this statement, so the file is complete when its
        // path is returned.
        std::ofstream(file) << R"({"name": ")" << name << R"(", "objects": [{"name": ")" << name << R"(Root"}]})";
        return file;
    }
};

TEST_F(EndOfLevelTest, LevelCompletePaysTheLevelStarAndRingBonusIntoCashAndScore) {
    struct Case {
        bool star;
        int rings;
        const char *level, *starText, *ringText, *totalText;
        int total;
    };
    // A ring pays 5 and the star 50, on top of 100 for the level: with the star and 4 rings, 100 +
    // 50 + 20 = 170, which takes the cash from 40 to 210.
    const Case cases[] = {
        {true, 2, "100", "50", "10", "160", 160},
        {true, 4, "100", "50", "20", "170", 170},
        {false, 0, "100", "0", "0", "100", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalText);
        engine.clearAll();
        // The score is compared with this case's total alone, so it has to start from zero again
        // each time round.
        run.again();
        // Some cash to begin with, so that adding the bonus can be told from overwriting the
        // balance.
        Constants::SetTotalCash(40);
        UIManager::isStarCollect = c.star;
        UIManager::RingCrossingCounter = c.rings;
        auto& panel = completeLevel();
        EXPECT_EQ(panel.levelBonus_lbl->text, c.level);
        EXPECT_EQ(panel.starCollectBonus_lbl->text, c.starText);
        EXPECT_EQ(panel.ringBonus_lbl->text, c.ringText);
        EXPECT_EQ(panel.totalBonus_lbl->text, c.totalText);
        EXPECT_EQ(panel.totalBonus, c.total);
        EXPECT_EQ(Constants::GetTotalCash(), 40 + c.total);
        EXPECT_EQ(Constants::GetTotalScore(), c.total);
        // Read straight from the preferences, which shows that the score is saved as well.
        EXPECT_EQ(Prefs::current().getInt(PrefKeys::kTotalScore, 0), c.total);

        // Once per panel: showing it again pays nothing more.
        panel.object().setActive(false);
        panel.object().setActive(true);
        engine.runFrame();
        EXPECT_EQ(Constants::GetTotalCash(), 40 + c.total);
    }
}

TEST_F(EndOfLevelTest, LevelCompleteEarnsTheSurvivalStarUnlocksTheNextLevelAndRecordsTheStars) {
    UIController::SelectedMissionMode = 2;
    UIController::SelectedLevel = 3;
    UIController::LevelStar = 2;  // one for starting, one for the star picked up
    // Level 3 is the last one unlocked in mode 2, so completing it raises the count to 4.
    Prefs::current().setInt(PrefKeys::missionMode(2), 3);
    completeLevel();
    EXPECT_EQ(UIController::LevelStar, 3);
    EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 4);
    EXPECT_EQ(Prefs::current().getInt(PrefKeys::missionModeStars(2, 3), 0), 3);
    EXPECT_EQ(Prefs::current().getInt(PrefKeys::missionMode(1), 0), 0);  // other modes untouched
}

TEST_F(EndOfLevelTest, LevelCompleteAfterAGameOverEarnsNoSurvivalStarAndKeepsBetterStars) {
    UIController::SelectedLevel = 5;
    UIController::LevelStar = 2;
    // An earlier game over withholds the survival star, so the 2 stars stay 2 where the case above
    // went from 2 to 3.
    UIManager::isPlayerDieOnce = true;
    Prefs::current().setInt(PrefKeys::missionMode(1), 7);  // an earlier level replayed
    Prefs::current().setInt(PrefKeys::missionModeStars(1, 5), 2);
    completeLevel();
    EXPECT_EQ(UIController::LevelStar, 2);
    // Level 5 lies below the 7 already unlocked, so replaying it must not move the count.
    EXPECT_EQ(LevelSelection::GetTotalUnlockLevels(), 7);
    EXPECT_EQ(LevelSelection::GetTotalStarsInEachLevel(5), 2);
}

TEST_F(EndOfLevelTest, ReplayReloadsTheCurrentSceneWithTimeRunningAndAnInterstitial) {
    // Replay reloads the active scene, so one has to be loaded before the panel is built.
    ASSERT_TRUE(SceneManager::loadNow(writeScene("Level").string()));
    addAdsManager();
    AudioSource* click = addSoundController();
    // Completing the level adds the survival star to these 3, hence the 4 expected at the end.
    UIController::LevelStar = 3;
    UIManager::RingCrossingCounter = 4;
    auto& panel = completeLevel();
    click->lastPlayed = "";
    const int before = interstitialRequests();
    LogCapture log;
    panel.Replay();
    EXPECT_EQ(Time::timeScale(), 1);
    // Replay only queues the load. The scene changes in the next frame, so the checks on it come
    // after runFrame.
    EXPECT_TRUE(engine.loadPending());
    EXPECT_EQ(interstitialRequests(), before + 1);
    EXPECT_EQ(click->lastPlayed, "");  // this panel never looked the sound controller up
    engine.runFrame();
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    // The one root is the object from the scene file; the panel built by the test is no longer
    // among the roots.
    ASSERT_EQ(engine.sceneRoots().size(), 1u);
    EXPECT_EQ(engine.sceneRoots()[0]->name, "LevelRoot");
    EXPECT_EQ(UIController::LevelStar, 4);  // the reload keeps it
}

TEST_F(EndOfLevelTest, HomeAndNextGoToTheMainMenuAndOnlyThePausePanelClicks) {
    writeScene("MainMenu");
    // The menu is loaded by its name, so the scratch folder has to be a root in which
    // scenes/MainMenu.json can be found.
    SceneManager::addAssetRoot(scratch);
    struct Case {
        const char* panel;
        bool clicks;
    };
    for (Case c : {Case{"BaseUI", true}, Case{"GameOverUI", false}, Case{"LevelCompleteUI", false}}) {
        SCOPED_TRACE(c.panel);
        engine.clearAll();
        run.again();  // the sound controller is one per app
        AudioSource* click = addSoundController();
        auto& o = engine.createObject("Panel");
        o.setActive(false);
        BaseUI* panel = nullptr;
        // addComponent takes its type at compile time, so each name has its own branch, and one of
        // the three matches.
        if (std::string(c.panel) == "BaseUI") panel = &o.addComponent<BaseUI>();
        if (std::string(c.panel) == "GameOverUI") panel = &o.addComponent<GameOverUI>();
        if (std::string(c.panel) == "LevelCompleteUI") panel = &o.addComponent<LevelCompleteUI>();
        Time::setTimeScale(0);
        o.setActive(true);
        engine.runFrame();
        // Cleared after the panel's first frame, so a clip found later comes from the button.
        click->lastPlayed = "";
        // The level complete panel goes to the menu by its next button, the other two by home.
        if (auto* complete = dynamic_cast<LevelCompleteUI*>(panel))
            complete->NextPressed();
        else
            panel->Home();
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(click->lastPlayed, c.clicks ? "click" : "");
        engine.runFrame();
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    }
}

TEST_F(EndOfLevelTest, ResumeGivesTheCameraBackRestartsTimeAndHidesThePausePanel) {
    auto& hudObject = engine.createObject("HUD");
    hudObject.setActive(false);
    auto& hud = hudObject.addComponent<UIManager>();
    hud.mainCam = childObject(engine, hudObject, "MainCam", true);
    hud.pause = childObject(engine, hudObject, "Pause");
    auto& pause = hud.pause->addComponent<BaseUI>();
    hudObject.setActive(true);
    engine.runFrame();
    hud.GamePause();
    engine.runFrame();
    // If pausing had not hidden the camera, seeing it after Resume would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(hud.mainCam->activeSelf());
    pause.Resume();
    EXPECT_TRUE(hud.mainCam->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(hud.pause->activeSelf());
}

TEST_F(EndOfLevelTest, ControlSettingsAndStoreButtonsShowTheHudPanels) {
    auto& hudObject = engine.createObject("HUD");
    hudObject.setActive(false);
    auto& hud = hudObject.addComponent<UIManager>();
    // Marks the first-start control popup as already shown, so the HUD does not bring up its own
    // copy when it starts.
    Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1);
    hud.controlSettings = childObject(engine, hudObject, "ControlSettings");
    hud.storeUI = childObject(engine, hudObject, "Store");
    auto& panel = engine.createObject("GameOver", &hudObject).addComponent<GameOverUI>();
    hudObject.setActive(true);
    engine.runFrame();
    panel.VehicleSettingsClicked();
    EXPECT_TRUE(hud.controlSettings->activeSelf());
    panel.StoreBtnClicked();
    EXPECT_TRUE(hud.storeUI->activeSelf());
}

TEST_F(EndOfLevelTest, GameOverHintsShowTheUpgradeHintHalfTheTimeWithThreeHints) {
    // The fixed seed repeats the same draws in each run, so the count below does not vary from run
    // to run.
    Random::seed(7);
    auto& o = engine.createObject("Hint");
    o.setActive(false);
    auto& text = o.addComponent<Text>();
    auto& hints = o.addComponent<GameOverHints>();
    hints.text = {"brake early", "mind the traffic", "grab the star"};
    int upgrade = 0, other = 0;
    const int kShows = 2000;
    for (int i = 0; i < kShows; ++i) {
        // Each activation picks a text anew, which is why the label is switched off at the end of
        // the loop.
        o.setActive(true);
        (text.text == "upgrade vehicles " ? upgrade : other) += 1;
        EXPECT_TRUE(text.text == "upgrade vehicles " || text.text == "brake early" || text.text == "mind the traffic" ||
                    text.text == "grab the star")
            << text.text;
        o.setActive(false);
    }
    // For 2000 even draws the standard deviation is about 22, so 1000 give or take 100 leaves more
    // than four deviations of room. An equal choice among the four texts would give about 500 and
    // fail.
    EXPECT_NEAR(upgrade, kShows / 2, 100);

    // Not on a game over panel: never the upgrade hint. A game over label without hints: always it.
    hints.isGameOver = false;
    // At even odds, 200 shows in a row without the upgrade hint would not happen by luck.
    for (int i = 0; i < 200; ++i) {
        o.setActive(true);
        EXPECT_NE(text.text, "upgrade vehicles ");
        o.setActive(false);
    }
    hints.isGameOver = true;
    hints.text.clear();
    o.setActive(true);
    // The space at the end belongs to the text, and the comparison is exact.
    EXPECT_EQ(text.text, "upgrade vehicles ");
}
}  // namespace
