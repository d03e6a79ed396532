// The refuel offer: prices by fuel left, panels and sentence, buying (and not enough cash),
// cancelling, the station hidden until 8 s after the offer closed, and the rewarded-video refill.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "FuelGaugeFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "gameplay/PlayerController.h"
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
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
// Runs the refuel offer against a real tank, HUD, station and car inside an engine stepped by
// hand. A test first calls build(), then opens the offer either through atStation() or by letting
// the tank run dry, answers it with Buy, Cancel or WatchVideo, and reads the outcome from the fuel
// amount, the cash and the active flags of the panels. Time passes only in the engine's frames, so
// waits are given as frame counts, 60 to the second. The cash and the game mode are static state
// in Constants, so they are set before the step that depends on them.
struct RefillPopUpTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    RefillTank_Manager* tank = nullptr;
    RefillPopUp* popUp = nullptr;
    SceneObject* gauge = nullptr;
    SceneObject* emptyPanel = nullptr;
    SceneObject* pumpPanel = nullptr;
    SceneObject* noCash = nullptr;
    SceneObject* station = nullptr;
    Rigidbody* carBody = nullptr;
    SceneObject* controls = nullptr;
    Text* priceText = nullptr;
    Text* sentence = nullptr;

    // The body runs after the members are constructed, so the ad settings are back at their
    // defaults before a test builds its scene or starts an ad manager.
    RefillPopUpTest() { AdNetwork::settings() = {}; }

    // A free-mode scene: HUD (gauge, controls panel, HUD manager), the closed popup with its panels
    // and texts, a fuel station, the car and a tank of 100 units.
    void build() {
        Constants::gameMode = Constants::GameMode::Free;
        auto hud = std::make_unique<SceneObject>("Hud");
        gauge = FuelGauge::addTo(*hud).gauge;
        controls = &hud->adoptChild(std::make_unique<SceneObject>("Controls"));
        auto& ui = static_cast<UIManager&>(hud->attach(std::make_unique<UIManager>()));
        ui.controlsPanel = Ref<SceneObject>(controls);

        auto popUpObject = std::make_unique<SceneObject>("FuelPopUp");
        popUp = static_cast<RefillPopUp*>(&popUpObject->attach(std::make_unique<RefillPopUp>()));
        emptyPanel = &popUpObject->adoptChild(std::make_unique<SceneObject>("Empty"));
        pumpPanel = &popUpObject->adoptChild(std::make_unique<SceneObject>("Pump"));
        priceText = static_cast<Text*>(
            &pumpPanel->adoptChild(std::make_unique<SceneObject>("Price")).attach(std::make_unique<Text>()));
        sentence = static_cast<Text*>(
            &pumpPanel->adoptChild(std::make_unique<SceneObject>("Sentence")).attach(std::make_unique<Text>()));
        noCash = &popUpObject->adoptChild(std::make_unique<SceneObject>("NotEnoughCash"));
        // Hidden from the start, so that finding it active later proves that a purchase was
        // refused.
        noCash->setActive(false);
        popUp->emptyFuel = Ref<SceneObject>(emptyPanel);
        popUp->pump = Ref<SceneObject>(pumpPanel);
        popUp->notEnoughCoinPopUp = Ref<SceneObject>(noCash);
        popUp->priceText = Ref<Text>(priceText);
        popUp->discriptionPrice = Ref<Text>(sentence);
        // The offer counts as open when this object is active, so it has to enter the engine
        // inactive.
        popUpObject->setActive(false);

        auto stationObject = std::make_unique<SceneObject>("FuelStation");
        stationObject->tag = "Fuel";
        station = stationObject.get();

        auto car = std::make_unique<SceneObject>("Car");
        carBody = static_cast<Rigidbody*>(&car->attach(std::make_unique<Rigidbody>()));
        car->attach(std::make_unique<PlayerController>());

        auto tankObject = std::make_unique<SceneObject>("FuelTank");
        tank = static_cast<RefillTank_Manager*>(&tankObject->attach(std::make_unique<RefillTank_Manager>()));
        tank->maxFeul = 100;
        tank->fuelDisplayer = Ref<SceneObject>(gauge);
        tank->fuelPopUp = Ref<SceneObject>(&popUp->object());

        // Moving the unique_ptrs hands over ownership without moving the objects, so the raw
        // pointers kept in the fixture still point at them. They dangle once an object is
        // destroyed.
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(hud));
        roots.push_back(std::move(popUpObject));
        roots.push_back(std::move(stationObject));
        roots.push_back(std::move(car));
        roots.push_back(std::move(tankObject));
        engine.addRoots(std::move(roots));
        engine.runPendingStarts();
    }
    // The car drives into the station with `left` units in the tank.
    void atStation(float left) {
        // The amount has to be in place before FuelFinish, because the price and the choice of
        // panel follow from it.
        tank->remainingFuel = left;
        popUp->FuelFinish(Ref<SceneObject>(station));
    }
    void runSeconds(int s) { engine.runFrames(s * 60); }
    bool open() const { return popUp->object().activeSelf(); }
    // SetTotalCash adds its argument to the balance, so the helper passes the difference: going
    // from 437 to 10 passes -427.
    void setCash(int cash) { Constants::SetTotalCash(cash - Constants::GetTotalCash()); }
    // An ad manager whose network is started and has a rewarded video ready.
    AdsManager& adsWithVideo() {
        AdsManager& ads = startAdsManager(engine);
        AdNetwork::makeRewardedReady();
        engine.runFrame();
        return ads;
    }
};
}  // namespace

