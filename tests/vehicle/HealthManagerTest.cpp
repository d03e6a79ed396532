// The car's health: a point per counted hit, everything for a pedestrian, the bar, percentage and
// smoke, and the obstacle that stays harmless for 1.5 s and then collides afresh with a car still on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "vehicle/HealthManager.h"

namespace {
// Pays for collisions with obstacles the way the player car does: only "Hurdles" count.
class HealthContactProbe : public Behaviour {
public:
    int begins = 0;
    std::vector<std::int64_t> paidFrames;
    std::vector<float> left;
    void onCollisionEnter(const Collision& c) override {
        ++begins;
        if (c.object().tag != "Hurdles") return;
        paidFrames.push_back(Time::frameCount());
        left.push_back(object().getComponent<HealthManager>()->SetHeath(c));
    }
};
REGISTER_CLASS(HealthContactProbe, Behaviour) {}

struct HealthManagerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    HealthManager* health = nullptr;
    Text* text = nullptr;
    Image* bar = nullptr;
    SceneObject* smoke = nullptr;
    SceneObject* car = nullptr;

    // The car (health, smoke child) and the HUD bar and percentage; `total` as the scene sets it,
    // or the default when negative.
    void build(float total, bool probe = false, Vec3 carAt = {0, 50, 0}) {
        auto hud = std::make_unique<SceneObject>("Hud");
        text = static_cast<Text*>(
            &hud->adoptChild(std::make_unique<SceneObject>("Percent")).attach(std::make_unique<Text>()));
        bar = static_cast<Image*>(
            &hud->adoptChild(std::make_unique<SceneObject>("Bar")).attach(std::make_unique<Image>()));
        auto carObject = std::make_unique<SceneObject>("Car");
        carObject->setPosition(carAt);
        health = static_cast<HealthManager*>(&carObject->attach(std::make_unique<HealthManager>()));
        if (total >= 0) health->totalHeath = total;
        smoke = &carObject->adoptChild(std::make_unique<SceneObject>("Smoke"));
        health->HeathText = Ref<Text>(text);
        health->HeathImage = Ref<Image>(bar);
        health->smoke = Ref<SceneObject>(smoke);
        car = carObject.get();
        if (probe) {
            auto& body = static_cast<BoxCollider&>(carObject->attach(std::make_unique<BoxCollider>()));
            body.setSize({2, 1, 4});
            static_cast<Rigidbody&>(carObject->attach(std::make_unique<Rigidbody>())).setMass(1200);
            carObject->attach(std::make_unique<HealthContactProbe>());
        }
        text->text = "scene text";
        bar->setFillAmount(0.3f);
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(hud));
        roots.push_back(std::move(carObject));
        engine.addRoots(std::move(roots));
        engine.runPendingStarts();
    }
    // A static box collider at `at`, tagged as an obstacle.
    SceneObject& obstacle(const std::string& name, Vec3 at = {}, Vec3 size = {1, 1, 1}) {
        SceneObject& o = engine.createObject(name);
        o.tag = "Hurdles";
        o.setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    float hit(SceneObject& o) {
        Collision c;
        c.collider = o.getComponent<Collider>().get();
        return health->SetHeath(c);
    }
    void expectFull() {
        EXPECT_FLOAT_EQ(health->currentHeath, health->totalHeath);
        EXPECT_EQ(text->text, "100 %");
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
        EXPECT_FALSE(smoke->activeSelf());
    }
};
}  // namespace

TEST_F(HealthManagerTest, StartsFullAndEachHitOnAnotherObstacleCostsAPoint) {
    build(5);
    expectFull();
    struct Step {
        float left;
        const char* shown;
        float fill;
        bool smoking;
    } steps[] = {
        {4, "80 %", 0.8f, false}, {3, "60 %", 0.6f, false}, {2, "40 %", 0.4f, false},
        {1, "20 %", 0.2f, true},  {0, "0 %", 0, true},      {0, "0 %", 0, true},  // never below 0
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(hit(obstacle("Cone" + std::to_string(n++))), s.left);
        EXPECT_FLOAT_EQ(health->currentHeath, s.left);
        EXPECT_EQ(text->text, s.shown);
        EXPECT_FLOAT_EQ(bar->fillAmount(), s.fill);
        EXPECT_EQ(smoke->activeSelf(), s.smoking);
    }
}

