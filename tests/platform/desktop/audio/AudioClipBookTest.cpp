// Reading clip descriptions: each kind with its parameters, and bad content refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"

using Spec = AudioClipSpec;

TEST(AudioClipBook, ReadsEachKindWithItsParameters) {
    Result<std::vector<Spec>> book = AudioClipBook::parse(R"({"clips": [
        {"name": "music", "kind": "jingle", "wave": "triangle", "notes": [60, 64], "noteSeconds": 0.25,
         "volume": 0.4, "loop": true},
        {"name": "click", "kind": "tone", "wave": "square", "frequency": 1200, "seconds": 0.05, "volume": 0.4},
        {"name": "crash", "kind": "noise", "colour": "brown", "seconds": 0.6, "lowpassHz": 1500, "volume": 0.9}
    ]})");
    ASSERT_TRUE(book.ok()) << book.why();
    const std::vector<Spec>& clips = *book;
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].kind, Spec::Kind::Jingle);
    EXPECT_EQ(clips[0].wave, Spec::Wave::Triangle);
    EXPECT_EQ(clips[0].notes, (std::vector<int>{60, 64}));
    EXPECT_FLOAT_EQ(clips[0].noteSeconds, 0.25f);
    EXPECT_TRUE(clips[0].loop);
    EXPECT_EQ(clips[1].kind, Spec::Kind::Tone);
    EXPECT_FLOAT_EQ(clips[1].frequency, 1200);
    // This clip gives no "loop", so the default is to play without looping.
    EXPECT_FALSE(clips[1].loop);
    EXPECT_EQ(clips[2].colour, Spec::Colour::Brown);
    EXPECT_FLOAT_EQ(clips[2].lowpassHz, 1500);
    EXPECT_FLOAT_EQ(clips[2].volume, 0.9f);
}

