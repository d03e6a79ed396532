// The passengers' lines sound like speech: their loudness rises and falls at the pace of syllables
// and the colour of the sound keeps changing, which notes played one after another never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
constexpr int kRate = AudioSynth::kSampleRate;

struct SpeechMeasure {
    double syllablesPerSecond = 0;
    // How far the sound's brightness (its mean-square frequency, from the energy of its
    // differences) spreads over the sounding stretch: the 90th percentile over the 10th.
    double brightnessSpread = 0;
};

SpeechMeasure measure(std::span<const std::int16_t> samples) {
    constexpr std::size_t kFrame = kRate / 100;  // 10 ms
    std::vector<double> level, bright;
    for (std::size_t at = 0; at + kFrame <= samples.size(); at += kFrame) {
        double e = 0, d = 0;
        for (std::size_t i = at; i < at + kFrame; ++i) {
            const double x = samples[i];
            e += x * x;
            if (i > 0) d += (x - samples[i - 1]) * (x - samples[i - 1]);
        }
        level.push_back(std::sqrt(e / kFrame));
        bright.push_back(e > 0 ? d / e : 0);
    }
    // Loudness over 50 ms, the way syllables are told apart.
    std::vector<double> smooth(level.size());
    for (std::size_t i = 0; i < level.size(); ++i) {
        double sum = 0;
        int n = 0;
        for (std::size_t j = i >= 2 ? i - 2 : 0; j <= std::min(i + 2, level.size() - 1); ++j, ++n) sum += level[j];
        smooth[i] = sum / n;
    }
    const double loudest = *std::max_element(smooth.begin(), smooth.end());
    std::size_t first = 0, last = smooth.size() - 1;
    while (first < last && smooth[first] < loudest * 0.1) ++first;
    while (last > first && smooth[last] < loudest * 0.1) --last;
    // A syllable: a rise to at least twice the dip before it, after a fall to half the peak.
    int syllables = 0;
    bool rising = true;
    double dip = 0, peak = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double v = smooth[i];
        if (rising) {
            if (v >= std::max(2 * dip, loudest * 0.2)) {
                ++syllables;
                rising = false;
                peak = v;
            } else {
                dip = std::min(dip, v);
            }
        } else if (v > peak) {
            peak = v;
        } else if (v < peak / 2) {
            rising = true;
            dip = v;
        }
    }
    SpeechMeasure out;
    out.syllablesPerSecond = syllables / (static_cast<double>(last - first + 1) * 0.01);
    std::vector<double> sounding;
    for (std::size_t i = first; i <= last; ++i)
        if (level[i] > loudest * 0.1) sounding.push_back(bright[i]);
    std::sort(sounding.begin(), sounding.end());
    const double low = sounding[sounding.size() / 10];
    const double high = sounding[sounding.size() * 9 / 10];
    out.brightnessSpread = low > 0 ? high / low : 0;
    return out;
}

std::vector<AudioClipSpec> gameClips() {
    Result<std::vector<AudioClipSpec>> book = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    EXPECT_TRUE(book.ok()) << book.why();
    return book ? *book : std::vector<AudioClipSpec>{};
}
}  // namespace

TEST(SpokenLine, EveryVoiceClipRisesAndFallsAtSyllableRateWithChangingColour) {
    int voices = 0;
    for (const AudioClipSpec& clip : gameClips()) {
        if (!clip.voice) continue;
        ++voices;
        ASSERT_EQ(clip.kind, AudioClipSpec::Kind::Wav) << clip.name;
        EXPECT_FALSE(clip.words.empty()) << clip.name;
        const SpeechMeasure m = measure(AudioSynth::render(clip));
        EXPECT_GE(m.syllablesPerSecond, 2) << clip.name;
        EXPECT_LE(m.syllablesPerSecond, 8) << clip.name;
        EXPECT_GE(m.brightnessSpread, 3) << clip.name;
    }
    EXPECT_GE(voices, 5);
}

TEST(SpokenLine, NotesPlayedOneAfterAnotherAreNotSpeech) {
    struct Case {
        std::vector<int> notes;
        float step;
    } cases[] = {{{64, 67}, 0.12f}, {{67, 64}, 0.12f}, {{60, 64, 67}, 0.1f}, {{67, 67, 67}, 0.08f}, {{60, 67, 72}, 0.14f}};
    for (const Case& c : cases) {
        AudioClipSpec jingle;
        jingle.name = "tune";
        jingle.kind = AudioClipSpec::Kind::Jingle;
        jingle.wave = AudioClipSpec::Wave::Sawtooth;
        jingle.notes = c.notes;
        jingle.noteSeconds = c.step;
        jingle.volume = 0.35f;
        const SpeechMeasure m = measure(AudioSynth::render(jingle));
        EXPECT_FALSE(m.syllablesPerSecond >= 2 && m.syllablesPerSecond <= 8 && m.brightnessSpread >= 3)
            << c.notes.size() << " notes of " << c.step << " s";
    }
}
