// The player car's contacts: the pick-up and destination rows, rings, the star, pedestrians by name,
// the crash rule, taking the car from the player, and a game over that repeats on every call.
#include <gtest/gtest.h>

#include "MissionFixture.h"

#include "audio/SoundController.h"
#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TimeManage.h"
#include "gameplay/levelLimoSimulator.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "rewards/AdsManager.h"
#include "vehicle/HealthManager.h"
#include "vehicle/VehicleCamera.h"

namespace {
// Calls the player's contact handlers directly with the colliders of scene objects, then checks
// what each call did to the car, the HUD, the level and the ads. A test starts with loadCar, which
// loads the mission scene, runs its first frame and leaves car and player pointing into it; enter,
// leave and hit depend on that. Results are read partly from the scene and partly from statics
// such as UIManager and AdNetwork, so counters that may not start at zero are compared with a
// value taken beforehand.
struct PlayerControllerTest : MissionFixture {
    PlayerController* player = nullptr;
    SceneObject* car = nullptr;
    void loadCar(Constants::GameMode mode = Constants::GameMode::Career) {
        load(mode);
        // get aborts the run when the path is missing, so car is never null past this line; the
        // component needs its own check.
        car = &get("Car");
        player = car->getComponent<PlayerController>().get();
        ASSERT_TRUE(player);
    }
    // What the car's trigger reports when it takes in that object's collider.
    void enter(SceneObject& o) { player->onTriggerEnter(*o.getComponent<Collider>()); }
    void leave(SceneObject& o) { player->onTriggerExit(*o.getComponent<Collider>()); }
    void hit(SceneObject& o) {
        Collision c;
        c.collider = o.getComponent<Collider>().get();
        player->onCollisionEnter(c);
    }
    // Interstitials asked for: shown when one was ready, loaded otherwise.
    static int adRequests() { return AdNetwork::interstitialsShown + AdNetwork::interstitialLoadRequests; }
    // The car counts as held only when all four signs agree. The destination test checks its signs
    // one by one instead, because there the controls stay shown.
    bool held() const {
        return car->getComponent<Rigidbody>()->isKinematic() &&
               !car->getComponent<VehicleController>()->activeControl && !car->findChild("Collision")->activeSelf() &&
               !get("Hud/Controls").activeSelf();
    }
};
}  // namespace

TEST_F(PlayerControllerTest, BeforeTheFirstFrameItFindsTheSceneAndMarksTheStartPose) {
    loadCar();
    EXPECT_TRUE(player->ui_manager);
    EXPECT_TRUE(player->levelManager);
    EXPECT_TRUE(player->vehicleCamera);
    EXPECT_FALSE(player->soundController);  // the scene has none, which is allowed
    EXPECT_EQ(get("CarStartMarker").position(), (Vec3{0, 0.05f, 0}));
}

TEST_F(PlayerControllerTest, PickUpKeepsTheCarsHeightRevealsTheDestinationAndStartsBoarding) {
    loadCar();
    car->getComponent<Rigidbody>()->setKinematic(true);
    // The height of 2.0 differs from the start pose's 0.05, so the check below can tell a kept y
    // from one taken from the scene: x and z change to 1.75 and 30, y stays.
    car->setPosition({4, 2.0f, 28});
    SceneObject& trigger = get("World/Level_01/Start/Trigger");
    enter(trigger);
    EXPECT_EQ(car->position(), (Vec3{1.75f, 2.0f, 30}));
    EXPECT_TRUE(held());
    EXPECT_FALSE(trigger.activeSelf());
    EXPECT_TRUE(get("World/Level_01/FinalDestination").activeSelf());
    EXPECT_TRUE(player->vehicleCamera->isEndingPoint);
    EXPECT_EQ(get("World/Level_01/Passengers/Male_1").tag, "Untagged");  // boarding has begun
}

TEST_F(PlayerControllerTest, DestinationFreezesAndParksTheCarWithTheControlsLeftShown) {
    loadCar();
    get("World/Level_01/FinalDestination").setActive(true);
    enter(get("World/Level_01/FinalDestination/Trigger"));
    EXPECT_TRUE(car->getComponent<Rigidbody>()->isKinematic());
    // Here the whole position is taken over, height included, unlike at the pick-up.
    EXPECT_EQ(car->position(), get("World/Level_01/EndCarPos").position());
    EXPECT_TRUE(player->vehicleCamera->isEndingPoint);
    EXPECT_TRUE(get("Hud/Controls").activeSelf());
    EXPECT_FALSE(get("Hud/Timer").activeSelf());  // alighting stopped the countdown
}

TEST_F(PlayerControllerTest, RingsCountOnceAndTheStarCountsInFreeRoamingToo) {
    loadCar(Constants::GameMode::Free);
    get("World/Level_01").setActive(true);
    SceneObject& ring = get("World/Level_01/Rings/Ring_1");
    enter(ring);
    EXPECT_EQ(UIManager::RingCrossingCounter, 1);
    // The removal may wait for the end of the frame. After it the ring reference must not be used,
    // so the check looks the path up again.
    engine.runFrame();
    EXPECT_FALSE(at("World/Level_01/Rings/Ring_1"));

    const int starsBefore = UIController::LevelStar;
    // Copied now, because the star is gone by the time the burst's position is compared.
    const Vec3 starAt = get("World/Level_01/Star/Trigger").position();
    enter(get("World/Level_01/Star/Trigger"));
    EXPECT_EQ(UIController::LevelStar, starsBefore + 1);
    EXPECT_TRUE(UIManager::isStarCollect);
    EXPECT_TRUE(log.contains("star collide"));
    engine.runFrame();
    EXPECT_FALSE(at("World/Level_01/Star"));
    // The burst is a copy of the template at the star.
    int bursts = 0;
    for (const auto& o : engine.sceneRoots())
        if (o->name == "StarBurst" && o->position() == starAt) ++bursts;
    EXPECT_EQ(bursts, 1);
}

