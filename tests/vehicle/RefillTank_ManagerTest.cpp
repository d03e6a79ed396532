// The fuel tank: set-up only in the free modes, a unit a second of game time, the gauge, the
// ran-dry offer, the resume and reset buttons, and the one drain however often it is restarted.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "FuelGaugeFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "gameplay/PlayerController.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
// Checks the tank by stepping the engine frame by frame and comparing the fuel amount, the gauge
// and the number of running routines. Each test calls build() with a game mode and a capacity, and
// then lets the tank drain or calls its methods directly. The tank works together with the gauge
// it writes to and the popup it opens when dry, so both are wired to it before the engine starts
// them. Several tests prove that just one drain runs by the amount left, since a second one would
// empty the tank twice as fast.
struct RefillTank_ManagerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    RefillTank_Manager* tank = nullptr;
    RefillPopUp* popUp = nullptr;
    SceneObject* gauge = nullptr;
    SceneObject* emptyPanel = nullptr;
    Text* number = nullptr;
    Image* bar = nullptr;

    // The HUD gauge (bar under the first child's first child, number on the third child), the
    // closed offer popup, the car and the HUD manager; the tank last, as the scene's own order.
    void build(Constants::GameMode mode, float capacity) {
        // Set before the objects enter the engine, because the mode decides whether the tank sets
        // itself up at all.
        Constants::gameMode = mode;
        auto hud = std::make_unique<SceneObject>("Hud");
        FuelGauge parts = FuelGauge::addTo(*hud);
        gauge = parts.gauge;
        bar = parts.bar;
        number = parts.number;
        hud->attach(std::make_unique<UIManager>());

        auto popUpObject = std::make_unique<SceneObject>("FuelPopUp");
        popUp = static_cast<RefillPopUp*>(&popUpObject->attach(std::make_unique<RefillPopUp>()));
        emptyPanel = &popUpObject->adoptChild(std::make_unique<SceneObject>("Empty"));
        popUp->emptyFuel = Ref<SceneObject>(emptyPanel);
        popUp->pump = Ref<SceneObject>(&popUpObject->adoptChild(std::make_unique<SceneObject>("Pump")));
        popUpObject->setActive(false);

        auto car = std::make_unique<SceneObject>("Car");
        car->attach(std::make_unique<PlayerController>());

        auto tankObject = std::make_unique<SceneObject>("FuelTank");
        tank = static_cast<RefillTank_Manager*>(&tankObject->attach(std::make_unique<RefillTank_Manager>()));
        // The tank fills itself to this capacity when it starts, so it has to be set before the
        // roots are added.
        tank->maxFeul = capacity;
        tank->fuelDisplayer = Ref<SceneObject>(gauge);
        tank->fuelPopUp = Ref<SceneObject>(&popUp->object());

        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(hud));
        roots.push_back(std::move(popUpObject));
        roots.push_back(std::move(car));
        roots.push_back(std::move(tankObject));
        engine.addRoots(std::move(roots));
        engine.runPendingStarts();
    }
    void runSeconds(int s) { engine.runFrames(s * 60); }
    bool offerOpen() const { return popUp->object().activeSelf(); }
};
}  // namespace

TEST_F(RefillTank_ManagerTest, FreeModeStartsFullAndDrainsAUnitPerSecondOfGameTime) {
    build(Constants::GameMode::Free, 100);
    EXPECT_EQ(RefillTank_Manager::instance.get(), tank);
    // The popup is registered although its object was added inactive, so it can be reached before
    // the first offer opens.
    EXPECT_EQ(RefillPopUp::instance.get(), popUp);
    EXPECT_TRUE(gauge->activeSelf());
    EXPECT_EQ(number->text, "100");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);

    engine.runFrames(59);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 100);  // the first unit goes a full second after the start
    engine.runFrame();
    EXPECT_FLOAT_EQ(tank->remainingFuel, 99);
    // Together with the second already run this makes 30 s: 100 - 30 = 70.
    runSeconds(29);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 70);
    EXPECT_EQ(number->text, "70");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
}

TEST_F(RefillTank_ManagerTest, TimeScaleZeroFreezesTheDrain) {
    build(Constants::GameMode::Offroad, 100);
    runSeconds(3);
    Time::setTimeScale(0);
    // The frames still run, but they add no game time. The three units from before the freeze stay
    // spent and the next one goes only after time resumes.
    runSeconds(20);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 97);
    Time::setTimeScale(1);
    runSeconds(1);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 96);
}

TEST_F(RefillTank_ManagerTest, CareerModeHasNoTankGaugeOrOffer) {
    build(Constants::GameMode::Career, 5);
    // Twice as long as 5 units would last, so a tank that drained in this mode would have run dry
    // and opened the offer.
    runSeconds(10);
    EXPECT_FALSE(RefillTank_Manager::instance);
    EXPECT_FALSE(RefillPopUp::instance);
    EXPECT_FALSE(gauge->activeSelf());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 0);
    EXPECT_FALSE(offerOpen());
}

