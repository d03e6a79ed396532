// One number per level, mission mode by mission mode.
#include <gtest/gtest.h>

#include "state/LevelIndex.h"

TEST(LevelIndex, CountsTenLevelsPerMissionModeFromZero) {
    EXPECT_EQ(LevelIndex::of(1, 1), 0);
    EXPECT_EQ(LevelIndex::of(1, 10), 9);
    EXPECT_EQ(LevelIndex::of(2, 1), 10);
    EXPECT_EQ(LevelIndex::of(2, 4), 13);
    EXPECT_EQ(LevelIndex::of(3, 10), 29);
}