TEST_F(HealthManagerTest, PercentageUsesTheGeneralFormat) {
    build(3);
    hit(obstacle("Cone"));
    EXPECT_EQ(text->text, "66.66667 %");
    EXPECT_NEAR(bar->fillAmount(), 2.0f / 3.0f, 1e-6f);
}

TEST_F(HealthManagerTest, PedestrianCostsEverythingWhateverIsLeft) {
    struct Case {
        const char* controller;
        float left;
        const char* shown;
        bool smoking;
    } cases[] = {
        {"Civilian", 0, "0 %", true},
        {"Traffic", 4, "80 %", false},
        {"civilian", 4, "80 %", false},  // the controller's name is matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        engine.clearAll();
        build(5);
        SceneObject& walker = obstacle("Walker");
        walker.addComponent<Animator>().controller = c.controller;
        EXPECT_FLOAT_EQ(hit(walker), c.left);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(smoke->activeSelf(), c.smoking);
        EXPECT_EQ(walker.tag, "Untagged");
    }
}

TEST_F(HealthManagerTest, DefaultTotalOfOneIsWreckedByTheFirstHitAndResetRestoresAll) {
    build(-1);
    EXPECT_FLOAT_EQ(health->totalHeath, 1);
    expectFull();
    EXPECT_FLOAT_EQ(hit(obstacle("Cone")), 0);
    EXPECT_EQ(text->text, "0 %");
    EXPECT_TRUE(smoke->activeSelf());
    health->ResetHealth();
    expectFull();
}

TEST_F(HealthManagerTest, HitObstacleIsUntaggedForExactlyOneAndAHalfSecondsEvenAfterAWreck) {
    build(1);
    SceneObject& cone = obstacle("Cone");
    engine.runFrames(7);
    hit(cone);
    health->ResetHealth();  // the retagging belongs to the car, not to its health state
    EXPECT_EQ(cone.tag, "Untagged");
    engine.runFrames(89);
    EXPECT_EQ(cone.tag, "Untagged");
    engine.runFrame();
    EXPECT_EQ(cone.tag, "Hurdles");
    EXPECT_TRUE(cone.getComponent<Collider>()->enabled());

    // An obstacle removed while it is harmless is simply left alone.
    SceneObject& barrel = obstacle("Barrel");
    hit(barrel);
    Object::destroyNow(barrel);
    engine.runFrames(120);
    EXPECT_EQ(health->runningRoutineCount(), 0);
}

TEST_F(HealthManagerTest, CarRestingOnAnObstaclePaysOnceAndAgainEachTimeItIsGivenBack) {
    SceneObject& block = obstacle("Block", {0, -0.5f, 0}, {20, 1, 20});
    build(5, /*probe=*/true, {0, 1.5f, 0});
    auto& probe = *car->getComponent<HealthContactProbe>();

    engine.runFrames(60);  // it falls 1 m and comes to rest on the block
    ASSERT_EQ(probe.paidFrames.size(), 1u);
    EXPECT_EQ(block.tag, "Untagged");
    EXPECT_EQ(text->text, "80 %");

    // Lifted and dropped again while the block is harmless: it collides, but it costs nothing.
    car->translate({0, 0.6f, 0});
    const std::int64_t first = probe.paidFrames[0];
    while (Time::frameCount() < first + 90) engine.runFrame();
    EXPECT_GE(probe.begins, 2);
    EXPECT_EQ(probe.paidFrames.size(), 1u);

    // The block is given back with its collider switched off and on: the car, still on it, collides
    // afresh on the next step, and so on every 1.5 s until the car is wrecked.
    engine.runFrames(300);  // past the fourth give-back, short of a fifth
    ASSERT_EQ(probe.paidFrames.size(), 5u);
    for (std::size_t i = 1; i < probe.paidFrames.size(); ++i)
        EXPECT_EQ(probe.paidFrames[i] - probe.paidFrames[i - 1], 91) << i;
    EXPECT_EQ(probe.left, (std::vector<float>{4, 3, 2, 1, 0}));
    EXPECT_EQ(text->text, "0 %");
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_NEAR(car->position().y, 0.5f, 0.05f);  // it really stayed on the block all along
}
