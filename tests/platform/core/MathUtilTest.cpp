// The math helpers and the general number format.
#include <gtest/gtest.h>

#include "platform/core/MathUtil.h"
#include "platform/core/Quat.h"

// Checks the angle spring, the clamping and blending helpers, and the float-to-text format against
// results worked out by hand. The spring is stepped at 60 frames a second until it settles, then
// one coarser step is compared with its closed formula. The velocity is passed by reference and
// carries the motion from one step to the next, so each separate run starts with its own zeroed
// variable.
TEST(MathUtil, SmoothDampAngleTakesTheShortWayAndSettles) {
    float v = 0;
    float a = 350;
    float first = smoothDampAngle(a, 10, v, 0.3f, 1.0f / 60);
    EXPECT_GT(first, 350);  // moving up through 360, not down through 180
    for (int i = 0; i < 600; ++i) a = smoothDampAngle(a, 10, v, 0.3f, 1.0f / 60);
    EXPECT_NEAR(deltaAngle(a, 10), 0, 1e-2f);
    // One step of the spring, by its formula: omega = 2/T, x = omega dt.
    float vel = 0;
    // With T = 0.5 and dt = 0.1, omega is 4 and x is 0.4, so k is about 0.670. Change is -90 and
    // temp is -36, which gives 90 - 126 * 0.670, or about 5.54, and a velocity of about 96.5.
    float r = smoothDampAngle(0, 90, vel, 0.5f, 0.1f);
    float omega = 4, x = 0.4f, k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = -90, temp = (0 + omega * change) * 0.1f;
    EXPECT_NEAR(r, 90 + (change + temp) * k, 1e-4f);
    EXPECT_NEAR(vel, (0 - omega * temp) * k, 1e-3f);
}

TEST(MathUtil, ClampLerpAndNlerp) {
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(lerpClamped(0, 10, 0.25f), 2.5f);
    EXPECT_EQ(lerpClamped(0, 10, 2.0f), 10.0f);
    // Halfway between two rotations a normalized lerp gives the exact middle by symmetry, so 45 is
    // expected here; at other fractions it would drift from an even turn.
    Quat half = Quat::nlerp(Quat::identity(), Quat::euler({0, 90, 0}), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3f);
}

TEST(MathUtil, GeneralFormatHasSevenDigitsAndNoTrailingZeros) {
    struct Case {
        float v;
        const char* text;
    };
    for (Case c : {Case{60, "60"},
                   {59.5f, "59.5"},
                   {37.5f, "37.5"},
                   {1.0f / 3, "0.3333333"},
                   {0, "0"},
                   {-2.25f, "-2.25"},
                   {100, "100"},
                   {1234567.0f, "1234567"},
                   {0.1f, "0.1"}})
        EXPECT_EQ(formatGeneral(c.v), c.text) << c.v;
}
