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
    {"career:1:1", "1818034d838ced3e"},
    {"career:2:10", "93b36e77f9ecb84e"},
    {"career:3:10", "13426841c91cb3dc"},
};
