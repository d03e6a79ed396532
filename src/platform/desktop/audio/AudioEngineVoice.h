#pragma once
// One car's engine, made sample by sample: the partials of its firing frequency (the half orders
// give the uneven throb of a real engine, the whole orders its note), a little jitter from one
// firing to the next and a puff of filtered noise on each, louder and brighter under throttle and
// load. What it is asked for (frequency, level, pan) is followed smoothly, so a gear change
// sweeps down in a few milliseconds instead of clicking. Pure: no device, no allocation.
#include <cstdint>

class AudioEngineVoice {
public:
    struct Target {
        float firingHz = 0;     // firings a second: revolutions a second x cylinders / 2
        float throttle = 0;     // 0..1
        float load = 0;         // 0..1: the share of the engine's torque it delivers
        float gain = 0;         // 0..1, of full scale
        float pan = 0;          // -1 left .. 1 right
        float brightness = 0.5f;  // 0..1: how strong the upper partials are
        float roughness = 0.3f;   // 0..1: firing-to-firing jitter and combustion noise
    };
    static constexpr int kOrders = 12;  // half orders 0.5 .. 6 of the firing frequency

    // Starts afresh, silent, its noise seeded by `seed`.
    void reset(std::uint32_t seed);
    void set(const Target& target) { target_ = target; }
    const Target& target() const { return target_; }
    // The level it sounds at now (its smoothed gain); a voice at 0 can be given to another car.
    float level() const { return gain_; }
    // Adds `frames` stereo frames at `rate` into `left` and `right`, times `scale` (the mix's gain
    // for engines: the effects volume and any ducking).
    void render(float* left, float* right, int frames, int rate, float scale);

private:
    float nextNoise();

    Target target_{};
    // Followed values.
    float hz_ = 0, gain_ = 0, pan_ = 0, drive_ = 0;
    // The half-order phasor (cos, sin) and its step; the whole cycle's phase for firing events.
    float re_ = 1, im_ = 0, stepRe_ = 1, stepIm_ = 0;
    float cycle_ = 0;
    float jitter_ = 1, puff_ = 0, noiseLow_ = 0;
    std::uint32_t noise_ = 1;
};
