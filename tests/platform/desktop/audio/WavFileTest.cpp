// Reading WAV files: the shapes the game plays, converted to the mixer's rate, and every broken or
// unplayable file refused with its reason, never read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/audio/AudioSynth.h"
#include "platform/desktop/audio/WavFile.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 16-bit mono file of `count` samples of `value` at `rate`, as AudioSynth writes them.
Bytes mono(std::size_t count, std::int16_t value, int rate) {
    std::vector<std::int16_t> s(count, value);
    return AudioSynth::toWav(s, rate);
}
}  // namespace

TEST(WavFile, ReadsMonoAndStereoAtAnyRateIntoTheMixersRate) {
    Result<std::vector<std::int16_t>> same = WavFile::decode(mono(441, -2000, 44100), 44100);
    ASSERT_TRUE(same) << same.why();
    EXPECT_EQ(same->size(), 441u);
    EXPECT_NEAR((*same)[7], -2000, 1);

    Result<std::vector<std::int16_t>> doubled = WavFile::decode(mono(1000, 3000, 22050), 44100);
    ASSERT_TRUE(doubled) << doubled.why();
    EXPECT_EQ(doubled->size(), 1999u);  // the last of the file's samples is the last of the mixer's
    EXPECT_NEAR((*doubled)[1001], 3000, 1);

    // 8-bit stereo, left loud and right silent: mixed down to half.
    Bytes stereo = mono(100, 0, 8000);
    put(stereo, 22, 2, 2);     // channels
    put(stereo, 28, 16000, 4); // bytes a second
    put(stereo, 32, 2, 2);     // bytes a frame
    put(stereo, 34, 8, 2);     // bits
    for (std::size_t i = 44; i < stereo.size(); i += 2) {
        stereo[i] = 255;
        stereo[i + 1] = 128;
    }
    Result<std::vector<std::int16_t>> down = WavFile::decode(stereo, 8000);
    ASSERT_TRUE(down) << down.why();
    EXPECT_EQ(down->size(), 100u);
    EXPECT_NEAR((*down)[50], 32767 * 127 / 256, 2);
}

TEST(WavFile, RefusesBrokenAndUnplayableFiles) {
    const Bytes good = mono(100, 500, 22050);
    auto with = [&](std::size_t at, std::uint32_t v, int bytes) {
        Bytes b = good;
        put(b, at, v, bytes);
        return b;
    };
    Bytes noFormat = good;
    std::memcpy(&noFormat[12], "junk", 4);
    Bytes noData = good;
    std::memcpy(&noData[36], "list", 4);
    Bytes empty = with(40, 0, 4);
    put(empty, 4, 36, 4);
    empty.resize(44);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"nothing", {}, "not a RIFF WAVE file"},
        {"another format", with(8, 0x49564120, 4), "not a RIFF WAVE file"},
        {"RIFF size past the end", with(4, 0xFFFFFFF0u, 4), "cut short: says 4294967288 bytes, has 244"},
        {"chunk past the end", with(40, 1000, 4), "chunk at byte 36 runs past the end of the file"},
        {"huge chunk", with(16, 0xFFFFFFFFu, 4), "chunk at byte 12 runs past the end of the file"},
        {"short format", with(16, 8, 4), "format chunk too short"},
        {"compressed", with(20, 2, 2), "not PCM"},
        {"no channels", with(22, 0, 2), "0 channels (1 or 2 play)"},
        {"six channels", with(22, 6, 2), "6 channels"},
        {"24-bit", with(34, 24, 2), "24-bit samples (8 or 16 play)"},
        {"too slow", with(24, 1000, 4), "1000 Hz (from 8000 to 96000 Hz play)"},
        {"too fast", with(24, 0xFFFFFFFFu, 4), "Hz (from 8000 to 96000 Hz play)"},
        {"frame size", with(32, 4, 2), "frame size does not fit"},
        {"no format", noFormat, "no format chunk"},
        {"no data", noData, "no data chunk"},
        {"no samples", empty, "no samples"},
    };
    for (const Case& c : cases) {
        Result<std::vector<std::int16_t>> read = WavFile::decode(c.bytes, 44100);
        EXPECT_FALSE(read) << c.what;
        EXPECT_NE(read.why().find(c.error), std::string::npos) << c.what << ": " << read.why();
    }
    // A minute and a bit at 8 kHz is too long for a clip.
    Bytes longer = mono(8000 * 61, 0, 8000);
    EXPECT_EQ(WavFile::decode(longer, 44100).why(), "lasts more than 60 seconds");
}
