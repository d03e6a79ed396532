// The gameplay bootstrap: the chosen car, the career level, the free-roam content and the sky.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"
#include "platform/prefs/MemoryPrefs.h"
#include "state/Constants.h"

namespace {
// Only the name is set, because the sky checks below tell materials apart by name alone.
Material named(const char* name) {
    Material m;
    m.name = name;
    return m;
}

// Builds the level tree by hand and keeps it out of the engine until start(), so a test can first
// set the store, the statics and the seed. The raw pointers here own nothing: they point into the
// tree under root and stay good after start(), because moving a unique_ptr does not move the
// object it holds.
struct LevelManagerTest : ::testing::Test {
    // Declared before the engine, so it is built first and destroyed last.
    FreshRun run;
    Engine engine;
    std::unique_ptr<SceneObject> root = std::make_unique<SceneObject>("Levels");
    LevelManager* lm = nullptr;
    SceneObject* freeMode = nullptr;
    SceneObject* rain = nullptr;
    SceneObject* secondChild = nullptr;
    std::vector<SceneObject*> cars, levels;

    LevelManagerTest() {
        lm = static_cast<LevelManager*>(&root->attach(std::make_unique<LevelManager>()));
        root->adoptChild(std::make_unique<SceneObject>("Timer"));
        // Second only because Timer was adopted just before it; a child added ahead of this one
        // would shift the position the free-mode checks depend on.
        secondChild = &root->adoptChild(std::make_unique<SceneObject>("FreeHud"));
        freeMode = &root->adoptChild(std::make_unique<SceneObject>("FreeMode"));
        rain = &root->adoptChild(std::make_unique<SceneObject>("Rain"));
        for (int i = 0; i < 3; ++i) {
            auto& car = root->adoptChild(std::make_unique<SceneObject>("Car" + std::to_string(i)));
            car.setActive(false);
            // The cars stand at x 100, 101 and 102, while every start pose has x 0, so a position
            // shows whether a car was moved.
            car.setPosition({100.0f + i, 0, 0});
            auto& body = static_cast<MeshRenderer&>(car.attach(std::make_unique<MeshRenderer>()));
            // Cars 0 and 1 share one material name and car 2 has another, which lets a test see
            // how far a colour change spreads.
            body.setSharedMaterial(i == 2 ? "Other" : "CarBody");
            cars.push_back(&car);
            lm->CarsList.emplace_back(&car);
            lm->CarsBodyList.emplace_back(&body);
        }
        for (int i = 0; i < 30; ++i) {
            auto& level = root->adoptChild(std::make_unique<SceneObject>("Level" + std::to_string(i)));
            level.setActive(false);
            levels.push_back(&level);
            lm->LevelList.emplace_back(&level);
        }
        for (int i = 0; i < 3; ++i) {
            auto& pose = root->adoptChild(std::make_unique<SceneObject>("Start" + std::to_string(i)));
            // The poses differ in both depth and heading: z 10, 20, 30 with yaw 0, 90, 180.
            pose.setPosition({0, 0, 10.0f * (i + 1)});
            pose.setEulerAngles({0, 90.0f * i, 0});
            lm->CarInitPos.emplace_back(&pose);
        }
        lm->CarColorList = {Colour::white(), Colour::red(), Colour::green()};
        lm->FreeMode = Ref<SceneObject>(freeMode);
        lm->rain = Ref<SceneObject>(rain);
        // Runs parallel to the light colours on the next line: theme 1 is index 0 of both lists
        // and theme 3 is index 2.
        lm->skyList = {named("Sunny"), named("Night"), named("Rainy")};
        lm->lightColorList = {Colour{1, 1, 0.9f, 1}, Colour{0.2f, 0.2f, 0.4f, 1}, Colour{0.5f, 0.5f, 0.5f, 1}};
        auto& sun = root->adoptChild(std::make_unique<SceneObject>("Sun"));
        lm->directionalLight = Ref<Light>(&static_cast<Light&>(sun.attach(std::make_unique<Light>())));
        lm->sunny = Colour{0.9f, 0.9f, 1, 1};
        lm->night = Colour{0, 0, 0.1f, 1};
        lm->rainy = Colour{0.4f, 0.4f, 0.4f, 1};
    }
    // Call once per test and last in its setup, since it empties root.
    void start() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(root));
        engine.installScene(std::move(roots), "GamePlay", 5);
    }
};
}  // namespace

