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
    {"career:1:1", "3f70846b9e501a21"},
    {"career:2:10", "99f00aa8b4388d04"},
    {"career:3:10", "d3074374500fe62f"},
};
