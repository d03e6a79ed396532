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
    {"career:1:1", "b5390db9628661dc"},
    {"career:2:10", "77959cdb7ef03f61"},
    {"career:3:10", "a36006b8ac85c7dc"},
};
