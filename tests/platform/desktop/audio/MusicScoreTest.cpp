// The themes as the game makes them from their scores: minutes long before they repeat, with a
// bass, a lead and drums each heard, and going round without a step at the seam.
#include <gtest/gtest.h>

#include "SpectrumProbe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
constexpr int kRate = AudioSynth::kSampleRate;
}

TEST(MusicScore, EachThemeRunsMinutesWithEveryPartHeardAndLoopsWithoutAStep) {
    Result<std::vector<AudioClipSpec>> book = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    ASSERT_TRUE(book) << book.why();
    int themes = 0;
    for (const AudioClipSpec& clip : *book) {
        if (clip.name != "music_menu" && clip.name != "music_city") continue;
        SCOPED_TRACE(clip.name);
        ++themes;
        ASSERT_EQ(clip.kind, AudioClipSpec::Kind::Score);
        EXPECT_TRUE(clip.loop);
        const std::vector<std::int16_t> pcm = AudioSynth::render(clip);
        EXPECT_GE(pcm.size(), 90u * kRate) << "a minute and a half at least before it repeats";
        // The seam: the last sample into the first is no bigger a step than the piece takes
        // anywhere a hundredth of the time.
        std::vector<int> steps(pcm.size() - 1);
        for (std::size_t i = 0; i + 1 < pcm.size(); ++i) steps[i] = std::abs(pcm[i + 1] - pcm[i]);
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), usual) << pcm.front() << " after " << pcm.back();
        // A stretch of the middle: the bass below 130 Hz, the lead around 400 to 1400 Hz and the
        // hats' highs each carry sound.
        std::vector<float> mid(static_cast<std::size_t>(kRate));
        const std::size_t from = pcm.size() / 2;
        for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = static_cast<float>(pcm[from + i]) / 32767.0f;
        EXPECT_GT(SpectrumProbe::amplitudeAt(mid, SpectrumProbe::strongest(mid, 40, 130, kRate), kRate), 0.01);
        EXPECT_GT(SpectrumProbe::amplitudeAt(mid, SpectrumProbe::strongest(mid, 400, 1400, kRate), kRate), 0.005);
        double highs = 0;
        for (std::size_t i = 1; i < mid.size(); ++i) highs += std::abs(mid[i] - mid[i - 1]);
        EXPECT_GT(highs / static_cast<double>(mid.size()), 0.001);
    }
    EXPECT_EQ(themes, 2);
}

// The jingles are short pieces in the themes' manner: a couple of seconds with the bass, the lead
// and the drums each heard (not one tone stepping through notes), played once and ending at
// silence, the last of it fading without a step.
TEST(MusicScore, EachJingleIsACoupleOfSecondsOfEveryPartEndingAtSilence) {
    Result<std::vector<AudioClipSpec>> book = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    ASSERT_TRUE(book) << book.why();
    int jingles = 0;
    for (const AudioClipSpec& clip : *book) {
        if (clip.name != "jingle_level_complete" && clip.name != "jingle_game_over") continue;
        SCOPED_TRACE(clip.name);
        ++jingles;
        EXPECT_FALSE(clip.loop);
        const std::vector<std::int16_t> pcm = AudioSynth::render(clip);
        EXPECT_GE(pcm.size(), 3u * kRate / 2);
        EXPECT_LE(pcm.size(), 4u * kRate);
        std::vector<float> all(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) all[i] = static_cast<float>(pcm[i]) / 32767.0f;
        EXPECT_GT(SpectrumProbe::amplitudeAt(all, SpectrumProbe::strongest(all, 40, 130, kRate), kRate), 0.01);
        EXPECT_GT(SpectrumProbe::amplitudeAt(all, SpectrumProbe::strongest(all, 400, 1400, kRate), kRate), 0.005);
        // The hats' and snare's highs: the sample-to-sample change of noise.
        std::vector<int> steps(pcm.size() - 1);
        for (std::size_t i = 0; i + 1 < pcm.size(); ++i) steps[i] = std::abs(pcm[i + 1] - pcm[i]);
        double change = 0;
        for (int s : steps) change += s;
        EXPECT_GT(change / static_cast<double>(steps.size()) / 32767, 0.001);
        // The end: silence, come to by a fade, not cut off in mid-sound (the last 5 ms at most
        // a twentieth of the loudest).
        EXPECT_EQ(pcm.back(), 0);
        const int peak = *std::max_element(pcm.begin(), pcm.end());
        int endLoudest = 0;
        for (std::size_t i = pcm.size() - kRate / 200; i < pcm.size(); ++i)
            endLoudest = std::max(endLoudest, std::abs(static_cast<int>(pcm[i])));
        EXPECT_LE(endLoudest, peak / 20) << "of " << peak;
    }
    EXPECT_EQ(jingles, 2);
}
