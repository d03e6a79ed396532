/*
 * Clamps seconds before rounding them to ticks; NaN fails the first comparison and becomes 0.
 */
#include "platform/core/Time.h"

#include <cmath>

std::int64_t Time::toTicks(double seconds) {
    if (!(seconds > -kMaxSeconds)) seconds = std::isnan(seconds) ? 0 : -kMaxSeconds;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    return static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond));
}