// Which keys are allowed depends on the kind, so "notes", good for a jingle, is refused for a
// tone. A jingle's length is its note count times noteSeconds: three notes of 101 seconds come to
// 303, over the 300 a clip may last. In the last row 250 + 250 + 2 * 60 makes 620, over the 600
// for all clips together, and the clip that crosses the limit is the one named.
TEST(AudioClipBook, RefusesBadContentNamingTheEntry) {
    struct Case {
        const char* text;
        // Looked for anywhere in the reason, so a row may leave out the clips[n] prefix or stop
        // partway through the message.
        const char* error;
    } cases[] = {
        {"[", "malformed JSON"},
        {R"({"sounds": []})", "expected {\"clips\": [...]}"},
        {R"({"clips": [{"name": "a", "seconds": 1}]})", "clips[0]: has no \"kind\""},
        {R"({"clips": [{"name": "a", "kind": "chord", "seconds": 1}]})",
         "clips[0]: \"kind\" is one of tone, jingle, noise"},
        {R"({"clips": [{"kind": "tone", "seconds": 1}]})", "clips[0]: has no \"name\""},
        {R"({"clips": [{"name": "a", "kind": "tone"}]})", "clips[0]: has no \"seconds\""},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 0}]})", "\"seconds\" is a number above 0"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 1, "volume": 2}]})",
         "\"volume\" is a number from 0 to 1"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 1, "wave": "pulse"}]})", "\"wave\" is one of"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 1, "notes": [60]}]})",
         "unknown key 'notes' for a tone"},
        {R"({"clips": [{"name": "a", "kind": "jingle", "noteSeconds": 0.1, "notes": []}]})",
         "\"notes\" is a non-empty"},
        {R"({"clips": [{"name": "a", "kind": "jingle", "noteSeconds": 0.1, "notes": [128]}]})", "from 0 to 127"},
        // 4294967356 is 60 once cut to 32 bits, and -4294967236 too.
        {R"({"clips": [{"name": "a", "kind": "jingle", "noteSeconds": 0.1, "notes": [4294967356]}]})",
         "clips[0]: \"notes\" holds whole numbers from 0 to 127"},
        {R"({"clips": [{"name": "a", "kind": "jingle", "noteSeconds": 0.1, "notes": [-4294967236]}]})",
         "clips[0]: \"notes\" holds whole numbers from 0 to 127"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 1, "seconds": 50}]})",
         "clips[0]: key 'seconds' is given twice"},
        {R"({"clips": [{"name": "a", "kind": "noise", "seconds": 1, "colour": "blue"}]})", "\"colour\" is one of"},
        {R"({"clips": [{"name": "a", "kind": "score", "bpm": 120}]})", "clips[0]: has no \"chords\""},
        {R"({"clips": [{"name": "a", "kind": "score", "chords": [[57, "dim"]], "lead": [], "drums": []}]})",
         "\"chords\" is a non-empty list of [root note 0..127, \"maj\" or \"min\"]"},
        {R"({"clips": [{"name": "a", "kind": "score", "chords": [[57, "min"]], "lead": [60], "drums": ["k..............."]}]})",
         "\"lead\" has eight notes for each bar"},
        {R"({"clips": [{"name": "a", "kind": "score", "chords": [[57, "min"]], "lead": [60,-1,-1,-2,0,0,0,0],
                        "drums": ["k..............."]}]})", "\"lead\" is a list of MIDI notes 0..127 (0 a rest, -1"},
        {R"({"clips": [{"name": "a", "kind": "score", "chords": [[57, "min"]], "lead": [0,0,0,0,0,0,0,0],
                        "drums": ["kx.............."]}]})", "\"drums\" is a list of sixteen of k, s, h and ."},
        {R"({"clips": [{"name": "a", "kind": "score", "chords": [[57, "min"]], "lead": [0,0,0,0,0,0,0,0],
                        "drums": []}]})", "\"drums\" has a pattern for each bar"},
        {R"({"clips": [{"name": "a", "kind": "score", "bpm": 30, "lead": [],  "drums": [],
                        "chords": [[57, "min"]]}]})", "\"lead\" has eight"},
        {R"({"clips": [{"name": "a", "kind": "wav"}]})", "clips[0]: has no \"file\""},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "/etc/a.wav"}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "../a.wav"}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "audio/../../a.wav"}]})", "\"file\" is a relative"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "audio//a.wav"}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "a.wav;rm"}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "a.ogg"}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": 3}]})", "\"file\" is a relative path"},
        {R"({"clips": [{"name": "a", "kind": "wav", "file": "a.wav", "seconds": 1}]})",
         "unknown key 'seconds' for a wav"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 1},
                       {"name": "a", "kind": "tone", "seconds": 2}]})",
         "clips[1]: a second clip named 'a'"},
        // Every clip is made whole at start: one may last five minutes, and all of them ten.
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 301}]})",
         "\"seconds\" is a number above 0 and at most 300"},
        {R"({"clips": [{"name": "a", "kind": "jingle", "notes": [60, 62, 64], "noteSeconds": 101}]})",
         "clips[0]: lasts more than 300 seconds"},
        {R"({"clips": [{"name": "a", "kind": "tone", "seconds": 250}, {"name": "b", "kind": "noise", "seconds": 250},
                       {"name": "c", "kind": "jingle", "notes": [60, 62], "noteSeconds": 60}]})",
         "clips[2]: the clips up to 'c' last more than 600 seconds in all"},
    };
    // Expectations rather than assertions, so one wrong row does not hide the rest.
    for (const Case& c : cases) {
        Result<std::vector<Spec>> book = AudioClipBook::parse(c.text);
        EXPECT_FALSE(book.ok()) << c.text;
        EXPECT_NE(book.why().find(c.error), std::string::npos) << book.why();
    }
    Result<std::vector<Spec>> missing = AudioClipBook::loadFile("/no/such/audio.json");
    EXPECT_FALSE(missing.ok());
    // loadFile puts the path in front of the reason, so the whole message is compared here.
    EXPECT_EQ(missing.why(), "/no/such/audio.json: cannot be read (no such file or directory)");
}

// Every clip a shipped scene names (its sound fields: "...Sound", "..._clip" and the sound lists)
// is one the book makes, so no button or reward plays silence.
TEST(AudioClipBook, MakesEveryClipTheScenesName) {
    Result<std::vector<Spec>> book = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    ASSERT_TRUE(book) << book.why();
    std::set<std::string> made;
    for (const Spec& s : *book) made.insert(s.name);
    // Group 1 is the field's whole name and group 3 its value, either a list up to its first
    // closing bracket or a single quoted string. For "clickSound": "click" they are clickSound and
    // "click" with its quotes. Exactly one space must follow the colon, so the search depends on
    // how the scene files are laid out. The re delimiter is needed because the pattern itself
    // contains a closing parenthesis followed by a quote, which would end a plain raw string.
    const std::regex field(R"re("(\w*(Sound|_clip|SoundsList)\w*)": (\[[^\]]*\]|"[^"]*"))re");
    // Takes the quoted names out of such a value. The + asks for at least one character, so a
    // field holding just "" names no clip and is passed over.
    const std::regex name(R"re("([^"]+)")re");
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CURBSIDE_SOURCE_DIR "/assets/scenes")) {
        std::ifstream in(entry.path());
        // The extra parentheses around the first argument keep this from being read as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto f = std::sregex_iterator(text.begin(), text.end(), field); f != std::sregex_iterator(); ++f) {
            // Copied into a named string because the inner iterator keeps pointing into it; a
            // temporary would be gone after the first step.
            const std::string value = (*f)[3];
            for (auto n = std::sregex_iterator(value.begin(), value.end(), name); n != std::sregex_iterator(); ++n) {
                ++named;
                EXPECT_TRUE(made.count((*n)[1])) << entry.path().filename() << ": " << (*f)[1] << " names "
                                                 << (*n)[1] << ", which no clip is";
            }
        }
    }
    // Guards against passing on nothing: if the scenes were laid out so that the pattern matched
    // no field, the loops above would check no name at all.
    EXPECT_GT(named, 10);
}

