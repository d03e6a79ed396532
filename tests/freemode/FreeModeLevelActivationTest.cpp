// The ride dispatcher: red and green ride points by the player's car, groups that are missing or
// empty, the call timer and its restart, answering a call, and a declined point coming back.
#include <gtest/gtest.h>

#include <vector>

#include "FreshRun.h"
#include "freemode/FreeModeLevelActivation.h"
#include "freemode/FreeModeLevelSelection.h"
#include "freemode/levelLimoSimulator_FreeMode.h"
#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "minimap/makeMapObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

namespace {
struct FreeModeLevelActivationTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    FreeModeLevelActivation* calls = nullptr;
    FreeModeLevelSelection* offer = nullptr;
    VehicleController* controller = nullptr;
    std::vector<std::vector<SceneObject*>> points;  // by group

    // A free-roam scene with `groupSizes` ride point groups, played with vehicle `vehicle`.
    void start(Constants::GameMode mode, int vehicle, std::vector<int> groupSizes, std::uint64_t seed = 7) {
        Constants::gameMode = mode;
        Prefs::current().setInt(PrefKeys::kSelectedVehicle, vehicle);
        Random::seed(seed);
        auto& car = engine.createObject("Car");
        car.addComponent<Rigidbody>();
        controller = &car.addComponent<VehicleController>();
        car.addComponent<PlayerController>();

        auto& hud = engine.createObject("Hud");
        hud.setActive(false);
        auto& panel = engine.createObject("Offer", &hud);
        panel.setActive(false);
        offer = &panel.addComponent<FreeModeLevelSelection>();
        hud.addComponent<UIManager>().freemodeLevelSelection = Ref<SceneObject>(&panel);
        hud.setActive(true);

        auto& roam = engine.createObject("FreeRoam");
        roam.setActive(false);
        calls = &roam.addComponent<FreeModeLevelActivation>();
        calls->message = childObject(engine, roam, "Call", true);
        for (std::size_t g = 0; g < groupSizes.size(); ++g) {
            points.emplace_back();
            FreeModeLevelActivation::FreemodeLevel group;
            for (int p = 0; p < groupSizes[g]; ++p) {
                auto& point = *childObject(engine, roam, "Point");
                point.addComponent<levelLimoSimulator_FreeMode>().miniMumCarNumber = static_cast<int>(g);
                point.addComponent<ParticleSystem>();
                point.addComponent<makeMapObject>();
                childObject(engine, point, "Marker", true)->addComponent<Image>();
                group.levels.push_back(Ref<SceneObject>(&point));
                points.back().push_back(&point);
            }
            calls->freeModeLevel.push_back(group);
        }
        roam.setActive(true);
        engine.runFrame();
    }
    // The placed points of a group and their colours, as particles and (0.2 s later) markers show them.
    int placed(std::size_t g, Colour colour) const {
        int n = 0;
        for (SceneObject* p : points[g]) {
            if (!p->activeSelf()) continue;
            EXPECT_EQ(p->getComponent<ParticleSystem>()->startColour, colour);
            EXPECT_EQ(p->getComponent<makeMapObject>()->color, colour);
            ++n;
        }
        return n;
    }
    bool messageShown() const { return calls->message->activeSelf(); }
    // Frames until the notification comes up, at most `limit` seconds' worth.
    int framesUntilCall(int limitSeconds) {
        for (int f = 1; f <= limitSeconds * 60; ++f) {
            engine.runFrame();
            if (messageShown()) return f;
        }
        return -1;
    }
};
}  // namespace

TEST_F(FreeModeLevelActivationTest, RidesOfBetterCarsAreRedAndTheRestGreen) {
    struct Case {
        Constants::GameMode mode;
        int vehicle;
        std::vector<int> groups;
        int totalLevels;  // after placing
        bool anyGreen;
        bool anyRed;
    };
    const Case cases[] = {
        // The best car: nothing above it, so six green draws.
        {Constants::GameMode::Free, 3, {2, 2, 2, 2}, 6, true, false},
        // Vehicle 0 of four groups: three red draws above it, three green ones from group 0.
        {Constants::GameMode::Free, 0, {3, 3, 3, 3}, 3, true, true},
        {Constants::GameMode::Offroad, 1, {2, 2, 2}, 3, true, true},
        // The village sets no count: red points only.
        {Constants::GameMode::Village, 0, {2, 2, 2}, -3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << Constants::modeText(c.mode) << " vehicle " << c.vehicle);
        start(c.mode, c.vehicle, c.groups);
        EXPECT_EQ(calls->CarIndex, c.vehicle);
        EXPECT_EQ(calls->totalLevels, c.totalLevels);
        int green = 0, red = 0;
        for (std::size_t g = 0; g < points.size(); ++g)
            (static_cast<int>(g) <= c.vehicle ? green : red) +=
                placed(g, static_cast<int>(g) <= c.vehicle ? Colour::green() : Colour::red());
        EXPECT_EQ(green > 0, c.anyGreen);
        EXPECT_EQ(red > 0, c.anyRed);
        EXPECT_LE(red, 3);
        EXPECT_LE(green + red, 6);
        EXPECT_EQ(log.errorCount(), 0);
        engine.clearAll();
        points.clear();
        run.again();
    }
}