TEST_F(PlayerControllerTest, PedestrianFiguresAnimateInsideTheTriggerByCaseSensitiveName) {
    loadCar();
    struct Case {
        const char* name;
        bool animates;
    } cases[] = {{"Walker_Male", true}, {"Pedestrian_Female_2", true}, {"walker_male", false}, {"Mailbox", false}};
    // Looked up once, before the loop renames it: a later get by the old path would find nothing
    // and abort.
    SceneObject& walker = get("Walker_Male");
    Animator& animator = *walker.getComponent<Animator>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walker.name = c.name;
        // The animator is first set to the opposite of what a pedestrian's contact causes, here
        // and again before leave. So "Walker_Male" goes off to on, then on to off, while "Mailbox"
        // keeps both preset values.
        animator.setEnabled(false);
        enter(walker);
        EXPECT_EQ(animator.enabled(), c.animates);
        animator.setEnabled(true);
        leave(walker);
        EXPECT_EQ(animator.enabled(), !c.animates);
    }
}

TEST_F(PlayerControllerTest, CrashRuleChargesOnlyObstaclesAndOnlyWhileMortal) {
    loadCar();
    struct Case {
        const char* tag;
        bool invincible;
        // Full health is 3 and a charged hit costs 1, so only the mortal "Hurdles" row ends at 2.
        float healthAfter;
    } cases[] = {{"Hurdles", false, 2},
                 {"Hurdles", true, 3},
                 {"Untagged", false, 3},
                 {"hurdles", false, 3},
                 {"TrafficVehicle", false, 3}};  // a traffic car is no obstacle: it halts for the car
    SceneObject& obstacle = get("Obstacle");
    HealthManager& health = *car->getComponent<HealthManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.invincible ? " invincible" : ""));
        // Without the reset the first row's loss would carry over, and the invincible row would
        // find 2 instead of 3.
        health.ResetHealth();
        obstacle.tag = c.tag;
        UIManager::isInvinsible = c.invincible;
        hit(obstacle);
        EXPECT_FLOAT_EQ(health.currentHeath, c.healthAfter);
    }
    EXPECT_FALSE(log.contains("game over"));
}

TEST_F(PlayerControllerTest, LastPointGoneIsACrashAndEveryGameOverRepeatsEveryStep) {
    loadCar();
    get("Ads").getComponent<AdsManager>()->OnClickYesConsent();
    // Ten seconds of frames give an interstitial time to load after consent, since the crash is
    // expected to show one at once.
    engine.runFrames(600);
    int adsBefore = adRequests();
    HealthManager& health = *car->getComponent<HealthManager>();
    // One point left, so a single hit brings health to 0.
    health.currentHeath = 1;
    get("Obstacle").tag = "Hurdles";
    hit(get("Obstacle"));
    EXPECT_TRUE(log.contains("game over: crashed"));
    EXPECT_TRUE(held());
    EXPECT_TRUE(get("Hud/Crashed").activeSelf());
    EXPECT_FALSE(get("Hud/TimeUp").activeSelf());
    EXPECT_FALSE(get("Hud/Vehicles").activeSelf());
    EXPECT_TRUE(player->vehicleCamera->isEndingPoint);
    EXPECT_EQ(AdNetwork::interstitialsShown, 1);
    EXPECT_TRUE(Time::held()) << "the game stands under the crash's ad";
    AdNetwork::closeInterstitial();  // closed at once: game time runs on
    EXPECT_EQ(adRequests(), adsBefore + 1);
    const float frozenAt = TimeManage::instance->remainingTime;
    // Three seconds, one short of the popup's four, so the second game over falls inside the first
    // one's wait.
    engine.runFrames(3 * 60);
    EXPECT_FLOAT_EQ(TimeManage::instance->remainingTime, frozenAt);

    // A second game over, by time, while the first one's popup is still on its way.
    get("Hud/Vehicles").setActive(true);
    // Taken afresh, as the sum keeps growing; one more request counts whether it shows an ad or
    // loads one.
    adsBefore = adRequests();
    player->GameOver(true);
    EXPECT_EQ(adRequests(), adsBefore + 1);
    EXPECT_TRUE(get("Hud/TimeUp").activeSelf());
    // Shown again just before the call, so the second game over must have hidden it itself.
    EXPECT_FALSE(get("Hud/Vehicles").activeSelf());
    engine.runFrames(60);
    EXPECT_TRUE(get("Hud/CrashPopUp").activeSelf());  // the first call's, 4 s after it
    get("Hud/CrashPopUp").setActive(false);
    // Counting from the crash, the second call came at 3 s and the first popup at 4 s; these three
    // seconds reach 7 s, when the second is due. Hiding the popup in between makes its return
    // visible.
    engine.runFrames(3 * 60);
    EXPECT_TRUE(get("Hud/CrashPopUp").activeSelf());  // and the second's
}