// Room for music: a clip of a few minutes, and clips up to ten minutes in all.
TEST(AudioClipBook, TakesMinutesOfMusicUpToItsBounds) {
    // Both limits are met exactly and must be accepted: theme lasts 4 * 75 = 300 seconds, the most
    // for one clip, and 300 + 240 + 60 = 600, the most for the book.
    Result<std::vector<Spec>> book = AudioClipBook::parse(R"({"clips": [
        {"name": "theme", "kind": "jingle", "notes": [60, 64, 67, 72], "noteSeconds": 75, "loop": true},
        {"name": "drone", "kind": "tone", "seconds": 240},
        {"name": "wind", "kind": "noise", "seconds": 60}
    ]})");
    ASSERT_TRUE(book.ok()) << book.why();
    EXPECT_EQ(book->size(), 3u);
}

// A recording is read from beside the audio file, at the mixer's rate; a bad one is refused naming
// the file and why, and takes the whole book with it.
TEST(AudioClipBook, ReadsRecordingsBesideTheFileAndRefusesBadOnes) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "clipbook_wav";
    // What an earlier run left is cleared first, so that the test starts from a folder holding
    // just what it writes itself.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "audio");
    // Binary mode matters for the recording, whose bytes must reach the file unchanged even on
    // platforms that translate line ends.
    auto write = [&](const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<std::int16_t> half(11025, 1000);  // half a second at 22.05 kHz
    write("audio/line.wav", AudioSynth::toWav(half, 22050));
    write("audio.json", {});
    {
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before loadFile opens the file. The "file" path is relative to the folder of audio.json,
        // not to the working directory.
        std::ofstream(dir / "audio.json") << R"({"clips": [{"name": "line", "kind": "wav", "file": "audio/line.wav",
            "words": "Hello!", "voice": true, "volume": 0.5}]})";
    }
    Result<std::vector<Spec>> book = AudioClipBook::loadFile((dir / "audio.json").string());
    ASSERT_TRUE(book) << book.why();
    // A reference into book, good only until book is assigned again below.
    const Spec& line = (*book)[0];
    EXPECT_EQ(line.words, "Hello!");
    EXPECT_TRUE(line.voice);
    // 11025 samples at 22050 Hz last half a second, which takes 22050 samples at 44100 Hz; the
    // margin of 2 leaves room for rounding in the resampling.
    EXPECT_NEAR(static_cast<double>(line.samples.size()), 22050, 2);
    const std::vector<std::int16_t> made = AudioSynth::render(line);
    ASSERT_EQ(made.size(), line.samples.size());
    // Each sample in the file is 1000, and the volume of 0.5 brings it to 500; sample 100 lies
    // well inside the clip.
    EXPECT_NEAR(made[100], 500, 2);  // at the clip's volume of the file's level

    std::vector<std::uint8_t> cut = AudioSynth::toWav(half, 22050);
    // The header still claims the full length: 44 bytes of header and 11025 * 2 of samples make
    // 22094, of which 11047 remain.
    cut.resize(cut.size() / 2);
    write("audio/line.wav", cut);
    book = AudioClipBook::loadFile((dir / "audio.json").string());
    ASSERT_FALSE(book);
    // The path in front is the recording's and not that of audio.json, so the message points at
    // the file that is actually bad.
    EXPECT_EQ(book.why(), (dir / "audio/line.wav").string() + ": cut short: says " +
                              std::to_string(44 + half.size() * 2) + " bytes, has " + std::to_string(cut.size()));
    std::filesystem::remove(dir / "audio/line.wav");
    book = AudioClipBook::loadFile((dir / "audio.json").string());
    ASSERT_FALSE(book);
    // The wording is the one used for a missing audio.json, with the recording's path in front.
    EXPECT_EQ(book.why(), (dir / "audio/line.wav").string() + ": cannot be read (no such file or directory)");
}
