// The gameplay HUD: its start, the first-start control popup, game over, pause, help, the crash
// popup delay, delayed panels, the skip button and handing the car back.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "audio/SoundController.h"
#include "freemode/FreeModeLevelSelection.h"
#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"

namespace {
// Starts a gameplay HUD with stand-alone panels, calls its public methods and checks which panels
// are shown, whether time runs and what the sound controller plays. start sets up the sound, the
// optional ad manager and the wired HUD, then runs one frame, so a test sees a HUD that has
// already started. Anything the start itself should react to, such as old static counters or a car
// in the scene, is put in place before that call. Delays are measured in frames, 60 to the second.
struct UIManagerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    UIManager* hud = nullptr;
    AudioSource* music = nullptr;

    // A HUD with its panels, a sound controller and (optionally) an ad manager, then one frame.
    void start(bool withAds = true) {
        auto& sound = engine.createObject("Sound");
        music = &sound.addComponent<AudioSource>();
        auto& sc = sound.addComponent<SoundController>();
        sc.ingame_music_clip = "drive";
        sc.game_over = "lose";
        sc.level_complete = "win";
        sc.GreetingSoundsList = {"hi", "hello"};
        if (withAds) startAdsManager(engine);
        auto& o = engine.createObject("HUD");
        // Kept inactive until the panels are assigned, because the HUD uses them as soon as it
        // starts.
        o.setActive(false);
        hud = &o.addComponent<UIManager>();
        hud->gameOver = childObject(engine, o, "GameOver");
        hud->levelComplete = childObject(engine, o, "LevelComplete");
        hud->pause = childObject(engine, o, "Pause");
        hud->controlSettings = childObject(engine, o, "ControlSettings");
        hud->controlsPanel = childObject(engine, o, "Controls", true);
        hud->crashPopUp = childObject(engine, o, "CrashPopUp");
        hud->vehiclesBtn = childObject(engine, o, "Vehicles", true);
        hud->mainCam = childObject(engine, o, "MainCam", true);
        hud->helpMenu = childObject(engine, o, "Help");
        // The offer panel stays hidden, so it is the HUD that has to publish it as the shared
        // instance.
        auto offer = childObject(engine, o, "Offer");
        offer->addComponent<FreeModeLevelSelection>();
        hud->freemodeLevelSelection = offer;
        o.setActive(true);
        engine.runFrame();
    }
    // Copies of the control scheme panel under the HUD, and how many of them are shown.
    int copiesOfControlSettings(int* shown = nullptr) const {
        int n = 0;
        for (std::size_t i = 0; i < hud->object().childCount(); ++i) {
            const SceneObject& c = *hud->object().child(i);
            if (c.name != "ControlSettings") continue;
            ++n;
            if (shown) *shown += c.activeSelf();
        }
        return n;
    }
};
}  // namespace

TEST_F(UIManagerTest, StartResetsCountersPublishesTheOfferPanelAndStartsTheMusic) {
    // Leftovers of an earlier game are put in place first, so that the cleared values show the
    // reset at work.
    UIManager::isInvinsible = true;
    UIManager::isPlayerDieOnce = true;
    UIManager::isStarCollect = true;
    UIManager::RingCrossingCounter = 4;
    start();
    EXPECT_FALSE(UIManager::isInvinsible);
    EXPECT_FALSE(UIManager::isPlayerDieOnce);
    EXPECT_FALSE(UIManager::isStarCollect);
    EXPECT_EQ(UIManager::RingCrossingCounter, 0);
    ASSERT_TRUE(FreeModeLevelSelection::instance);
    EXPECT_EQ(FreeModeLevelSelection::instance->uiManager.get(), hud);
    EXPECT_EQ(music->clip, "drive");
}

TEST_F(UIManagerTest, ControlPopupComesUpOnTheFirstGameplayStartOnly) {
    start();
    int shown = 0;
    EXPECT_EQ(copiesOfControlSettings(&shown), 2);  // the scene's hidden panel and the popup
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Prefs::current().getInt("ControlsPopUpOnceShow"), 1);
    // Only the scene is cleared, not the run, because the saved preference has to survive for the
    // second start to skip the popup.
    engine.clearAll();
    start();
    EXPECT_EQ(copiesOfControlSettings(), 1);
}