TEST_F(RefillPopUpTest, StationOfferIsPricedByTheWholePercentLeft) {
    build();
    struct Case {
        float left;
        int price;
        bool empty;
    };
    // The fraction of a percent is dropped before subtracting from 100: 37.5 counts as 37 and
    // costs 63, 99.9 counts as 99 and costs 1, and 0.5 counts as 0 and costs the full 100. That
    // last case still shows the pump panel, since the tank is not yet empty. An overdrawn tank at
    // -2 costs no more than 100.
    for (Case c : {Case{37.5f, 63, false}, Case{100, 0, false}, Case{0.5f, 100, false}, Case{99.9f, 1, false},
                   Case{0, 100, true}, Case{-2, 100, true}}) {
        atStation(c.left);
        EXPECT_EQ(popUp->price, c.price) << c.left;
        EXPECT_EQ(emptyPanel->activeSelf(), c.empty) << c.left;
        EXPECT_EQ(pumpPanel->activeSelf(), !c.empty) << c.left;
        if (!c.empty) {
            EXPECT_EQ(priceText->text, std::to_string(c.price)) << c.left;
        }
        // Closes the offer so that the next case opens it afresh.
        popUp->Cancel();
    }
    atStation(37.5f);
    EXPECT_EQ(sentence->text, "Fill the fuel tank for $63 Cash\nOR\nwatch video to refill fuel tank");
}

TEST_F(RefillPopUpTest, OpeningHoldsTheCarHidesTheStationAndStopsTheTank) {
    build();
    runSeconds(10);
    atStation(50);
    EXPECT_TRUE(open());
    EXPECT_EQ(popUp->pumpObject.get(), station);
    EXPECT_FALSE(station->activeSelf());
    EXPECT_FALSE(gauge->activeSelf());
    EXPECT_EQ(tank->runningRoutineCount(), 0);
    EXPECT_TRUE(carBody->isKinematic());  // the car is held while the offer is open
    // A drain still running would take the tank from 50 to 45 in this time.
    runSeconds(5);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 50);
}

TEST_F(RefillPopUpTest, BuyingChargesThePriceAndRefills) {
    build();
    struct Case {
        float left;
        int cash, cashAfter;
        float fuelAfter;
    };
    // A tank with fuel left fills up; one that ran dry gets half.
    for (Case c : {Case{37.5f, 63, 0, 100}, Case{37.5f, 500, 437, 100}, Case{100, 10, 10, 100}, Case{0, 150, 50, 50}}) {
        // The cases cover cash that matches the price exactly (63 for 63), cash to spare (500 - 63
        // = 437), a full tank that costs nothing, and a dry one that costs 100 (150 - 100 = 50).
        setCash(c.cash);
        atStation(c.left);
        // Switched off by hand, so that finding the panel active after Buy shows that Buy turned
        // it on.
        controls->setActive(false);
        popUp->Buy();
        EXPECT_EQ(Constants::GetTotalCash(), c.cashAfter) << c.left;
        EXPECT_FLOAT_EQ(tank->remainingFuel, c.fuelAfter) << c.left;
        EXPECT_FALSE(open());
        EXPECT_TRUE(gauge->activeSelf());
        EXPECT_TRUE(controls->activeSelf());  // control handed back
        EXPECT_EQ(tank->runningRoutineCount(), 1);
    }
    // The last case left 50 units, so 49 after a second shows that the drain is really running
    // again, and at the normal rate.
    runSeconds(1);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 49);
}

TEST_F(RefillPopUpTest, BuyingWithoutEnoughCashOnlyShowsTheNotice) {
    build();
    // One short of the price of 63 for 37.5 units.
    setCash(62);
    atStation(37.5f);
    popUp->Buy();
    EXPECT_TRUE(noCash->activeSelf());
    EXPECT_EQ(Constants::GetTotalCash(), 62);
    EXPECT_TRUE(open());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 37.5f);
    EXPECT_EQ(tank->runningRoutineCount(), 0);
    // Longer than the 8 s after which a station returns, but that wait starts when the offer
    // closes, and a refused purchase leaves it open.
    runSeconds(10);
    EXPECT_FALSE(station->activeSelf());
}

