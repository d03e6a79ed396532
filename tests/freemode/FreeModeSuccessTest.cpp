// The ride result: the fare plus the health and time bonuses, paid each time the panel shows, with
// no whole to measure against or no ride at all, and closing it in the city.
#include <gtest/gtest.h>

#include "FreeRideFixture.h"
#include "gameplay/TimeManage.h"
#include "platform/ui/Text.h"
#include "vehicle/HealthManager.h"
#include "vehicle/RefillTank_Manager.h"

namespace {
struct FreeModeSuccessTest : FreeRideFixture {
    std::string label(const char* name) { return get(std::string("Hud/RideDone/") + name).getComponent<Text>()->text; }
    // The result of a ride that paid `fare`, with the car's health and the countdown as given.
    void finish(float health, float totalHealth, float remaining, float totalTime, int fare) {
        HealthManager& h = *get("Car").getComponent<HealthManager>();
        h.currentHeath = health;
        h.totalHeath = totalHealth;
        ASSERT_TRUE(TimeManage::instance);
        TimeManage::instance->StopTime();
        TimeManage::instance->totalTime = totalTime;
        TimeManage::instance->remainingTime = remaining;
        offer->currentLevel = Ref<levelLimoSimulator_FreeMode>(ride);
        mission->reward = fare;
        result->object().setActive(true);
    }
};
}  // namespace

TEST_F(FreeModeSuccessTest, PaysTheFarePlusBonusesForHealthAndTimeLeft) {
    struct Case {
        float health, totalHealth, remaining, totalTime;
        int fare, satisfaction, timeBonus;
    };
    const Case cases[] = {
        {3, 3, 30, 60, 200, 20, 2},
        // 7 / 10 x 20 is 14 in 32-bit floats (13.99... in doubles).
        {7, 10, 0, 60, 150, 14, 0},
        {1, 3, 59, 60, 100, 6, 4},
        // Nothing to measure against pays nothing rather than dividing by zero.
        {0, 0, 0, 0, 120, 0, 0},
    };
    loadFree();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.health << "/" << c.totalHealth << " " << c.remaining << "/" << c.totalTime);
        const int cash = Constants::GetTotalCash();
        finish(c.health, c.totalHealth, c.remaining, c.totalTime, c.fare);
        const int total = c.fare + c.satisfaction + c.timeBonus;
        EXPECT_EQ(label("Health"), std::to_string(c.satisfaction));
        EXPECT_EQ(label("Time"), std::to_string(c.timeBonus));
        EXPECT_EQ(label("Fare"), std::to_string(c.fare));
        EXPECT_EQ(label("Total"), std::to_string(total));
        EXPECT_EQ(Constants::GetTotalCash(), cash + total);
        result->object().setActive(false);
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(FreeModeSuccessTest, WithNoRideUnderWayTheFareIsZeroAndTheFaultIsReported) {
    loadFree();
    finish(3, 3, 0, 60, 200);
    offer->currentLevel = {};
    result->object().setActive(false);
    result->object().setActive(true);
    EXPECT_EQ(label("Fare"), "0");
    EXPECT_EQ(label("Total"), "20");
    EXPECT_TRUE(log.containsError("no ride under way"));
}

TEST_F(FreeModeSuccessTest, ClosingInTheCityGoesBackToRoamingWithCallsAndFuel) {
    loadFree();
    player->DisablePlayerControls();
    RefillTank_Manager::instance->StopConsumingFuel();
    finish(3, 3, 0, 60, 200);
    get("Hud/Call").setActive(true);
    ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");
    result->BackButtun();
    EXPECT_FALSE(result->object().activeSelf());
    EXPECT_FALSE(offer->currentLevel);
    EXPECT_FALSE(carHeld());
    EXPECT_FALSE(get("Hud/Call").activeSelf());
    EXPECT_TRUE(FreeModeLevelActivation::instance->isInvoking("Call"));
    EXPECT_TRUE(RefillTank_Manager::instance->isDraining());
}
