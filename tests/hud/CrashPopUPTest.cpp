// The crash popup: its button groups, continuing by a rewarded video (repair, the timer resuming,
// two seconds of invincibility), back in career and in the free modes, home, and the popup
// without an ad manager.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/CrashPopUP.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"
#include "vehicle/VehicleCamera.h"

namespace {
// Wrecks a car in a small gameplay scene, presses the popup's buttons and checks what each way out
// leaves behind. The cases begin with start, which fills the fixture's pointers and ends with the
// popup requested. The buttons then act on the car, timer, tank, camera and HUD, and the expect
// helpers read those back. Game time passes just in the frames a test runs. A case that loops
// clears the engine, begins a fresh run and resets the ad network before calling start again,
// because the pointers belong to the previous scene.
struct CrashPopUPTest : ::testing::Test {
    // Declared before the engine, so it is built first and destroyed last: the engine goes while
    // the run still exists.
    FreshRun run;
    Engine engine;
    UIManager* hud = nullptr;
    CrashPopUP* popup = nullptr;
    VehicleCamera* camera = nullptr;
    TimeManage* timer = nullptr;
    LevelManager* levels = nullptr;
    HealthManager* health = nullptr;
    Rigidbody* body = nullptr;
    RefillTank_Manager* tank = nullptr;
    // Filled just when a ride is in progress. After a looped start without a ride it still holds
    // the earlier one, so read it only in the ride case.
    Ref<SceneObject> ride;
    Ref<SceneObject> freeRoam;

