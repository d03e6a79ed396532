#include "platform/desktop/audio/AudioEngineVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Maths.h"

namespace {
constexpr int kBlock = 32;                 // samples between recomputing the step, the partials and the pan
constexpr float kFollowSeconds = 0.025f;   // how quickly frequency and level follow what is asked
constexpr float kPuffSeconds = 0.004f;     // each firing's burst of noise dies away in about this
constexpr float kHighestPartialHz = 8000;  // partials above are left out: they would only alias
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}  // namespace

void AudioEngineVoice::reset(std::uint32_t seed) {
    *this = AudioEngineVoice{};
    noise_ = seed ? seed : 1;
}

float AudioEngineVoice::nextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483647.5f - 1;
}

void AudioEngineVoice::render(float* left, float* right, int frames, int rate, float scale) {
    const float follow = 1 - Maths::exp(-static_cast<float>(kBlock) / (kFollowSeconds * static_cast<float>(rate)));
    const float puffDecay = Maths::exp(-1 / (kPuffSeconds * static_cast<float>(rate)));
    const Target& t = target_;
    float amp[kOrders];
    for (int start = 0; start < frames; start += kBlock) {
        const int n = std::min(kBlock, frames - start);
        hz_ += (std::max(0.0f, t.firingHz) - hz_) * follow;
        gain_ += (std::clamp(t.gain, 0.0f, 1.0f) - gain_) * follow;
        pan_ += (std::clamp(t.pan, -1.0f, 1.0f) - pan_) * follow;
        const float drive = 0.5f * std::clamp(t.throttle, 0.0f, 1.0f) + 0.5f * std::clamp(t.load, 0.0f, 1.0f);
        drive_ += (drive - drive_) * follow;
        if (t.gain <= 0 && gain_ < 1e-4f) {
            gain_ = 0;
            continue;  // silent: nothing to add, and nothing worth keeping in step
        }

        // The step of the half-order phasor, kept on the unit circle.
        const float halfStep = 0.5f * hz_ / static_cast<float>(rate);
        stepRe_ = Maths::cos(kTwoPi * halfStep);
        stepIm_ = Maths::sin(kTwoPi * halfStep);
        const float mag = std::sqrt(re_ * re_ + im_ * im_);
        if (mag > 0) {
            re_ /= mag;
            im_ /= mag;
        }

        // Whole orders fall away by `ratio` each; half orders are weaker, and stronger in a rough engine.
        const float rough = std::clamp(t.roughness, 0.0f, 1.0f);
        const float ratio = std::min(0.9f, 0.3f + 0.4f * std::clamp(t.brightness, 0.0f, 1.0f) + 0.2f * drive_);
        float sum = 0;
        for (int k = 0; k < kOrders; ++k) {
            const int order2 = k + 1;  // twice the order
            float a = order2 % 2 == 0 ? Maths::pow(ratio, static_cast<float>(order2 / 2 - 1))
                                      : (0.15f + 0.25f * rough) * Maths::pow(ratio, static_cast<float>(order2 / 2));
            if (static_cast<float>(order2) * 0.5f * hz_ > kHighestPartialHz) a = 0;
            amp[k] = a;
            sum += a;
        }
        const float norm = sum > 0 ? 1 / sum : 0;
        const float loud = gain_ * (0.45f + 0.55f * drive_) * scale;
        const float toLeft = loud * std::min(1.0f, 1 - pan_), toRight = loud * std::min(1.0f, 1 + pan_);
        const float noiseLevel = rough * 0.6f * (0.3f + 0.7f * drive_);
        const float cycleStep = 2 * halfStep;

        for (int i = start; i < start + n; ++i) {
            const float r = re_ * stepRe_ - im_ * stepIm_;
            im_ = re_ * stepIm_ + im_ * stepRe_;
            re_ = r;
            // Powers of the phasor give every partial from one rotation.
            float pr = re_, pi = im_, s = 0;
            for (int k = 0; k < kOrders; ++k) {
                s += amp[k] * pi;
                const float nr = pr * re_ - pi * im_;
                pi = pr * im_ + pi * re_;
                pr = nr;
            }
            cycle_ += cycleStep;
            if (cycle_ >= 1) {  // a firing: its own strength, and its burst
                cycle_ -= 1;
                jitter_ = 1 + 0.35f * rough * nextNoise();
                puff_ = 1;
            }
            puff_ *= puffDecay;
            noiseLow_ += 0.3f * (nextNoise() - noiseLow_);
            const float x = s * norm * jitter_ + noiseLevel * puff_ * noiseLow_;
            left[i] += x * toLeft;
            right[i] += x * toRight;
        }
    }
}
