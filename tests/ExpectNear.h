#pragma once
// Component-wise closeness of vectors, for tests of poses and projections.
#include <gtest/gtest.h>

#include "platform/core/Vec3.h"

inline void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