TEST_F(RefillTank_ManagerTest, RunningDryOpensTheEmptyOfferAndStopsTheTank) {
    build(Constants::GameMode::Village, 3);
    // Frame 179 of 180: the third and last unit is still in the tank, and the next frame takes it.
    engine.runFrames(3 * 60 - 1);
    EXPECT_FALSE(offerOpen());
    engine.runFrame();
    EXPECT_TRUE(offerOpen());
    EXPECT_TRUE(emptyPanel->activeSelf());
    EXPECT_EQ(popUp->price, 100);
    EXPECT_EQ(number->text, "0");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    EXPECT_FALSE(gauge->activeSelf());
    EXPECT_FALSE(tank->isDraining());
    // If the drain had gone on behind the open offer, the amount would be -5 by now.
    runSeconds(5);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 0);
}

TEST_F(RefillTank_ManagerTest, CancellingWhenDryReopensTheOfferASecondLater) {
    build(Constants::GameMode::Free, 2);
    runSeconds(2);
    ASSERT_TRUE(offerOpen());
    // Cancelling adds no fuel but restarts the drain, which takes one more unit a second later.
    // The amount itself goes to -1, while the gauge's number stops at 0.
    popUp->Cancel();
    EXPECT_FALSE(offerOpen());
    EXPECT_TRUE(gauge->activeSelf());
    runSeconds(1);
    EXPECT_TRUE(offerOpen());
    EXPECT_FLOAT_EQ(tank->remainingFuel, -1);
    EXPECT_EQ(number->text, "0");
}

TEST_F(RefillTank_ManagerTest, ConsumeFuelRestartsTheOneDrainInsteadOfAddingAnother) {
    build(Constants::GameMode::Free, 100);
    // A station visited during a free ride: the ride's close and the offer's close both restart it.
    tank->ConsumeFuel(0);
    // The start-up drain and these two calls would make three drains if they added up, leaving 70
    // after ten seconds instead of 90.
    tank->ConsumeFuel(0);
    EXPECT_EQ(tank->runningRoutineCount(), 1);
    runSeconds(10);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 90);

    // A restart half-way through a second starts the second afresh.
    engine.runFrames(30);
    // Half a second was already counted, so without the restart the next unit would go 30 frames
    // from here. It takes the full 60.
    tank->ConsumeFuel(0);
    engine.runFrames(59);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 90);
    engine.runFrame();
    EXPECT_FLOAT_EQ(tank->remainingFuel, 89);
}

TEST_F(RefillTank_ManagerTest, StopHidesTheGaugeAndPauseKeepsItShown) {
    build(Constants::GameMode::Free, 100);
    tank->StopConsumingFuel();
    runSeconds(5);
    EXPECT_FALSE(gauge->activeSelf());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 100);

    // The argument 0 means that capacity and amount stay as they are, so the tank is still at 100
    // when the pause begins.
    tank->ConsumeFuel(0);
    EXPECT_TRUE(gauge->activeSelf());
    tank->PauseTime();
    runSeconds(5);
    EXPECT_TRUE(gauge->activeSelf());
    EXPECT_FLOAT_EQ(tank->remainingFuel, 100);
}

TEST_F(RefillTank_ManagerTest, ResumeTopsUpOnlyBelowTenUnits) {
    build(Constants::GameMode::Free, 100);
    struct Case {
        float left, expected;
    };
    // The limit is strict: 9.5 is raised to 80, while exactly 10 stays. An overdrawn tank at -3
    // also ends at 80, so the amount is replaced and not added to.
    for (Case c : {Case{9.5f, 80}, Case{10, 10}, Case{-3, 80}, Case{50, 50}}) {
        tank->remainingFuel = c.left;
        tank->ResumeConsumeFuel();
        EXPECT_FLOAT_EQ(tank->remainingFuel, c.expected) << c.left;
        EXPECT_EQ(tank->runningRoutineCount(), 1);
    }
}

TEST_F(RefillTank_ManagerTest, RestFuelShowsTheNewAmountAndDrainsFromThere) {
    build(Constants::GameMode::Free, 100);
    // The drain is halted first, so the fall from 37.5 to 35.5 at the end shows that RestFuel
    // starts it again. Its two calls still leave one drain, as two would have reached 33.5.
    tank->PauseTime();
    tank->RestFuel(25);
    EXPECT_EQ(number->text, "25");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    tank->RestFuel(37.5f);
    EXPECT_EQ(number->text, "37.5");
    runSeconds(2);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 35.5f);
}

TEST_F(RefillTank_ManagerTest, ANonZeroArgumentReplacesCapacityAndAmount) {
    build(Constants::GameMode::Free, 100);
    runSeconds(4);
    // The 96 units left are discarded. The bar is full again because it shows the share of the new
    // capacity, 40 of 40.
    tank->ConsumeFuel(40);
    EXPECT_FLOAT_EQ(tank->maxFeul, 40);
    EXPECT_FLOAT_EQ(tank->remainingFuel, 40);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}
