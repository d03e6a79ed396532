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
