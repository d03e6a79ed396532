/*
 * Draws integers and floats from one process-wide engine, using its own arithmetic instead of the
 * standard distributions. Every draw advances that shared engine, so adding or reordering one
 * changes the values that follow.
 */
#include "platform/core/Random.h"

namespace {
struct State {
    std::mt19937_64 gen{5489u};
    std::uint64_t seed = 5489u;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Random::seed(std::uint64_t s) {
    state().seed = s;
    state().gen.seed(s);
}

std::uint64_t Random::currentSeed() { return state().seed; }

std::mt19937_64& Random::engine() { return state().gen; }

int Random::range(int low, int high) {
    if (high <= low) return low;
    // Lemire's multiply-shift with rejection: unbiased and the same on every standard library.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // This is 2^32 mod span. For span 6 it is 4, so products whose low word is 0 to 3 are redrawn.
    std::uint64_t threshold = (0x100000000ull - span) % span;
    for (;;) {
        std::uint64_t r = state().gen() >> 32;
        std::uint64_t m = r * span;
        if ((m & 0xffffffffull) >= threshold) return static_cast<int>(low + static_cast<std::int64_t>(m >> 32));
    }
}

// 24 bits over 2^24 stay below 1; the float range() divides by 2^24 - 1 instead, so high can be
// reached.
float Random::value() { return static_cast<float>(state().gen() >> 40) * (1.0f / 16777216.0f); }

float Random::range(float low, float high) {
    float t = static_cast<float>(state().gen() >> 40) * (1.0f / 16777215.0f);
    return low + (high - low) * t;
}
