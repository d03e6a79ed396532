// The ride offer: the fare or the upgrade notice, accepting at a point and from a call, declining,
// an offer with no ride, and whole rides: one taken twice, one abandoned after a crash.
#include <gtest/gtest.h>

#include "FreeRideFixture.h"
#include "gameplay/LevelManager.h"
#include "hud/CrashPopUP.h"
#include "platform/ui/Text.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
// Shortcuts to the ride point and the pick-up trigger, plus a whole ride driven by moving the car.
// The ride, offer, mission and player pointers are null until loadFree() has run, so each test
// loads the scene before it uses them. A test that loads more than once clears the engine and
// starts the run again between passes.
struct FreeModeLevelSelectionTest : FreeRideFixture {
    SceneObject& point() { return get("World/FreeRoam/Points/Ride_A"); }
    SceneObject& pickUp() { return get("World/Level_01/Start/Trigger"); }
    // Drives the ride from the pick-up to its result, through the car's own trigger contacts.
    void rideToTheEnd() {
        SceneObject& car = get("Car");
        // The car goes 1.45 below the trigger's own position, and the frames that follow let
        // physics report the contact. The car being held is the sign that the pick-up took it.
        car.setPosition(pickUp().position() - Vec3{0, 1.45f, 0});
        engine.runFrames(2);
        ASSERT_TRUE(carHeld()) << "the pick-up was not reached";
        // At 60 frames a second this is two seconds, by which time the car must be free again and
        // the destination switched on.
        engine.runFrames(120);  // boarding
        ASSERT_FALSE(carHeld());
        ASSERT_TRUE(get("World/Level_01/FinalDestination").activeSelf());
        car.setPosition(get("World/Level_01/FinalDestination/Trigger").position() - Vec3{0, 1.45f, 0});
        engine.runFrames(2);
        // Waits up to ten seconds, but stops at the first frame that shows the result.
        for (int i = 0; i < 600 && !result->object().activeSelf(); ++i) engine.runFrame();
        ASSERT_TRUE(result->object().activeSelf()) << "the ride did not end";
    }
};
}  // namespace

TEST_F(FreeModeLevelSelectionTest, TheOfferNamesAFareOrSaysTheRideNeedsABetterCar) {
    struct Case {
        int vehicle;
        bool mayTake;
    };
    // The ride asks for car 2, so these are one below the limit, the limit itself, which is
    // enough, and one above it.
    for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.vehicle);
        loadFree(c.vehicle);
        ride->miniMumCarNumber = 2;
        // 50 lies outside the 100 to 299 a fare may be, so a newly set fare can be told from a
        // reward left alone.
        mission->reward = 50;
        enter(point());
        EXPECT_TRUE(offer->object().activeSelf());
        EXPECT_EQ(offer->currentLevel.get(), ride);
        EXPECT_FALSE(offer->_isFromCall);
        EXPECT_TRUE(carHeld());
        EXPECT_EQ(get("Hud/FreeModeOffer/Pick").activeSelf(), c.mayTake);
        EXPECT_EQ(get("Hud/FreeModeOffer/Upgrade").activeSelf(), !c.mayTake);
        if (c.mayTake) {
            EXPECT_GE(mission->reward, 100);
            EXPECT_LT(mission->reward, 300);
            // The label is compared with the mission's reward because that is the sum paid out
            // later.
            EXPECT_EQ(get("Hud/FreeModeOffer/Pick/Price").getComponent<Text>()->text,
                      "For " + std::to_string(mission->reward) + " Cash");
        } else {
            EXPECT_EQ(mission->reward, 50);
        }
        // Roaming fuel stops while the offer is open.
        ASSERT_TRUE(RefillTank_Manager::instance);
        EXPECT_FALSE(RefillTank_Manager::instance->isDraining());
        EXPECT_FALSE(get("Hud/FuelGauge").activeSelf());
        engine.clearAll();
        run.again();
    }
}

TEST_F(FreeModeLevelSelectionTest, AcceptingStartsTheRideAndOnlyACalledRideMovesTheCar) {
    for (bool fromCall : {false, true}) {
        SCOPED_TRACE(fromCall);
        loadFree();
        SceneObject& car = get("Car");
        const Vec3 startPose = get("CarStartMarker").position();
        // Away from the start marker, so a car that was moved and a car left where it stood end in
        // different places.
        car.setPosition({-10, 0.05f, 10});
        engine.runFrame();
        const Vec3 before = car.position();
        // The offer is opened directly here rather than by the point's trigger, so the car is held
        // by hand. Otherwise finding it free after accepting would prove nothing.
        player->DisablePlayerControls();
        offer->DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode>(ride), fromCall);
        get("Hud/Call").setActive(true);
        offer->btnYesClicke();
        EXPECT_TRUE(get("World/Level_01").activeSelf());
        EXPECT_EQ(get("World").getComponent<LevelManager>()->currlevel.get(), mission);
        EXPECT_FALSE(get("World/FreeRoam/Points").activeSelf());
        EXPECT_FALSE(get("Hud/Call").activeSelf());
        EXPECT_FALSE(offer->object().activeSelf());
        EXPECT_FALSE(carHeld());
        // The ride stays current after the panel closes, since currentMission() finds the mission
        // to pay through it.
        EXPECT_EQ(offer->currentLevel.get(), ride);
        const Vec3 expected = fromCall ? startPose : before;
        // The hand-back lifts the car by half a metre.
        EXPECT_NEAR(car.position().x, expected.x, 1e-3);
        EXPECT_NEAR(car.position().z, expected.z, 1e-3);
        EXPECT_FALSE(RefillTank_Manager::instance->isDraining());
        engine.clearAll();
        run.again();
    }
}

