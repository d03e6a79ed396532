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
    {"career:1:1", "342248f3ea626d33"},
    {"career:2:10", "b4eb59179484f1c5"},
    {"career:3:10", "0c32193b7e54f45e"},
};
