// The main menu controller: mode and mission mode choices, the balances, one template popup at a
// time, the menu's rewarded video and its links.
#include <gtest/gtest.h>

#include <memory>

#include "FreshRun.h"
#include "audio/SoundController.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/UIController.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

namespace {
// The tests press menu buttons by calling the controller's methods, then read the outcome from
// labels, preferences, the log, the opened links and the sound history. start() builds the scene
// and runs one frame, so anything the menu should read at start must be stored before it is
// called. The two popup templates belong to the fixture and the controller holds only Refs to
// them; what it opens is a separate object under the menu. No ad manager or dialog is set up by
// start(), so a test that needs adverts calls startAdsManager itself.
struct UIControllerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    AudioSource* source = nullptr;
    UIController* menu = nullptr;
    std::unique_ptr<SceneObject> storeTemplate = templateTree("Store");
    std::unique_ptr<SceneObject> freeCashTemplate = templateTree("FreeCash");

    static std::unique_ptr<SceneObject> templateTree(const char* name) {
        auto tree = std::make_unique<SceneObject>(name);
        // Marks the tree as a template, to be copied rather than shown itself.
        tree->markTemplateAsset();
        return tree;
    }
    Ref<Text> label(SceneObject& parent, const char* name) {
        return Ref<Text>(&engine.createObject(name, &parent).addComponent<Text>());
    }
    // The menu scene: a sound controller and the controller with its labels and popup templates.
    void start() {
        auto& sound = engine.createObject("Sound");
        source = &sound.addComponent<AudioSource>();
        auto& controller = sound.addComponent<SoundController>();
        controller.btn_sound_clip = "click";
        controller.menu_music_clip = "menu";
        auto& o = engine.createObject("Menu");
        // Inactive until the labels and templates are assigned, so the controller does not come
        // alive half wired.
        o.setActive(false);
        menu = &o.addComponent<UIController>();
        menu->totalCash = label(o, "Cash");
        menu->CarCash = label(o, "CarCash");
        menu->totalScore = label(o, "Score");
        menu->storeUI = Ref<SceneObject>(storeTemplate.get());
        menu->freeCash = Ref<SceneObject>(freeCashTemplate.get());
        o.setActive(true);
        engine.runFrame();
    }
    std::size_t clicks() const {
        std::size_t n = 0;
        // The comparison adds 1 for a click and 0 for another clip, so menu music in the same
        // history is not counted.
        for (const auto& p : source->history) n += p.clip == "click";
        return n;
    }
};
}  // namespace

TEST_F(UIControllerTest, ModeChoicesStoreZeroToThreeLogTheModeAndAlwaysClick) {
    start();
    LogCapture log;
    menu->modeSelection(1);
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Free);
    EXPECT_TRUE(log.contains(" Name Free"));
    menu->modeSelection(3);
    EXPECT_TRUE(log.contains(" Village Village"));
    // 4 is outside the range: the mode stays Village from the call before, yet the press still
    // clicks. That makes three clicks for the three calls.
    menu->modeSelection(4);
    EXPECT_EQ(Constants::gameMode, Constants::GameMode::Village);
    EXPECT_EQ(clicks(), 3u);

    menu->PressedMissionMode(2);
    EXPECT_EQ(UIController::SelectedMissionMode, 2);
    EXPECT_TRUE(log.contains("SelectedMissionMode 2"));
}

TEST_F(UIControllerTest, StartShowsTheStoredBalancesPlaysMenuMusicAndClearsTheDeathFlag) {
    // Stored before start(), since the labels are filled from the store when the menu starts.
    Prefs::current().setInt("TotalCash", 1234);
    Prefs::current().setInt("TotalScore", 560);
    Prefs::current().setInt("isPlayerDieOnce", 1);
    LogCapture log;
    start();
    EXPECT_TRUE(log.contains("total cash :1234"));
    EXPECT_EQ(menu->totalCash->text, "1234");
    EXPECT_EQ(menu->CarCash->text, "1234");
    EXPECT_EQ(menu->totalScore->text, "560");
    EXPECT_EQ(source->clip, "menu");
    // The -1 default tells a flag written as 0 from one that is missing.
    EXPECT_EQ(Prefs::current().getInt("isPlayerDieOnce", -1), 0);
}

