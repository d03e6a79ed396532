// The light bar takes turns on game time and goes dark when switched off.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/vehicle/PoliceLights.h"

// Steps a two-light bar one frame at a time, records which light is lit after each frame, and
// checks the frames where they change over and the dark state before and after activation.
TEST(PoliceLights, LightsTakeTurnsEveryIntervalWhileActiveAndGoDarkWhenCleared) {
    Engine engine;
    SceneObject& bar = engine.createObject("Bar");
    SceneObject& red = bar.addChild("Red");
    SceneObject& blue = bar.addChild("Blue");
    auto& lights = bar.addComponent<PoliceLights>();
    lights.lights = {Ref<SceneObject>(red), Ref<SceneObject>(blue)};
    lights.flashInterval = 0.25f;  // 15 frames
    engine.runFrames(3);
    EXPECT_EQ(lights.litIndex, -1);

    lights.lightActive = true;
    std::vector<int> seen;
    for (int i = 0; i < 60; ++i) {
        engine.runFrame();
        seen.push_back(lights.litIndex);
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[14], 0);
    EXPECT_EQ(seen[15], 1);
    EXPECT_EQ(seen[30], 0);
    EXPECT_EQ(seen[45], 1);
    // The last recorded frame, seen[59], still falls in the fourth stretch of 15 (45 to 59), so
    // index 1, blue, is left on.
    EXPECT_FALSE(red.activeSelf());
    EXPECT_TRUE(blue.activeSelf());

    lights.lightActive = false;
    engine.runFrame();
    EXPECT_EQ(lights.litIndex, -1);
    EXPECT_FALSE(red.activeSelf());
    EXPECT_FALSE(blue.activeSelf());
}
