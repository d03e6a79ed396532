// The passenger mission: the start of a mission, boarding walks that all run at once and take at
// most 100 steps, alighting one second apart, and the career and free-ride endings.
#include <gtest/gtest.h>

#include "MissionFixture.h"

#include "gameplay/LevelManager.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "rewards/AdsManager.h"
#include "vehicle/VehicleCamera.h"

namespace {
// Runs the passenger mission from level activation to its ending by calling the two arrival
// methods directly, without driving the car. StartPointReached starts the boarding walks and
// DestinationReached the alighting ones; both then advance with the engine's frames. The tests
// therefore count frames to tell when each passenger should appear, arrive or be hidden.
// passengerCount tells how many have finished their walk, and the last one releases the car or
// ends the ride.
struct levelLimoSimulatorTest : MissionFixture {
    levelLimoSimulator* level = nullptr;
    void loadLevel(Constants::GameMode mode = Constants::GameMode::Career) {
        load(mode);
        level = get("World/Level_01").getComponent<levelLimoSimulator>().get();
        ASSERT_TRUE(level);
    }
    SceneObject& passenger(int i) { return *level->passengers[static_cast<std::size_t>(i)]; }
};
}  // namespace

TEST_F(levelLimoSimulatorTest, ActivationMakesItTheLevelShowsThePickUpAndStartsTheTimer) {
    loadLevel();
    EXPECT_EQ(get("World").getComponent<LevelManager>()->currlevel.get(), level);
    EXPECT_TRUE(get("World/Level_01/Start").activeSelf());
    EXPECT_TRUE(get("World/Level_01/Start/YellowRing_Paint").activeSelf());
    EXPECT_FALSE(get("World/Level_01/FinalDestination").activeSelf());
    ASSERT_TRUE(TimeManage::instance);
    EXPECT_FLOAT_EQ(TimeManage::instance->totalTime, 60);
    EXPECT_TRUE(get("Hud/Timer").activeSelf());
    // The start positions are recorded when the level comes up, before any walk moves a passenger.
    ASSERT_EQ(level->passengerIntialPosition.size(), 3u);
    EXPECT_EQ(level->passengerIntialPosition[1], (Vec3{7, 0, 27}));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(levelLimoSimulatorTest, BoardingWalksRunTogetherAndArriveByDistanceWithinAHundredSteps) {
    loadLevel();
    // 0.5, 3 and 30 units from the pick-up point: the walk parameter grows 0.01 a step from each
    // passenger's own start, so they arrive on steps 1, 67 and 97.
    const Vec3 car = level->startPointCarPosition->position();
    const float distances[] = {0.5f, 3, 30};
    // The figures fit arrival within one unit: from 3 units, step 66 leaves 3 * 0.34 = 1.02 and
    // step 67 leaves 0.99; from 30 units, step 96 leaves 1.2 and step 97 leaves 0.9.
    const int arrival[] = {1, 67, 97};
    for (int i = 0; i < 3; ++i)
        level->passengerIntialPosition[static_cast<std::size_t>(i)] = car + Vec3{distances[i], 0, 0};
    VehicleCamera& camera = *Object::findSingle<VehicleCamera>();
    // The camera flag and the controls are put in the state the pick-up leaves them in, so that
    // their release by the last passenger can be seen.
    camera.isEndingPoint = true;
    get("Hud/Controls").setActive(false);

    level->StartPointReached();  // the first step of every walk runs inside the call
    int step = 1;
    // 0 means still walking; otherwise it holds the first step at which the passenger was found
    // hidden, which is how a boarding walk ends.
    int seenAt[3] = {0, 0, 0};
    for (;; ++step) {
        for (int i = 0; i < 3; ++i)
            if (!seenAt[i] && !passenger(i).activeSelf()) seenAt[i] = step;
        // Two have boarded and the third arrives on the next step, so the car must still be held.
        if (step == 96) {
            EXPECT_TRUE(camera.isEndingPoint);
            EXPECT_FALSE(get("Hud/Controls").activeSelf());
            EXPECT_EQ(level->passengerCount, 2);
        }
        // Leaves before running another frame, so exactly 100 steps have been taken: one inside
        // the call and 99 by frames.
        if (step >= 100) break;
        engine.runFrame();
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(distances[i]);
        EXPECT_EQ(seenAt[i], arrival[i]);
        EXPECT_EQ(passenger(i).tag, "Untagged");
        EXPECT_TRUE(passenger(i).getComponent<Animator>()->getBool("CanWalk"));
    }
    EXPECT_EQ(level->passengerCount, 3);
    EXPECT_FALSE(camera.isEndingPoint);
    EXPECT_TRUE(get("Hud/Controls").activeSelf());
}

TEST_F(levelLimoSimulatorTest, AlightingOneSecondApartThenTheCareerLevelCompletesAndAsksForAnAd) {
    loadLevel();
    get("Ads").getComponent<AdsManager>()->OnClickYesConsent();
    engine.runFrames(600);
    // With an interstitial ready, the request at the end of the level counts as shown rather than
    // as a load.
    ASSERT_TRUE(AdNetwork::interstitialReady);
    const int adsBefore = AdNetwork::interstitialsShown;
    for (int i = 0; i < 3; ++i) passenger(i).setActive(false);  // seated

    level->DestinationReached();
    EXPECT_FALSE(get("Hud/Timer").activeSelf());
    const Vec3 car = level->EndPointCarPosition->position();
    const Vec3 end = level->passengersEndDestination->position();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each passenger stays hidden for 59 frames and steps out on the sixtieth, so the three
        // appear at frames 60, 120 and 180.
        engine.runFrames(59);
        EXPECT_FALSE(passenger(i).activeSelf());
        engine.runFrame();
        ASSERT_TRUE(passenger(i).activeSelf());
        // It steps out 30 % of the way; by the end of the frame it has taken its first step there
        // and the one at the frame's end.
        const Vec3 out = car + (end - car) * 0.3f;
        // Two steps of 0.01 each make the 0.02 of the way that remains from the exit point.
        EXPECT_LT(Vec3::distance(passenger(i).position(), out + (end - out) * 0.02f), 1e-3f);
    }
    int frames = 0;
    // The limit of 200 ends the loop if a passenger never arrives; the check after it then reports
    // the failure.
    while (level->passengerCount < 3 && frames < 200) {
        engine.runFrame();
        ++frames;
    }
    ASSERT_EQ(level->passengerCount, 3);
    EXPECT_LE(frames, 100);
    EXPECT_LT(Vec3::distance(passenger(2).position(), end), 1.0f);
    // Once out of the car, passengers carry the tag that the crash rule charges for.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(passenger(i).tag, "Hurdles");
    EXPECT_EQ(AdNetwork::interstitialsShown, adsBefore + 1);
    // The panel comes with the 0-second delayed call, in the next frame.
    EXPECT_FALSE(get("Hud/LevelComplete").activeSelf());
    engine.runFrame();
    EXPECT_TRUE(get("Hud/LevelComplete").activeSelf());
    // The completed level also stops game time.
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(levelLimoSimulatorTest, FreeRideEndsWithTheLevelHiddenTheRoamingBackAndTheResultShown) {
    loadLevel(Constants::GameMode::Free);
    LevelManager& manager = *get("World").getComponent<LevelManager>();
    get("World/FreeRoam").setActive(false);  // a ride hides the free-roam content
    get("World/Level_01").setActive(true);
    EXPECT_EQ(manager.currlevel.get(), level);
    level->StartPointReached();
    // Enough for every boarding walk, since none takes more than 100 steps.
    engine.runFrames(100);
    level->DestinationReached();
    // The last passenger steps out after 180 frames and walks for at most 100 more, so 360 frames
    // cover the whole ending.
    engine.runFrames(6 * 60);
    EXPECT_FALSE(get("World/Level_01").activeSelf());
    EXPECT_FALSE(manager.currlevel);
    EXPECT_TRUE(get("World/FreeRoam").activeSelf());
    EXPECT_TRUE(get("Hud/RideDone").activeSelf());
    EXPECT_FALSE(get("Hud/LevelComplete").activeSelf());
    // The level is only deactivated, not destroyed, so its passengers can still be read.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(passenger(i).tag, "Hurdles");
    EXPECT_EQ(level->runningRoutineCount(), 0);
}

TEST_F(levelLimoSimulatorTest, DeactivatingTheLevelStopsTheWalks) {
    loadLevel();
    level->StartPointReached();
    engine.runFrames(10);
    const Vec3 where = passenger(1).position();
    get("World/Level_01").setActive(false);
    // Long enough for the walks to have finished had they gone on; the position and the count of 0
    // show that they stopped.
    engine.runFrames(100);
    EXPECT_EQ(passenger(1).position(), where);
    EXPECT_EQ(level->passengerCount, 0);
}

TEST_F(levelLimoSimulatorTest, ALevelWithoutPassengersIsReportedAndDoesNotHoldTheCarForGood) {
    Constants::gameMode = Constants::GameMode::Career;
    // Loaded here rather than through loadLevel(), which also runs the first frame: the passengers
    // have to be removed before that frame.
    ASSERT_TRUE(SceneManager::loadNow("mission_level"));
    level = get("World/Level_01").getComponent<levelLimoSimulator>().get();
    level->passengers.clear();
    engine.runFrame();
    EXPECT_TRUE(log.containsError("has no passengers"));
    get("Hud/Controls").setActive(false);
    level->StartPointReached();
    // With nobody to wait for, the controls come back inside the call, without a frame.
    EXPECT_TRUE(get("Hud/Controls").activeSelf());
    level->DestinationReached();
    // The ending with no one to let out still goes through the delayed call, so the panel needs
    // one frame.
    engine.runFrame();
    EXPECT_TRUE(get("Hud/LevelComplete").activeSelf());
}
