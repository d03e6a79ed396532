// The front-end scenes as shipped: they load cleanly, every button is wired to something built, and
// the splash tap leads to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshRun.h"
#include "frontend/SplashUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
std::string pathOf(const SceneObject& o) { return (o.parent() ? pathOf(*o.parent()) : std::string()) + "/" + o.name; }

std::vector<std::string> buttonPaths(Engine& engine) {
    std::vector<std::string> out;
    engine.forEachObject(
        [&](SceneObject& o) {
            if (o.getComponent<Button>()) out.push_back(pathOf(o));
            return false;
        },
        true);
    return out;
}

SceneObject* find(Engine& engine, const std::string& path) {
    SceneObject* hit = nullptr;
    engine.forEachObject(
        [&](SceneObject& o) {
            if (pathOf(o) != path) return false;
            hit = &o;
            return true;
        },
        true);
    return hit;
}
}  // namespace

TEST(FrontEndScenes, EveryButtonIsWiredAndNoneReachesAnUnbuiltHandler) {
    for (const char* scene : {"Splash", "MainMenu"}) {
        SCOPED_TRACE(scene);
        FreshRun run;
        Engine engine;
        LogCapture log;
        // The menu meets the ad manager kept from the start-up scene.
        Object::keepAcrossLoads(startAdsManager(engine).object());
        ASSERT_TRUE(SceneManager::loadNow(scene));
        engine.runFrame();
        EXPECT_EQ(log.errorCount(), 0);
        const std::vector<std::string> buttons = buttonPaths(engine);
        for (const std::string& path : buttons) {
            SCOPED_TRACE(path);
            // A fresh copy of the scene for each press, so one button's effect does not hide another's.
            ASSERT_TRUE(SceneManager::loadNow(scene));
            engine.runFrame();
            SceneObject* o = find(engine, path);
            ASSERT_TRUE(o);
            // Shown the way the player reaches it: its panel and every panel around it open.
            for (SceneObject* up = o; up; up = up->parent()) up->setActive(true);
            Ref<Button> button = o->getComponent<Button>();
            EXPECT_FALSE(button->clickTargets().empty());
            log.clear();
            for (const ClickTarget& target : button->clickTargets()) target.run();
            engine.runFrames(2);
            EXPECT_FALSE(log.contains("not built yet"));
            EXPECT_EQ(log.errorCount(), 0);
        }
    }
}

TEST(FrontEndScenes, TheSplashTapLoadsTheMainMenu) {
    FreshRun run;
    Engine engine;
    LogCapture log;
    ASSERT_TRUE(SceneManager::loadNow("Splash"));
    Ref<SplashUI> splash = Object::findSingle<SplashUI>();
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->Loading_txt);
    SceneObject* tap = find(engine, "/Canvas/Tap");
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->getComponent<Button>()->press());
    EXPECT_EQ(splash->Loading_txt->text, "Loading...");
    engine.runFrame();
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}
