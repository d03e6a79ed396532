#pragma once
// Reading a recorded mix the way an ear would: how strong one frequency is in a stretch of
// samples (a Hann-windowed single-bin Fourier sum), and which frequency of a range is strongest.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "platform/core/Maths.h"

namespace SpectrumProbe {
// `mono` times a Hann window, and the window's sum (what a full-scale sine's bin is measured against).
struct Windowed {
    std::vector<double> samples;
    double sum = 0;
};
inline Windowed windowed(std::span<const float> mono) {
    Windowed out;
    out.samples.resize(mono.size());
    const double n = static_cast<double>(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double w = 0.5 - 0.5 * Maths::cos(2 * std::numbers::pi * static_cast<double>(i) / (n - 1));
        out.samples[i] = w * mono[i];
        out.sum += w;
    }
    return out;
}

// Amplitude (full scale 1) of the sine at `hz` (Goertzel's recursion: one bin, any frequency).
inline double amplitudeAt(const Windowed& x, double hz, int rate) {
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = 2 * Maths::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x.samples) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / x.sum;
}
inline double amplitudeAt(std::span<const float> mono, double hz, int rate) { return amplitudeAt(windowed(mono), hz, rate); }

// The strongest frequency from `low` to `high` Hz: searched in 2 Hz steps, then to a quarter Hz.
inline double strongest(std::span<const float> mono, double low, double high, int rate) {
    const Windowed x = windowed(mono);
    auto search = [&](double from, double to, double step) {
        double best = from, bestAmp = -1;
        for (double hz = from; hz <= to; hz += step)
            if (double a = amplitudeAt(x, hz, rate); a > bestAmp) {
                bestAmp = a;
                best = hz;
            }
        return best;
    };
    const double coarse = search(low, high, 2);
    return search(coarse - 2, coarse + 2, 0.25);
}

// Left, right or both channels of interleaved 16-bit stereo, full scale 1.
enum class Side { Left, Right, Both };
inline std::vector<float> channel(std::span<const std::int16_t> stereo, Side side = Side::Both) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float l = stereo[2 * i] / 32768.0f, r = stereo[2 * i + 1] / 32768.0f;
        out[i] = side == Side::Left ? l : side == Side::Right ? r : 0.5f * (l + r);
    }
    return out;
}

inline double rms(std::span<const float> mono) {
    double sum = 0;
    for (float x : mono) sum += static_cast<double>(x) * x;
    return mono.empty() ? 0 : std::sqrt(sum / static_cast<double>(mono.size()));
}
}  // namespace SpectrumProbe
