// Tweens: reaching the end, reset and replay, delay, loop styles, unscaled time, rotation turns.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/RotationTween.h"

namespace {
class TweenTest : public ::testing::Test {
protected:
    // Runs x from 0 to 10, so x is ten times the factor: 5 is halfway. Each call makes another
    // object, so one test may hold several tweens.
    PositionTween& slide(float duration = 1) {
        auto& t = engine.createObject("Slider").addComponent<PositionTween>();
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.duration = duration;
        return t;
    }
    Engine engine;
};
}  // namespace

TEST_F(TweenTest, OnceReachesTheEndExactlyAndSwitchesOff) {
    PositionTween& t = slide();
    engine.runFrames(30);
    EXPECT_NEAR(t.object().localPosition().x, 5, 1e-3f);
    EXPECT_TRUE(t.enabled());
    engine.runFrames(30);  // sixty frames of 1/60 s: one second
    // Compared exactly, so the last step must land on the end value and not on a sum of sixty
    // rounded steps.
    EXPECT_EQ(t.object().localPosition().x, 10);
    EXPECT_FALSE(t.enabled());
    engine.runFrames(10);
    EXPECT_EQ(t.object().localPosition().x, 10);
}

TEST_F(TweenTest, ResetToBeginningWritesTheStartAndPlayForwardReplays) {
    PositionTween& t = slide();
    engine.runFrames(60);
    ASSERT_FALSE(t.enabled());
    t.resetToBeginning();
    // Reset writes the start position at once, with no frame run, but leaves the tween switched
    // off until playForward.
    EXPECT_EQ(t.object().localPosition().x, 0);
    EXPECT_EQ(t.factor(), 0);
    engine.runFrames(5);
    EXPECT_EQ(t.object().localPosition().x, 0);  // still switched off
    t.playForward();
    engine.runFrames(60);
    EXPECT_EQ(t.object().localPosition().x, 10);
    EXPECT_FALSE(t.enabled());
}

TEST_F(TweenTest, DelayHoldsTheStartEachTimeAfterReset) {
    PositionTween& t = slide();
    // Half a second is thirty frames, so the one-second slide is halfway at frame 60 and done at
    // frame 90.
    t.delay = 0.5f;
    engine.runFrames(30);
    EXPECT_EQ(t.factor(), 0);
    engine.runFrames(30);
    EXPECT_NEAR(t.factor(), 0.5f, 1e-3f);
    engine.runFrames(30);
    EXPECT_EQ(t.factor(), 1);
    t.resetToBeginning();
    t.playForward();
    engine.runFrames(30);
    // Still at the start after thirty frames, so the reset made the delay count again.
    EXPECT_EQ(t.factor(), 0);
}

// At one second a leg, 90 frames are one and a half legs. Loop has wrapped and is halfway forward,
// while PingPong is halfway on its way back. After 150 frames PingPong is on its third leg,
// forward again, and after 240 it has made two round trips.
TEST_F(TweenTest, LoopStylesWrapOrTurnRound) {
    struct Case {
        TweenStyle style;
        int frames;
        float factor;
        bool forward;
    } cases[] = {
        {TweenStyle::Loop, 90, 0.5f, true},      {TweenStyle::Loop, 120, 0, true},
        {TweenStyle::PingPong, 90, 0.5f, false}, {TweenStyle::PingPong, 150, 0.5f, true},
        {TweenStyle::PingPong, 240, 0, true},
    };
    for (const Case& c : cases) {
        PositionTween& t = slide();
        t.style = c.style;
        engine.runFrames(c.frames);
        EXPECT_NEAR(t.factor(), c.factor, 1e-3f) << static_cast<int>(c.style) << " after " << c.frames;
        // At factor zero the tween is just wrapping or turning, so its direction is checked only
        // away from that point.
        if (c.factor > 0) {
            EXPECT_EQ(t.forward(), c.forward) << static_cast<int>(c.style) << " after " << c.frames;
        }
        EXPECT_TRUE(t.enabled());
        engine.destroyNow(t.object());
    }
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhileTheGameIsPaused) {
    PositionTween& paused = slide();
    PositionTween& menu = slide();
    menu.ignoreTimeScale = true;
    Time::setTimeScale(0);
    engine.runFrames(30);
    EXPECT_EQ(paused.factor(), 0);
    // A stopped clock holds the tween at its start without ending it, so it can go on once time
    // runs again.
    EXPECT_TRUE(paused.enabled());
    EXPECT_NEAR(menu.factor(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, RotationTweenMakesAWholeTurn) {
    auto& t = engine.createObject("Wheel").addComponent<RotationTween>();
    t.from = {0, 0, 0};
    // As orientations 0 and 360 degrees are the same, so the tween has to blend the angles;
    // blending between the two orientations would not move at all.
    t.to = {0, 360, 0};
    t.style = TweenStyle::Loop;
    engine.runFrames(15);  // a quarter of the way
    Vec3 f = t.object().forward();
    // A quarter turn about y, 90 degrees, swings forward from +z to +x; fifteen frames later, at
    // 180 degrees, it points along -z.
    EXPECT_NEAR(f.x, 1, 1e-3f);
    EXPECT_NEAR(f.z, 0, 1e-3f);
    engine.runFrames(15);
    EXPECT_NEAR(t.object().forward().z, -1, 1e-3f);
}