TEST_F(UIControllerTest, OnePopupAtATimeAndAHiddenOrClosedOneCountsAsNone) {
    start();
    menu->FreeCashBtnClicked();
    ASSERT_TRUE(menu->PopUpObj);
    EXPECT_EQ(menu->PopUpObj->name, "FreeCash");
    EXPECT_EQ(menu->PopUpObj->parent(), &menu->object());
    // With the free cash popup open this press opens nothing, but it still clicks, hence two
    // clicks below.
    menu->StoreBtnClicked();
    EXPECT_EQ(menu->PopUpObj->name, "FreeCash");
    EXPECT_EQ(menu->object().childCount(), 4u);  // three labels and the one popup
    EXPECT_EQ(clicks(), 2u);

    // Hidden by its own back button instead of destroyed: the store opens, the hidden copy goes.
    menu->PopUpObj->setActive(false);
    menu->StoreBtnClicked();
    EXPECT_EQ(menu->PopUpObj->name, "Store");
    // Destruction needs a frame to take effect. Afterwards the three labels and the store make
    // four children; a hidden copy left behind would make five.
    engine.runFrame();
    EXPECT_EQ(menu->object().childCount(), 4u);

    // Destroyed from outside the controller, which must notice that its reference is now empty and
    // let the next popup open.
    Object::destroy(*menu->PopUpObj);
    engine.runFrame();
    EXPECT_FALSE(menu->popUpOpen());
    menu->FreeCashBtnClicked();
    EXPECT_EQ(menu->PopUpObj->name, "FreeCash");
}

TEST_F(UIControllerTest, TheMenuVideoStartsOnceAndPaysAHundred) {
    start();
    startAdsManager(engine);
    Prefs::current().setInt("TotalCash", 50);
    // A press with no video ready must leave isClicked false, or the later presses would be
    // ignored.
    menu->watchvideo_yes();  // nothing ready yet
    EXPECT_FALSE(menu->isClicked);

    AdNetwork::makeRewardedReady();
    // A frame passes between the network having a video and the press that asks for it.
    engine.runFrame();
    menu->watchvideo_yes();
    menu->watchvideo_yes();
    EXPECT_TRUE(menu->isClicked);
    engine.runFrame();
    EXPECT_TRUE(AdNetwork::completeRewarded());
    EXPECT_FALSE(AdNetwork::completeRewarded());  // the second press started nothing
    // The reward arrives through the frames after completion: 50 stored plus 100 gives 150, in the
    // store and on the label. isClicked is cleared as well, so another video can be started.
    engine.runFrames(2);
    EXPECT_EQ(Constants::GetTotalCash(), 150);
    EXPECT_EQ(menu->totalCash->text, "150");
    EXPECT_FALSE(menu->isClicked);
}

TEST_F(UIControllerTest, WithoutAnAdManagerTheVideoIsNotReadyAndNothingBreaks) {
    start();
    LogCapture log;
    menu->watchvideo_yes();
    menu->SettingBtnClicked();
    menu->Exit();
    EXPECT_FALSE(menu->isClicked);
    EXPECT_TRUE(log.containsError("no rewarded video is ready"));
    // Without a dialog the questions are refused with an error line.
    menu->WatchVideo();
    menu->PrivcyPolicy();
    EXPECT_TRUE(log.containsError("no menu dialog"));
}

TEST_F(UIControllerTest, DirectLinksOpenAtOnce) {
    start();
    UIController::developerPageUrl = "https://example.org/dev";
    UIController::privacyPolicyUrl = "https://example.org/privacy";
    menu->MoreGames_yes();
    menu->PrivcyPolicy_yes();
    menu->RateUs_yes();
    // Comparing the whole list checks the order too, and that each press opened exactly one link.
    EXPECT_EQ(AppServices::openedUrls,
              (std::vector<std::string>{"https://example.org/dev", "https://example.org/privacy",
                                        "market://details?id=" + AppServices::appIdentifier()}));
    menu->Exit_yes();
    EXPECT_TRUE(AppServices::quitRequested);
}
