#pragma once
// Gives up on an autoplay phase that lasts too long: more than `capSeconds` of game time, or more
// frames than that time should take (a stalled clock must not hold the run for ever). Both the
// career and the free-roam autopilots watch their phases with it.
#include <cstdint>

#include "platform/core/Time.h"

template <typename Phase>
class PhaseWatchdog {
public:
    PhaseWatchdog(Phase first, double capSeconds)
        : phase_(first),
          start_(Time::gameTime()),
          cap_(capSeconds),
          frameCap_(static_cast<std::int64_t>(capSeconds) * kFramesPerCapSecond) {}

    // Called once a frame with the phase the run is in; true when that phase has run too long.
    bool overran(Phase now) {
        if (now != phase_) {
            phase_ = now;
            start_ = Time::gameTime();
            frames_ = 0;
            return false;
        }
        return Time::gameTime() - start_ > cap_ || ++frames_ > frameCap_;
    }

private:
    static constexpr std::int64_t kFramesPerCapSecond = 60 * 4;
    Phase phase_;
    double start_;
    double cap_;
    std::int64_t frameCap_;
    std::int64_t frames_ = 0;
};