// Mode 3 uses the third start pose, z 30 and yaw 180. Level 10 of mode 3 is expected at index (3 -
// 1) * 10 + (10 - 1) = 29, the last of the 30 levels.
TEST_F(LevelManagerTest, CareerActivatesCarZeroOnItsStartPoseAndTheLevelOfTheIndex) {
    UIController::SelectedMissionMode = 3;
    UIController::SelectedLevel = 10;
    start();
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_FALSE(cars[1]->activeSelf());
    EXPECT_NEAR(cars[0]->position().z, 30, 1e-4f);
    EXPECT_NEAR(cars[0]->eulerAngles().y, 180, 1e-3f);
    EXPECT_TRUE(levels[29]->activeSelf());
    for (int i = 0; i < 29; ++i) EXPECT_FALSE(levels[i]->activeSelf()) << i;
    EXPECT_FALSE(freeMode->activeSelf());
    EXPECT_FALSE(secondChild->activeSelf());
    // Theme 3: rain, the rainy fog and sky.
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_EQ(RenderSettings::fogColour, lm->rainy);
    EXPECT_EQ(RenderSettings::skybox.name, "Rainy");
}

TEST_F(LevelManagerTest, VehicleOneIsColouredButKeepsItsScenePoseAndSharedMaterialColoursAll) {
    Prefs::current().setInt("SelectedVehicle", 1);
    Prefs::current().setInt("SelectedVehicleColor", 2);
    start();
    EXPECT_TRUE(cars[1]->activeSelf());
    // Still the x set in the fixture; a start pose would have put it at 0.
    EXPECT_NEAR(cars[1]->position().x, 101, 1e-4f);
    EXPECT_EQ(lm->carColorGen, Colour::green());
    // Car 0 shares the body material of car 1, so it shows the colour too; car 2 does not.
    EXPECT_EQ(cars[0]->getComponent<MeshRenderer>()->colour(), Colour::green());
    EXPECT_NE(cars[2]->getComponent<MeshRenderer>()->colour(), Colour::green());
}

TEST_F(LevelManagerTest, FreeModesShowTheSecondChildAndLeaveLevelsAlone) {
    Constants::gameMode = Constants::GameMode::Offroad;
    UIController::SelectedMissionMode = 2;
    freeMode->setActive(true);
    start();
    EXPECT_TRUE(secondChild->activeSelf());
    EXPECT_TRUE(freeMode->activeSelf());
    for (auto* l : levels) EXPECT_FALSE(l->activeSelf());
    EXPECT_FALSE(rain->activeSelf());
    // Mode 2 picks the second theme, hence the night fog and light colour index 1.
    EXPECT_EQ(RenderSettings::fogColour, lm->night);
    EXPECT_EQ(lm->directionalLight->colour, lm->lightColorList[1]);
}

TEST_F(LevelManagerTest, FreeModeDrawsTheThemeAtRandom) {
    Constants::gameMode = Constants::GameMode::Free;
    Random::seed(3);
    // Draws the theme ahead of time. The same seed is then set again, because this draw has
    // advanced the generator; the match holds only while the theme is the first number start()
    // draws. The result must lie in 1 to 3, as it indexes a three-entry list after subtracting 1.
    int expectedTheme = Random::range(1, 4);
    Random::seed(3);
    start();
    EXPECT_EQ(rain->activeSelf(), expectedTheme == 3);
    EXPECT_EQ(RenderSettings::skybox.name, lm->skyList[static_cast<std::size_t>(expectedTheme - 1)].name);
}

TEST_F(LevelManagerTest, AStoredVehicleThatNamesNoCarFallsBackToCarZeroWithAnError) {
    // The fixture has cars 0 to 2, so 7 is out of range.
    Prefs::current().setInt("SelectedVehicle", 7);
    // Must exist before start(), which is when the error is logged.
    LogCapture log;
    start();
    EXPECT_TRUE(cars[0]->activeSelf());
    EXPECT_EQ(lm->CarIndex, 0);
    EXPECT_NEAR(cars[0]->position().z, 10, 1e-4f);
    EXPECT_TRUE(log.containsError("names no car"));
    // The store keeps what it held; only this level drives the stand-in.
    EXPECT_EQ(Prefs::current().getInt("SelectedVehicle", 0), 7);
}
