// The headless demo on the game's own scenes: within its five seconds it gets past the consent
// question and into a scene where the car moves.
#include <gtest/gtest.h>

#include <sstream>

#include "FreshRun.h"

#include "app/host/FrameRunner.h"
#include "app/host/HeadlessDemo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

TEST(HeadlessDemo, AnswersTheConsentAndDrivesTheCarWithinFiveSeconds) {
    FreshRun fresh;
    Log::setEcho(false, false);
    Engine engine;
    ASSERT_TRUE(SceneManager::loadNow(0));
    std::ostringstream out;
    HeadlessDemo demo;
    HeadlessDemo::Summary summary = demo.run(
        out, [&engine] { FrameRunner::runFrame(engine); }, [] { return false; });
    Log::setEcho(true, false);

    EXPECT_TRUE(summary.consentAnswered) << out.str();
    EXPECT_EQ(summary.scene, "GamePlay") << out.str();
    EXPECT_EQ(summary.frames, HeadlessDemo::kFrames);
    EXPECT_GT(summary.carMoved, 2.0f) << out.str();
    EXPECT_NE(out.str().find("answered the advertising consent question: No\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the autopilot drove the car "), std::string::npos) << out.str();
}