TEST_F(FreeModeLevelActivationTest, MarkersTakeTheirColourAFifthOfASecondAfterThePointIsPlaced) {
    start(Constants::GameMode::Free, 0, {1});
    Image& marker = *points[0][0]->child(0)->getComponent<Image>();
    EXPECT_EQ(marker.colour, Colour::white());
    engine.runFrames(10);  // 0.2 s after the placing frame is 12 frames after it
    EXPECT_EQ(marker.colour, Colour::white());
    engine.runFrames(2);
    EXPECT_EQ(marker.colour, Colour::green());
}

TEST_F(FreeModeLevelActivationTest, MissingAndEmptyGroupsAreNeverReadPastTheirEnd) {
    // A stored vehicle past the last group draws only from the groups there are.
    start(Constants::GameMode::Free, 9, {2, 1});
    EXPECT_GT(placed(0, Colour::green()) + placed(1, Colour::green()), 0);
    calls->PickCall();
    EXPECT_TRUE(offer->currentLevel);
    engine.clearAll();
    points.clear();
    run.again();

    // An empty group is skipped with an error line, each time it is drawn.
    start(Constants::GameMode::Free, 0, {0, 0});
    EXPECT_GT(log.errorCount(), 0);
    calls->PickCall();
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_FALSE(offer->object().activeSelf());
}

TEST_F(FreeModeLevelActivationTest, CareerPlacesNothingAndSendsNoCalls) {
    start(Constants::GameMode::Career, 0, {2, 2});
    EXPECT_EQ(placed(0, Colour::green()) + placed(1, Colour::red()), 0);
    EXPECT_FALSE(messageShown());
    EXPECT_FALSE(calls->isInvoking("Call"));
}

TEST_F(FreeModeLevelActivationTest, TheFirstCallComesTenToFifteenSecondsInAndOnlyWhileRoaming) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        start(Constants::GameMode::Free, 0, {2}, seed);
        EXPECT_FALSE(messageShown());
        const int frame = framesUntilCall(15);
        EXPECT_GE(frame, 10 * 60 - 1);
        EXPECT_LT(frame, 15 * 60);
        engine.clearAll();
        points.clear();
        run.again();
    }
    // No call while a ride is on offer or under way, nor while the car is held.
    start(Constants::GameMode::Free, 0, {2});
    offer->currentLevel = points[0][0]->getComponent<levelLimoSimulator_FreeMode>();
    EXPECT_EQ(framesUntilCall(100), -1);
    offer->currentLevel = {};
    controller->activeControl = false;
    EXPECT_EQ(framesUntilCall(100), -1);
    controller->activeControl = true;
    EXPECT_GT(framesUntilCall(100), 0);
}

TEST_F(FreeModeLevelActivationTest, AnsweringOffersARideTheCarMayTakeAndRestartsTheTimer) {
    start(Constants::GameMode::Free, 1, {2, 2, 2});
    ASSERT_GT(framesUntilCall(15), 0);
    calls->PickCall();
    EXPECT_FALSE(messageShown());
    ASSERT_TRUE(offer->currentLevel);
    EXPECT_LE(offer->currentLevel->miniMumCarNumber, 1);
    EXPECT_TRUE(offer->_isFromCall);
    EXPECT_TRUE(offer->object().activeSelf());
    EXPECT_FALSE(controller->activeControl);  // the offer holds the car
    // After the offer closes, the next call comes 50 to 69 seconds after the answer.
    offer->btnNoClick();
    const int frame = framesUntilCall(70);
    EXPECT_GE(frame, 50 * 60 - 1);
    EXPECT_LT(frame, 70 * 60);
}

TEST_F(FreeModeLevelActivationTest, ACallCannotBeAnsweredWhileTheCarIsHeld) {
    start(Constants::GameMode::Free, 0, {2});
    ASSERT_GT(framesUntilCall(15), 0);
    controller->activeControl = false;  // wrecked, or at a refuel offer
    calls->PickCall();
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_FALSE(offer->object().activeSelf());
    EXPECT_TRUE(messageShown());
}

TEST_F(FreeModeLevelActivationTest, AHiddenPointComesBackFiveSecondsLater) {
    start(Constants::GameMode::Free, 0, {1});
    SceneObject& point = *points[0][0];
    point.setActive(false);
    calls->ActiveObjectAfterDelay(Ref<SceneObject>(&point));
    engine.runFrames(5 * 60 - 1);
    EXPECT_FALSE(point.activeSelf());
    engine.runFrame();
    EXPECT_TRUE(point.activeSelf());
}
