#pragma once
// One number for a level: (level - 1) + 10 x (mission mode - 1), 0 to 29.

struct LevelIndex {
    static constexpr int of(int missionMode, int level) { return (level - 1) + 10 * (missionMode - 1); }
};