TEST_F(RefillPopUpTest, RanDryOnTheRoadChargesAHundredForHalfATank) {
    build();
    setCash(120);
    // With a single unit left, one second of draining brings the tank to 0 and opens the offer
    // without a station.
    tank->RestFuel(1);
    runSeconds(1);
    ASSERT_TRUE(open());
    EXPECT_TRUE(emptyPanel->activeSelf());
    EXPECT_FALSE(popUp->pumpObject);
    popUp->Buy();
    EXPECT_EQ(Constants::GetTotalCash(), 20);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 50);
}

TEST_F(RefillPopUpTest, StationComesBackEightSecondsAfterTheOfferCloses) {
    build();
    // The second pass reuses the station that the first one brought back, so it also shows that
    // the same station can be hidden and returned again.
    for (bool buy : {false, true}) {
        setCash(1000);
        atStation(40);
        runSeconds(3);  // the station stays hidden however long the offer is open
        EXPECT_FALSE(station->activeSelf());
        if (buy)
            popUp->Buy();
        else
            popUp->Cancel();
        EXPECT_FLOAT_EQ(tank->remainingFuel, buy ? 100.0f : 40.0f);
        // Stops at frame 479 of 480, so the single frame that follows pins the return to exactly 8
        // s.
        engine.runFrames(8 * 60 - 1);
        EXPECT_FALSE(station->activeSelf()) << buy;
        engine.runFrame();
        EXPECT_TRUE(station->activeSelf()) << buy;
    }
}

TEST_F(RefillPopUpTest, RoadOfferKeepsTheEarlierStationAndAGoneStationIsSkipped) {
    build();
    atStation(40);
    popUp->Cancel();
    // Lets the station return first. Otherwise the check below could not tell a station hidden by
    // its own visit from one hidden by the road offer.
    runSeconds(8);
    tank->RestFuel(1);
    runSeconds(1);
    ASSERT_TRUE(open());
    EXPECT_EQ(popUp->pumpObject.get(), station);
    EXPECT_TRUE(station->activeSelf());  // only a station's own visit hides it

    engine.destroyNow(*station);
    // The object is gone at once, so the raw pointer is cleared. The popup's own Ref turns empty
    // by itself, as the last check shows.
    station = nullptr;
    popUp->Cancel();
    // One second past the 8 s wait, so an attempt to show the destroyed station would have
    // happened by now.
    runSeconds(9);
    EXPECT_FALSE(popUp->pumpObject);
}

TEST_F(RefillPopUpTest, WatchVideoFillsTheTankWhenTheVideoCompletes) {
    build();
    auto& ads = adsWithVideo();
    ASSERT_TRUE(ads.HasRewardedVideo());
    // With 20 units left the offer costs 80, so 5 in cash could not pay for it. The unchanged
    // balance at the end shows that the video replaces the payment.
    setCash(5);
    atStation(20);
    popUp->WatchVideo();
    engine.runFrame();
    EXPECT_TRUE(open());  // nothing until the video has been watched through
    ASSERT_TRUE(AdNetwork::completeRewarded());
    engine.runFrame();
    EXPECT_FALSE(open());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 100);
    EXPECT_EQ(Constants::GetTotalCash(), 5);
    EXPECT_EQ(tank->runningRoutineCount(), 1);
    EXPECT_TRUE(controls->activeSelf());
    runSeconds(8);
    EXPECT_TRUE(station->activeSelf());
}

TEST_F(RefillPopUpTest, WatchVideoWithoutAnAdManagerOnlyLogsAnError) {
    build();
    atStation(20);
    // Drops whatever the set-up logged, so the single error counted below comes from WatchVideo or
    // the second after it.
    log.clear();
    popUp->WatchVideo();
    runSeconds(1);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("RefillPopUp.WatchVideo"));
    EXPECT_TRUE(open());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 20);
}

TEST_F(RefillPopUpTest, AStationDuringAFreeRideStillLeavesOneDrain) {
    build();
    // The ride result's close restarts the drain while a station offer closes too.
    atStation(60);
    popUp->Cancel();
    // The argument 0 keeps the amount and only restarts the drain that Cancel has already started.
    // Two drains side by side would leave 40 after ten seconds instead of 50.
    tank->ConsumeFuel(0);
    EXPECT_EQ(tank->runningRoutineCount(), 1);
    runSeconds(10);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 50);
}
