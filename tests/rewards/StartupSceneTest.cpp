// The game's start-up scene: the consent question, then build index 1 three seconds after an answer.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "rewards/AdsManager.h"

// Loads scene 0 and answers Yes through the scene's own button, checking that the canvas hides,
// the answer is stored as text and the next scene follows. The error count is read right after
// loading, so it covers only the scene's set-up.
TEST(StartupScene, LoadsAndTheConsentButtonsLeadToTheSplash) {
    FreshRun run;
    Engine engine;
    LogCapture log;
    ASSERT_TRUE(SceneManager::loadNow(0));
    EXPECT_EQ(log.errorCount(), 0);
    SceneObject* canvas = engine.findRoot("ConsentCanvas");
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->activeSelf());
    Ref<Button> yes = canvas->findChild("Yes")->getComponent<Button>();
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->press());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(Prefs::current().getString("ConsentValue"), "true");
    engine.runFrames(180);
    EXPECT_EQ(SceneManager::activeSceneName(), "Splash");
    // The ads manager must still be there after the scene change.
    EXPECT_TRUE(AdsManager::Instance);
}
