// The game's sound written to a file for a run without a window: the mix frame by frame, as long
// as the frames' own time adds up to, as a stereo WAV file.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/desktop/audio/AudioRecorder.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return v;
}
}  // namespace

// Frames of a length that is no whole number of samples (1/144 s is 306.25) still add up to the
// time they took, and the file holds what was heard.
TEST(AudioRecorder, WritesTheMixOfEveryFrameAsLongAsTheFramesTook) {
    FreshRun run;
    Engine engine;
    const std::string path = testing::TempDir() + "recorded_" + std::to_string(getpid()) + ".wav";
    AudioRecorder recorder(path, CURBSIDE_SOURCE_DIR "/assets/audio.json");
    AudioSource& s = engine.createObject("Sound").addComponent<AudioSource>();
    s.clip = "music_menu";
    s.play();
    for (int i = 0; i < 144; ++i) {
        engine.runFrame(1.0 / 144);
        recorder.frame(1.0 / 144);
    }
    ASSERT_TRUE(recorder.finish());
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    ASSERT_EQ(file.size(), 44u + 4u * AudioSynth::kSampleRate);
    EXPECT_EQ(le(file, 22, 2), 2u);  // stereo
    EXPECT_EQ(le(file, 24, 4), static_cast<std::uint32_t>(AudioSynth::kSampleRate));
    EXPECT_EQ(le(file, 28, 4), 4u * AudioSynth::kSampleRate);
    EXPECT_EQ(le(file, 32, 2), 4u);
    EXPECT_EQ(le(file, 40, 4), 4u * AudioSynth::kSampleRate);
    int loudest = 0;
    for (std::size_t i = 44; i + 1 < file.size(); i += 2)
        loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(le(file, i, 2)))));
    EXPECT_GT(loudest, 1000) << "the music is heard";
}

TEST(AudioRecorder, AFileThatCannotBeWrittenIsOneErrorLine) {
    FreshRun run;
    Log::setEcho(false, false);
    LogCapture log;
    AudioRecorder recorder("/nonexistent-folder/drive.wav", CURBSIDE_SOURCE_DIR "/assets/audio.json");
    recorder.frame(1.0 / 60);
    EXPECT_FALSE(recorder.finish());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("audio recording: /nonexistent-folder/drive.wav cannot be written"));
    Log::setEcho(true, false);
}
