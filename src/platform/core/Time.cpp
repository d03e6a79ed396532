/*
 * Converts seconds to whole ticks, halves rounding away from zero.
 */
#include "platform/core/Time.h"

#include <cmath>

std::int64_t Time::toTicks(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
}
