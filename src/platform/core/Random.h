#pragma once
// The one seeded random generator of a run: the same seed and inputs repeat a run exactly.
#include <cstdint>
#include <random>

class Random {
public:
    static void seed(std::uint64_t s);
    static std::uint64_t currentSeed();
    // A uniform integer in [low, high); low when the range is empty.
    static int range(int low, int high);
    // A uniform float in [low, high].
    static float range(float low, float high);
    // A uniform float in [0, 1).
    static float value();
    static std::mt19937_64& engine();
};
