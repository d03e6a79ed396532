// The clips made from their descriptions: their length, pitch, loudness and repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
using Spec = AudioClipSpec;
// The literal sample counts further down, such as 2205 for 0.05 s, hold only while this rate is
// 44100.
constexpr int kRate = AudioSynth::kSampleRate;

Spec tone(Spec::Wave wave, float frequency, float seconds, float volume = 0.5f) {
    Spec s;
    s.name = "t";
    s.kind = Spec::Kind::Tone;
    s.wave = wave;
    s.frequency = frequency;
    s.seconds = seconds;
    s.volume = volume;
    return s;
}

// The name is a parameter because it changes the noise that is made. A lowpassHz of 0 stands for
// the unfiltered case.
Spec noise(const char* name, Spec::Colour colour, float lowpassHz, float seconds = 0.5f) {
    Spec s;
    s.name = name;
    s.kind = Spec::Kind::Noise;
    s.colour = colour;
    s.lowpassHz = lowpassHz;
    s.seconds = seconds;
    s.volume = 0.8f;
    return s;
}

// The pitch of a stretch of samples, from the upward zero crossings it holds.
double pitchOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    // Between the first and last upward crossing lie crossings - 1 whole periods, so partial waves
    // at either end don't count. With 11 crossings, the first at 100 and the last at 541, the
    // pitch is 10 * 44100 / 441 = 1000 Hz.
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    // One crossing gives no period and would divide by zero, so silence and very short stretches
    // read as 0 Hz.
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * kRate / static_cast<double>(last - first);
}

int peakOf(const std::vector<std::int16_t>& s) {
    int peak = 0;
    // Widened to int, since the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak;
}

// Root mean square as a fraction of full scale, so that it compares directly with a clip's volume.
// An empty clip gives 0.
double rmsOf(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32767.0;
}
}  // namespace

TEST(AudioSynth, LengthsFollowTheDescription) {
    Spec jingle;
    jingle.kind = Spec::Kind::Jingle;
    jingle.notes = {60, 64, 67};
    jingle.noteSeconds = 0.25f;
    struct Case {
        Spec spec;
        std::size_t samples;
    } cases[] = {
        {tone(Spec::Wave::Square, 1200, 0.05f), 2205},
        {jingle, 3 * 11025},
        {noise("n", Spec::Colour::Brown, 1500, 0.6f), 26460},
    };
    // sampleCount must agree with what render really returns, so both are held to the same number.
    for (const Case& c : cases) {
        EXPECT_EQ(AudioSynth::sampleCount(c.spec), c.samples);
        EXPECT_EQ(AudioSynth::render(c.spec).size(), c.samples);
    }
}

TEST(AudioSynth, EveryWaveSoundsAtItsFrequency) {
    for (Spec::Wave wave : {Spec::Wave::Sine, Spec::Wave::Square, Spec::Wave::Triangle, Spec::Wave::Sawtooth})
        for (float f : {110.0f, 420.0f, 1200.0f, 3000.0f}) {
            auto s = AudioSynth::render(tone(wave, f, 0.5f));
            // Half a second of 110 Hz holds about 55 periods, so one crossing too many or too few
            // is off by nearly 2% and fails the 0.5% margin.
            EXPECT_NEAR(pitchOf(s, 0, s.size()), f, f * 0.005) << "wave " << static_cast<int>(wave);
        }
}

TEST(AudioSynth, AJinglePlaysItsNotesInTurnWithSilenceBetween) {
    Spec j;
    j.name = "j";
    j.kind = Spec::Kind::Jingle;
    j.wave = Spec::Wave::Square;
    j.notes = {57, 69, 69, 81};  // A3, A4 twice, A5
    j.noteSeconds = 0.1f;
    j.volume = 0.5f;
    auto s = AudioSynth::render(j);
    // 0.1 s at 44100 samples a second, so note n fills the samples from n * step up to (n + 1) *
    // step.
    std::size_t step = 4410;
    double expected[] = {220, 440, 440, 880};
    for (std::size_t n = 0; n < 4; ++n) {
        // Neighbouring semitones lie about 6% apart, so a 1% margin still tells a wrong note from
        // the right one.
        EXPECT_NEAR(pitchOf(s, n * step, (n + 1) * step), expected[n], expected[n] * 0.01) << "note " << n;
        // Each note dies away before the next: a repeated note is heard twice, not held.
        EXPECT_LE(std::abs(s[(n + 1) * step - 1]), 200) << "note " << n;
    }
    EXPECT_NEAR(AudioSynth::noteFrequency(69), 440.0, 1e-9);
    // Nine semitones below 69: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(AudioSynth::noteFrequency(60), 261.6256, 1e-3);
}