    // A gameplay scene just after a wreck: the car kinematic and damaged, the timer paused, the
    // camera orbiting, the crash images up and the popup shown.
    void start(Constants::GameMode mode, bool withAds, bool rideInProgress, float totalTime = 60, float remaining = 5) {
        Constants::gameMode = mode;
        if (withAds) startAdsManager(engine);
        auto& car = engine.createObject("Player");
        car.addComponent<PlayerController>();
        body = &car.addComponent<Rigidbody>();
        health = &car.addComponent<HealthManager>();
        health->totalHeath = 3;

        auto& cam = engine.createObject("Camera");
        camera = &cam.addComponent<VehicleCamera>();

        auto& clock = engine.createObject("Timer");
        // Objects that need wiring are built inactive and switched on once their fields are set,
        // so that they do not wake up with empty references.
        clock.setActive(false);
        timer = &clock.addComponent<TimeManage>();
        timer->timeObject = childObject(engine, clock, "Countdown", true);
        childObject(engine, *timer->timeObject, "Icon", true);
        childObject(engine, *timer->timeObject, "Seconds", true)->addComponent<Text>();
        clock.setActive(true);

        auto& fuel = engine.createObject("Fuel");
        fuel.setActive(false);
        tank = &fuel.addComponent<RefillTank_Manager>();
        tank->maxFeul = 50;
        tank->fuelDisplayer = childObject(engine, fuel, "Gauge", false);
        childObject(engine, *childObject(engine, *tank->fuelDisplayer, "Back", true), "Bar", true)
            ->addComponent<Image>();
        childObject(engine, *tank->fuelDisplayer, "Icon", true);
        childObject(engine, *tank->fuelDisplayer, "Number", true)->addComponent<Text>();
        tank->fuelPopUp = childObject(engine, fuel, "FuelPopUp", false);
        tank->fuelPopUp->addComponent<RefillPopUp>();
        fuel.setActive(true);

        // Kept inactive: only its level reference matters here.
        auto& world = engine.createObject("Level");
        world.setActive(false);
        levels = &world.addComponent<LevelManager>();
        freeRoam = Ref<SceneObject>(&engine.createObject("FreeRoam"));
        // Roaming is off during a ride, which lets a test see it being switched back on.
        freeRoam->setActive(!rideInProgress);
        if (rideInProgress) {
            auto& level = engine.createObject("Ride");
            levels->currlevel = Ref<levelLimoSimulator>(&level.addComponent<levelLimoSimulator>());
            ride = Ref<SceneObject>(&level);
        }

        auto& o = engine.createObject("HUD");
        o.setActive(false);
        hud = &o.addComponent<UIManager>();
        hud->gameOver = childObject(engine, o, "GameOver", false);
        hud->controlsPanel = childObject(engine, o, "Controls", false);
        // The crash images start shown and the panels above start hidden, so a change of either is
        // visible to the checks.
        hud->crashedImg = childObject(engine, o, "Crashed", true);
        hud->TimeImg = childObject(engine, o, "TimeUp", true);
        auto& pop = engine.createObject("CrashPopUp", &o);
        pop.setActive(false);
        popup = &pop.addComponent<CrashPopUP>();
        popup->levelManager = Ref<LevelManager>(levels);
        popup->FreeMode = freeRoam;
        // Both groups start shown, so the popup has to hide the wrong one itself.
        popup->freeModeBtns = childObject(engine, pop, "FreeBtns", true);
        popup->CareerModeBtns = childObject(engine, pop, "CareerBtns", true);
        hud->crashPopUp = Ref<SceneObject>(&pop);
        o.setActive(true);

        timer->StartTime(totalTime);
        tank->ConsumeFuel(50);
        engine.runFrame();
        // The wreck.
        timer->PauseTime();
        // Written after the frame has run, so the time left is exactly this value and can be
        // compared with EXPECT_EQ.
        timer->remainingTime = remaining;
        tank->StopConsumingFuel();
        // The gauge is hidden by hand, so a gauge seen later means that the drain was started
        // again.
        if (tank->fuelDisplayer) tank->fuelDisplayer->setActive(false);
        body->setKinematic(true);
        health->currentHeath = 0;
        camera->isEndingPoint = true;
        // Comes last: the level reference that decides the button group, and the wreck to be
        // undone, must be in place before the popup is up.
        hud->WatchVideoPopUpShow();
    }
    bool popupShown() const { return popup->object().activeSelf(); }
    // Watches a video to its reward.
    void watchVideo() {
        // The order matters: the video is ready a frame before the button is pressed, and another
        // frame passes before the reward is reported.
        AdNetwork::makeRewardedReady();
        engine.runFrame();
        popup->RewardedVideo();
        engine.runFrame();
        // A failure here ends this helper only; the calling test goes on with its next line.
        ASSERT_TRUE(AdNetwork::completeRewarded());
        engine.runFrame();
    }
    // Used for the video continue and for going back in a free mode, which must return the car in
    // the same state: movable, with its full health of 3, the controls up and both crash images
    // gone.
    void expectCarHandedBack() {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(health->currentHeath, 3);
        EXPECT_TRUE(hud->controlsPanel->activeSelf());
        EXPECT_FALSE(hud->crashedImg->activeSelf());
        EXPECT_FALSE(hud->TimeImg->activeSelf());
        EXPECT_FALSE(camera->isEndingPoint);
        EXPECT_FALSE(popupShown());
    }
    // Invincible until two seconds of game time have passed since the continue.
    void expectTwoSecondsInvincible() {
        // At 60 frames a second, 110 frames are about 1.83 s and the next 15 make it about 2.08 s,
        // so the two checks lie on either side of the two-second end. Call this soon after the
        // continue: about ten extra frames beforehand would break the first check.
        EXPECT_TRUE(UIManager::isInvinsible);
        engine.runFrames(110);
        EXPECT_TRUE(UIManager::isInvinsible);
        engine.runFrames(15);
        EXPECT_FALSE(UIManager::isInvinsible);
    }
};

// The mode stays Free in both halves, so the button group can only follow from whether the level
// manager holds a current level.
TEST_F(CrashPopUPTest, ShowsTheCareerButtonsWhileALevelIsInProgressAndTheFreeButtonsWhileRoaming) {
    start(Constants::GameMode::Free, true, true);
    EXPECT_TRUE(popup->CareerModeBtns->activeSelf());
    EXPECT_FALSE(popup->freeModeBtns->activeSelf());

    // Switched off and on again because the popup makes its choice anew when it is activated.
    popup->object().setActive(false);
    levels->currlevel = nullptr;
    popup->object().setActive(true);
    EXPECT_FALSE(popup->CareerModeBtns->activeSelf());
    EXPECT_TRUE(popup->freeModeBtns->activeSelf());
}

TEST_F(CrashPopUPTest, ContinueByVideoRepairsTheCarResumesTheTimerAndGivesTwoSecondsOfInvincibility) {
    struct Case {
        float remaining, resumed;
    };
    // With a 60 second countdown, 0 or 5 seconds left come back as 40, while 30 seconds left are
    // kept as they are.
    for (Case c : {Case{0, 40}, Case{5, 40}, Case{30, 30}}) {
        SCOPED_TRACE(c.remaining);
        engine.clearAll();
        run.again();
        AdNetwork::reset();
        start(Constants::GameMode::Career, true, true, 60, c.remaining);
        watchVideo();
        expectCarHandedBack();
        EXPECT_EQ(timer->remainingTime, c.resumed);
        EXPECT_TRUE(timer->timeObject->activeSelf());
        expectTwoSecondsInvincible();
        // The countdown runs again: a second and more have gone by since the continue.
        EXPECT_LT(timer->remainingTime, c.resumed);
    }
}

TEST_F(CrashPopUPTest, AFailedVideoLeavesThePopupUpAndNothingChanges) {
    start(Constants::GameMode::Career, true, true);
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    popup->RewardedVideo();
    engine.runFrame();
    ASSERT_TRUE(AdNetwork::failRewarded());
    // Ten seconds of game time, enough for a late continue or a running countdown to show; the
    // time left must still be exactly 5.
    engine.runFrames(600);
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(UIManager::isInvinsible);
    EXPECT_EQ(timer->remainingTime, 5);
}

// Unlike going back, continuing does not restart the drain, so the gauge hidden at the wreck stays
// hidden.
TEST_F(CrashPopUPTest, ContinueByVideoInAFreeModeLeavesTheFuelDrainStopped) {
    start(Constants::GameMode::Free, true, true);
    watchVideo();
    expectCarHandedBack();
    EXPECT_FALSE(tank->isDraining());
    EXPECT_FALSE(tank->fuelDisplayer->activeSelf());
}

TEST_F(CrashPopUPTest, WithoutAnAdManagerTheVideoIsSkippedWithAnErrorAndThePopupStays) {
    start(Constants::GameMode::Career, false, true);
    // A video is ready in the network, so it is the missing ad manager, not a missing video, that
    // keeps the shown count at 0.
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    // Capturing begins after the scene is built, so the one error counted comes from the button.
    LogCapture log;
    popup->RewardedVideo();
    engine.runFrames(10);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("CrashPopUP.RewardedVideo"));
    EXPECT_EQ(AdNetwork::rewardedShown, 0);
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(UIManager::isInvinsible);
}