TEST_F(UIManagerTest, SecondGameOverOnlyAsksForAnotherInterstitial) {
    start();
    int requestsBefore = AdNetwork::interstitialLoadRequests + AdNetwork::interstitialsShown;
    hud->GameOver();
    EXPECT_TRUE(hud->gameOver->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(music->clip, "lose");
    EXPECT_TRUE(UIManager::isPlayerDieOnce);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::current().getInt("isPlayerDieOnce", -1), 0);
    // The clip is changed and the panel hidden by hand, so that a second full game over would show
    // up in either.
    music->clip = "other";
    hud->gameOver->setActive(false);
    hud->GameOver();
    EXPECT_FALSE(hud->gameOver->activeSelf());
    EXPECT_EQ(music->clip, "other");
    // Both calls ask for an interstitial, hence two more than after the start.
    EXPECT_EQ(AdNetwork::interstitialLoadRequests + AdNetwork::interstitialsShown, requestsBefore + 2);
}

TEST_F(UIManagerTest, PauseHidesTheCameraAndStopsTimeAndHelpDoesTheSame) {
    start();
    hud->GamePause();
    EXPECT_FALSE(hud->mainCam->activeSelf());
    EXPECT_TRUE(hud->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    hud->MainCamStatus(true);
    EXPECT_TRUE(hud->mainCam->activeSelf());
    // Time is set running by hand, so the 0 read next has to come from ShowHelp.
    Time::setTimeScale(1);
    hud->ShowHelp();
    EXPECT_TRUE(hud->helpMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    hud->CloseHelp();
    EXPECT_FALSE(hud->helpMenu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(UIManagerTest, CrashPopupFourSecondsLaterAndDelayedPanelsByName) {
    start(false);
    hud->VideoPopUpDelay();
    // Four seconds are 240 frames: after 239 the popup is still hidden, and the next one shows it.
    engine.runFrames(239);
    EXPECT_FALSE(hud->crashPopUp->activeSelf());
    engine.runFrame();
    EXPECT_TRUE(hud->crashPopUp->activeSelf());
    EXPECT_FALSE(hud->vehiclesBtn->activeSelf());

    LogCapture log;
    hud->DelayPopUpShow("LevelComplete", 0);
    EXPECT_TRUE(log.contains("GameOver"));
    // Even with a delay of 0 the panel waits for the next frame.
    EXPECT_FALSE(hud->levelComplete->activeSelf());
    engine.runFrame();
    EXPECT_TRUE(hud->levelComplete->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(music->clip, "win");
}

TEST_F(UIManagerTest, SkipChargesTenOnlyWhenAllowedAndAffordable) {
    start(false);
    hud->istasktimerStart = true;
    hud->localtasktimer = 30;
    // The skip costs 10, but exactly 10 is refused: the cash has to be more than the price. With
    // 11 it goes through and leaves 1.
    Prefs::current().setInt("TotalCash", 10);
    LogCapture log;
    hud->SkipToContinueClick();
    EXPECT_TRUE(log.contains("popup show not enough cash"));
    EXPECT_EQ(Constants::GetTotalCash(), 10);
    EXPECT_EQ(hud->localtasktimer, 30);
    Prefs::current().setInt("TotalCash", 11);
    hud->SkipToContinueClick();
    EXPECT_EQ(Constants::GetTotalCash(), 1);
    EXPECT_EQ(hud->localtasktimer, 0);
    // After the car is handed back the skip never charges.
    hud->EnableCarControlls();
    Prefs::current().setInt("TotalCash", 500);
    hud->SkipToContinueClick();
    EXPECT_EQ(Constants::GetTotalCash(), 500);
}

TEST_F(UIManagerTest, HandingTheCarBackLiftsAndReleasesIt) {
    auto& parent = engine.createObject("Parking");
    auto& car = engine.createObject("Car", &parent);
    car.setPosition({10, 1, 20});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>();
    auto& controller = car.addComponent<VehicleController>();
    // Control is off, the body kinematic and the collision child hidden, so each of them has to be
    // changed by the hand-over.
    controller.activeControl = false;
    car.addComponent<PlayerController>();
    auto& collision = engine.createObject("Collision", &car);
    collision.setActive(false);
    start(false);
    // Hides the controls first, so that finding them shown at the end means something.
    hud->TaskTimerShow();
    EXPECT_FALSE(hud->controlsPanel->activeSelf());
    hud->EnableCarControlls();
    // The car is lifted by half a unit, from 1 to 1.5, stays where it was sideways and leaves its
    // parent.
    EXPECT_NEAR(car.position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(car.position().x, 10, 1e-4f);
    EXPECT_EQ(car.parent(), nullptr);
    EXPECT_FALSE(car.getComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(collision.activeSelf());
    EXPECT_TRUE(controller.activeControl);
    EXPECT_TRUE(hud->controlsPanel->activeSelf());
    EXPECT_FALSE(music->history.empty());  // a greeting
}