TEST(AudioSynth, LoudnessStaysWithinTheClipsVolume) {
    Spec brown = noise("crash", Spec::Colour::Brown, 1500);
    Spec pink = noise("pink", Spec::Colour::Pink, 0);
    Spec white = noise("glass", Spec::Colour::White, 9000);
    for (const Spec& spec : {tone(Spec::Wave::Square, 400, 0.3f, 0.5f), tone(Spec::Wave::Sine, 800, 0.3f, 0.25f),
                             tone(Spec::Wave::Sawtooth, 300, 0.3f, 1.0f), brown, pink, white}) {
        auto s = AudioSynth::render(spec);
        // Rounded to the nearest sample value: a volume of 0.5 gives 16383.5, which becomes 16384,
        // and the peak must then reach at least 13107.
        int limit = static_cast<int>(std::lround(spec.volume * 32767));
        EXPECT_LE(peakOf(s), limit) << spec.name;
        EXPECT_GE(peakOf(s), limit * 0.8) << spec.name;  // it is really heard
        EXPECT_GT(rmsOf(s), spec.volume * 0.1) << spec.name;
        // Starts and ends at silence: no click when it starts, stops or loops.
        EXPECT_LE(std::abs(s.front()), 200) << spec.name;
        EXPECT_LE(std::abs(s.back()), 200) << spec.name;
    }
}

TEST(AudioSynth, NoiseIsTheSameEveryRunAndDiffersByName) {
    Spec a = noise("fx_crash_metal", Spec::Colour::White, 6000);
    // Two renders in one run must match sample for sample, so no random state may carry over from
    // one call to the next.
    EXPECT_EQ(AudioSynth::render(a), AudioSynth::render(a));
    Spec b = a;
    // Only the name differs from the first spec, so any difference in the sound comes from it.
    b.name = "fx_crash_glass";
    EXPECT_NE(AudioSynth::render(a), AudioSynth::render(b));
}

TEST(AudioSynth, TheLowPassDullsTheNoise) {
    // Fewer zero crossings means less high-frequency energy.
    auto crossings = [](const std::vector<std::int16_t>& s) {
        int n = 0;
        // Counts sign changes in both directions, which depends on how fast the noise moves and
        // not on how loud it is.
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // All three share one name and differ only in the cutoff, so the counts compare the filter
    // alone.
    int open = crossings(AudioSynth::render(noise("n", Spec::Colour::White, 0)));
    int bright = crossings(AudioSynth::render(noise("n", Spec::Colour::White, 9000)));
    int dull = crossings(AudioSynth::render(noise("n", Spec::Colour::White, 600)));
    EXPECT_GT(open, bright);
    EXPECT_GT(bright, 3 * dull);
}

TEST(AudioSynth, WavHoldsTheSamplesAsMono16BitPcm) {
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767};
    auto wav = AudioSynth::toWav(samples, 22050);
    // Stops here on a wrong size, because the checks below read at fixed offsets. Four samples of
    // two bytes follow a 44-byte header.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // Puts a little-endian number together from its bytes, lowest first, whatever the byte order
    // of the machine.
    auto le = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(wav[at + i]) << (8 * i);
        return v;
    };
    // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44.
    EXPECT_EQ(le(4, 4), 36u + 8u);
    EXPECT_EQ(le(20, 2), 1u);  // PCM
    EXPECT_EQ(le(22, 2), 1u);  // mono
    EXPECT_EQ(le(24, 4), 22050u);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(le(40, 4), 8u);
    EXPECT_EQ(static_cast<std::int16_t>(le(46, 2)), 1000);
    // Sample 2 starts at 44 + 2 * 2. Its bytes read as 64536 unsigned, and the cast to 16 bits
    // brings back -1000.
    EXPECT_EQ(static_cast<std::int16_t>(le(48, 2)), -1000);
}

TEST(AudioSynth, EveryClipOfTheGameIsMadeAndHeard) {
    Result<std::vector<AudioClipSpec>> book = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    ASSERT_TRUE(book.ok()) << book.why();
    const std::vector<AudioClipSpec>& clips = *book;
    // A lower bound, so clips can be added to the book without changing this test.
    ASSERT_GE(clips.size(), 19u);
    for (const AudioClipSpec& spec : clips) {
        auto s = AudioSynth::render(spec);
        EXPECT_GT(s.size(), 1000u) << spec.name;
        // Only the upper limit is checked here. How full a clip sounds is left to the RMS check,
        // which asks for a tenth of its volume.
        EXPECT_LE(peakOf(s), std::lround(spec.volume * 32767)) << spec.name;
        EXPECT_GT(rmsOf(s), spec.volume * 0.1) << spec.name;
    }
}
