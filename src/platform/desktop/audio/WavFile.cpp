/*
 * Walks the chunks of a WAV file held in memory, then turns the sound it found into the mixer's
 * samples. The walk only checks sizes and notes the format and the span of sample bytes; no sample
 * is converted until it has ended, so the data chunk may come before the format chunk. After that
 * each frame is mixed to one float, and those floats are stepped through at the wanted rate. Every
 * refusal returns at once with its reason.
 */
#include "platform/desktop/audio/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
// Both ends are accepted. The lower one also keeps the rate above zero for the division by it in
// decode().
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 96000;

// Lowest byte first: 0x44 0xAC gives 68 + 172 * 256 = 44100. At most 4 bytes fit the result, and
// the caller must have checked that they are there.
std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char t, std::uint8_t c) { return static_cast<std::uint8_t>(t) == c; });
}

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};
}  // namespace

Result<std::vector<std::int16_t>> WavFile::decode(std::span<const std::uint8_t> b, int sampleRate) {
    if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "WAVE")) return Failure("not a RIFF WAVE file");
    // The size field does not count the 8 bytes up to its own end. Bytes after riffEnd are
    // ignored.
    const std::size_t riffEnd = 8 + static_cast<std::size_t>(le(b, 4, 4));
    if (riffEnd > b.size()) return Failure(fmt::format("cut short: says {} bytes, has {}", riffEnd, b.size()));
    Format f;
    bool haveFormat = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= riffEnd;) {
        const std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // The loop's condition keeps body at or below riffEnd, so this subtraction cannot wrap.
        if (size > riffEnd - body)
            return Failure(fmt::format("chunk at byte {} runs past the end of the file", at));
        if (tagIs(b, at, "fmt ")) {
            if (size < 16) return Failure("format chunk too short");
            if (le(b, body, 2) != 1) return Failure("not PCM (compressed sound is not played)");
            f.channels = static_cast<int>(le(b, body + 2, 2));
            // Capped so that a huge rate stays positive as an int and then fails the range check.
            f.rate = static_cast<int>(std::min<std::uint32_t>(le(b, body + 4, 4), 1u << 30));
            f.bits = static_cast<int>(le(b, body + 14, 2));
            const std::uint32_t align = le(b, body + 12, 2);
            if (f.channels < 1 || f.channels > 2) return Failure(fmt::format("{} channels (1 or 2 play)", f.channels));
            if (f.bits != 8 && f.bits != 16) return Failure(fmt::format("{}-bit samples (8 or 16 play)", f.bits));
            if (f.rate < kMinRate || f.rate > kMaxRate)
                return Failure(fmt::format("{} Hz (from {} to {} Hz play)", f.rate, kMinRate, kMaxRate));
            if (align != static_cast<std::uint32_t>(f.channels * f.bits / 8))
                return Failure("frame size does not fit its channels and sample size");
            haveFormat = true;
        } else if (tagIs(b, at, "data")) {
            data = b.subspan(body, size);
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Failure("no format chunk");
    if (!haveData) return Failure("no data chunk");
    const std::size_t frameBytes = static_cast<std::size_t>(f.channels * f.bits / 8);
    // Bytes left over after the last whole frame are dropped.
    const std::size_t frames = data.size() / frameBytes;
    if (frames == 0) return Failure("no samples");
    if (static_cast<double>(frames) / f.rate > kMaxSeconds)
        return Failure(fmt::format("lasts more than {} seconds", kMaxSeconds));

    // Mono at the file's rate, full scale 1.
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < f.channels; ++c) {
            const std::size_t at = i * frameBytes + static_cast<std::size_t>(c * f.bits / 8);
            // 8-bit samples are unsigned around 128, 16-bit ones signed around 0: 192 and 16384
            // both give 0.5.
            sum += f.bits == 8 ? (static_cast<float>(data[at]) - 128) / 128
                               : static_cast<float>(static_cast<std::int16_t>(le(data, at, 2))) / 32768;
        }
        mono[i] = sum / static_cast<float>(f.channels);
    }
    // Straight-line steps between the file's samples to the mixer's rate: the spoken lines hold
    // little above the file's half rate, so nothing better is needed.
    const double step = static_cast<double>(f.rate) / sampleRate;
    // The last step lands no later than the last frame: 3 frames at 22050 Hz, wanted at 44100,
    // give a step of 0.5 and floor(2 / 0.5) + 1 = 5 samples.
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * step;
        const auto j = std::min(static_cast<std::size_t>(x), frames - 1);
        const std::size_t k = std::min(j + 1, frames - 1);
        const double t = x - static_cast<double>(j);
        const double v = mono[j] + (mono[k] - mono[j]) * t;
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(v * 32767), -32767L, 32767L));
    }
    return out;
}