TEST_F(FreeModeLevelSelectionTest, DecliningAtAPointHidesItForFiveSecondsButACallDeclinedLeavesAll) {
    loadFree();
    ASSERT_TRUE(point().activeSelf());
    enter(point());
    offer->btnNoClick();
    EXPECT_FALSE(offer->object().activeSelf());
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_FALSE(carHeld());
    EXPECT_TRUE(RefillTank_Manager::instance->isDraining());
    EXPECT_FALSE(point().activeSelf());
    // The call timer was restarted: no tick of the first timer, the next one 50 to 69 seconds on.
    EXPECT_TRUE(FreeModeLevelActivation::instance->isInvoking("Call"));
    // 300 frames are the five seconds after which the point shows again.
    engine.runFrames(5 * 60);
    EXPECT_TRUE(point().activeSelf());

    // The point is showing again by now, so a declined call that hid it would be noticed below.
    player->DisablePlayerControls();
    offer->DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode>(ride), true);
    offer->btnNoClick();
    EXPECT_TRUE(point().activeSelf());
    EXPECT_FALSE(carHeld());
}

TEST_F(FreeModeLevelSelectionTest, AnOfferForNoRideDoesNothingButSayWhy) {
    loadFree();
    offer->DisplayFreeModeSelection({}, false);
    EXPECT_FALSE(offer->object().activeSelf());
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_TRUE(log.contains("no ride to offer"));
    // Accepting with nothing on offer only closes the panel and hands the car back.
    player->DisablePlayerControls();
    offer->btnYesClicke();
    EXPECT_FALSE(carHeld());
    EXPECT_FALSE(get("World/Level_01").activeSelf());
}

TEST_F(FreeModeLevelSelectionTest, TheCurrentMissionIsThatOfTheRideOnOfferIfItsPointNamesOne) {
    loadFree();
    EXPECT_FALSE(offer->currentMission());  // no ride on offer
    // The mission is looked up through the ride's Level at each call, so changing Level further
    // down changes the answer without a new offer.
    offer->DisplayFreeModeSelection(Ref<levelLimoSimulator_FreeMode>(ride), false);
    EXPECT_EQ(offer->currentMission().get(), mission);
    // The result panel pays the fare of that same mission.
    result->object().setActive(true);
    EXPECT_EQ(get("Hud/RideDone/Fare").getComponent<Text>()->text, std::to_string(mission->reward));
    result->object().setActive(false);
    // A point whose level is gone, or carries no mission, has none.
    ride->Level = Ref<SceneObject>(&point());
    // Level now refers to the ride point's own object, which exists but has no mission on it.
    EXPECT_FALSE(offer->currentMission());
    ride->Level = {};
    EXPECT_FALSE(offer->currentMission());
}

TEST_F(FreeModeLevelSelectionTest, TheSameRideCanBeTakenTwiceAndPaysEachTime) {
    loadFree();
    for (int take = 1; take <= 2; ++take) {
        SCOPED_TRACE(take);
        enter(point());
        ASSERT_TRUE(get("Hud/FreeModeOffer/Pick").activeSelf());
        // Read only after entering the point, because opening the offer sets the fare for this
        // take.
        const int fare = mission->reward;
        offer->btnYesClicke();
        // Checks on the second take that the first ride's end did not leave the pick-up switched
        // off, as the drive starts from its trigger.
        ASSERT_TRUE(pickUp().activeInHierarchy());
        const int cashBefore = Constants::GetTotalCash();
        rideToTheEnd();
        EXPECT_FALSE(get("World/Level_01").activeSelf());
        EXPECT_TRUE(get("World/FreeRoam").activeSelf());
        EXPECT_EQ(get("Hud/RideDone/Fare").getComponent<Text>()->text, std::to_string(fare));
        // This means at least the fare, since bonuses may come on top: with 1000 in hand and a
        // fare of 150, 1150 passes and 1149 fails.
        EXPECT_GT(Constants::GetTotalCash(), cashBefore + fare - 1);
        // Closing the result clears the current ride and frees the car, which the next take starts
        // from.
        result->BackButtun();
        EXPECT_FALSE(result->object().activeSelf());
        EXPECT_FALSE(offer->currentLevel);
        EXPECT_FALSE(carHeld());
        get("World/FreeRoam/Points").setActive(true);  // the scene's free-roam content shows again
    }
}

TEST_F(FreeModeLevelSelectionTest, LeavingARideThroughTheCrashPopupLetsCallsComeAtOnce) {
    loadFree();
    enter(point());
    offer->btnYesClicke();
    player->GameOver(false);
    // Four seconds and one frame, after which the crash popup must be up.
    engine.runFrames(4 * 60 + 1);
    ASSERT_TRUE(get("Hud/CrashPopUp").activeSelf());
    get("Hud/CrashPopUp").getComponent<CrashPopUP>()->BackBtn();
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_FALSE(carHeld());
    // Called by hand instead of waiting for its timer, so only the state left by the abandoned
    // ride decides whether the call shows.
    FreeModeLevelActivation::instance->Call();
    EXPECT_TRUE(get("Hud/Call").activeSelf());
}
