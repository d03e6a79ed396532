#pragma once
// One number for a level: (level - 1) + 10 x (mission mode - 1), 0 to 29.

struct LevelIndex {
    static constexpr int of(int missionMode, int level) { return (level - 1) + 10 * (missionMode - 1); }
    // As of(), but -1 for a mission mode other than 1, 2 or 3: what the traffic and the route arrow
    // look their per-level settings up by.
    static constexpr int ofOrNone(int missionMode, int level) {
        return missionMode >= 1 && missionMode <= 3 ? of(missionMode, level) : -1;
    }
};
