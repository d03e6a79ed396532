#pragma once
// Written by tools/golden-hashes: regenerate (and say why in the commit) when the simulation changes
// on purpose. The state hash each golden career run ends on, played as
//   curbside --headless --seed 1 --prefs :memory: --autoplay LEVEL

struct GoldenRun {
    const char* level;
    const char* hash;
};

inline constexpr const char* kGoldenRunArgs = "--headless --seed 1 --prefs :memory: --autoplay ";

inline constexpr GoldenRun kGoldenRuns[] = {
    {"career:1:1", "943b5679bbf1a160"},
    {"career:2:10", "2d39f901c64e93a9"},
    {"career:3:10", "92defe6940127842"},
};