// In career, going back ends the run instead of returning the car, so the car stays kinematic and
// gets no invincibility.
TEST_F(CrashPopUPTest, BackInCareerShowsTheGameOverPanelAndHidesThePopup) {
    start(Constants::GameMode::Career, true, true);
    popup->BackBtn();
    EXPECT_TRUE(hud->gameOver->activeSelf());
    EXPECT_TRUE(hud->isGameOver);
    EXPECT_FALSE(popupShown());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(UIManager::isInvinsible);
}

TEST_F(CrashPopUPTest, BackInAFreeModeAbandonsTheRideAndRoamsOnWithTheDrainRestarted) {
    for (bool rideInProgress : {true, false}) {
        SCOPED_TRACE(rideInProgress);
        engine.clearAll();
        run.again();
        AdNetwork::reset();
        // Built without an ad manager, which going back has to cope with.
        start(Constants::GameMode::Village, false, rideInProgress);
        // Below the full 50, so the final 18 shows that the drain goes on from here without a
        // refill.
        tank->remainingFuel = 20;
        popup->BackBtn();
        expectCarHandedBack();
        EXPECT_FALSE(hud->gameOver->activeSelf());
        EXPECT_FALSE(levels->currlevel);
        if (rideInProgress) {
            EXPECT_FALSE(ride->activeSelf());
        }
        EXPECT_FALSE(timer->timeObject->activeSelf());
        EXPECT_TRUE(freeRoam->activeSelf());
        EXPECT_TRUE(tank->isDraining());
        EXPECT_TRUE(tank->fuelDisplayer->activeSelf());
        const float timeLeft = timer->remainingTime;
        // About 2.08 s pass in this call, which costs two whole units: 20 - 2 = 18.
        expectTwoSecondsInvincible();
        EXPECT_EQ(timer->remainingTime, timeLeft);  // the ride's countdown has ended
        EXPECT_EQ(tank->remainingFuel, 18);         // a unit a second from what was left
    }
}

TEST_F(CrashPopUPTest, BackInAFreeModeAsksForAnInterstitialWhenAnAdManagerIsThere) {
    start(Constants::GameMode::Free, true, false);
    // Loads and shows are added up because asking for an interstitial may count as either; the sum
    // has to rise by exactly one.
    const int before = AdNetwork::interstitialLoadRequests + AdNetwork::interstitialsShown;
    popup->BackBtn();
    EXPECT_EQ(AdNetwork::interstitialLoadRequests + AdNetwork::interstitialsShown, before + 1);
}

// The panel can come up because no game over has happened yet in this run; a second one would not
// show it.
TEST_F(CrashPopUPTest, HomeOnTheFirstCrashShowsTheGameOverPanelBehindThePopup) {
    start(Constants::GameMode::Career, true, true);
    popup->btnHome();
    EXPECT_TRUE(hud->gameOver->activeSelf());
    EXPECT_TRUE(UIManager::isPlayerDieOnce);
    EXPECT_TRUE(popupShown());
}

TEST_F(CrashPopUPTest, MsgChangeSetsTheMessageAndWritesItsDebugLine) {
    start(Constants::GameMode::Career, true, true);
    // start gives the popup no message label, so this case makes one.
    auto& label = engine.createObject("Msg", &popup->object());
    popup->msg = Ref<Text>(&label.addComponent<Text>());
    LogCapture log;
    popup->MsgChange("Wrecked!");
    EXPECT_EQ(popup->msg->text, "Wrecked!");
    EXPECT_TRUE(log.contains("Msg Change"));
}
}  // namespace
