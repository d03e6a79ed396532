// The command line refuses what it cannot do: each meaningless combination is one line and exit 2,
// never an option silently dropped.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/CommandLine.h"

namespace {
// What one call of parse() left behind: its return code, the options it filled in and the text it
// wrote as errors.
struct Parsed {
    // -1 means the options were accepted and the program may go on; other values are exit codes,
    // such as kCannotStart for a refusal.
    int code;
    HostOptions options;
    std::string err;
};

// Runs the parser in this process, with string streams in place of the real ones. The arguments
// come by value, so adding the program name leaves the caller's list as it was.
Parsed parse(std::vector<const char*> args) {
    // The first element of an argument list is the program's name and not an option; without it
    // the first option of a case would be taken for the name.
    args.insert(args.begin(), "curbside");
    Parsed p;
    std::ostringstream out, err;
    p.code = CommandLine::parse(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.err = err.str();
    return p;
}
}  // namespace

TEST(CommandLine, MeaninglessCombinationsAreRefusedWithOneLine) {
    // says is a piece of the message. Where several cases share a reason, some check only its
    // ending, which names the option that clashes. The cases inside #if use options tied to audio
    // or window support, so they are tested only in builds that have it.
    struct Case {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--screenshot", "f.png"},
         "--screenshot pictures the window's start scene, so it cannot be used with --headless"},
        {{"--script", "x.con", "--screenshot", "f.png"}, "so it cannot be used with --script"},
        {{"--demo", "--screenshot", "f.png"}, "so it cannot be used with --demo"},
        {{"--autoplay", "menu", "--screenshot", "f.png"}, "so it cannot be used with --autoplay"},
        {{"--demo", "--script", "x.con"}, "--demo and --script cannot be used together"},
        {{"--demo", "--console"}, "--demo and --console cannot be used together"},
        {{"--frames", "5"}, "--frames counts the frames run before --screenshot, so it needs --screenshot"},
        {{"--headless", "--frames", "5"}, "so it needs --screenshot"},
        {{"--headless", "--size", "800x600"}, "--size sets up the window, so it cannot be used with --headless"},
        {{"--script", "x.con", "--fullscreen"}, "--fullscreen sets up the window, so it cannot be used with --script"},
        {{"--autoplay", "career:1:1", "--windowed"}, "--windowed sets up the window, so it cannot be used with --autoplay"},
        {{"--console", "--size", "800x600"}, "--size sets up the window, so it cannot be used with --console"},
#if CURBSIDE_AUDIO
        {{"--headless", "--volume", "0.5"}, "--volume sets up the window, so it cannot be used with --headless"},
        {{"--script", "x.con", "--music-volume", "0.5"},
         "--music-volume sets up the window, so it cannot be used with --script"},
        {{"--demo", "--effects-volume", "0"}, "--effects-volume sets up the window, so it cannot be used with --demo"},
        {{"--audio-wav", "drive.wav"}, "--audio-wav records a run without a window"},
        {{"--script", "x.con", "--audio-wav", ""}, "--audio-wav needs a file"},
#endif
#if CURBSIDE_WINDOW
        {{"--demo", "--tilt-deadzone", "0.1"}, "--tilt-deadzone sets up the window, so it cannot be used with --demo"},
#endif
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        // Only the first line is searched, so the reason has to stand there and not in some text
        // after it.
        const std::string line = p.err.substr(0, p.err.find('\n'));
        EXPECT_EQ(p.code, CommandLine::kCannotStart) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // The first line break must also be the last character, which allows exactly one line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
    }
}

// The other side of the test above: options refused there are accepted here in the right company.
// --frames goes with --screenshot, and --size goes with --autoplay menu, while --windowed is
// refused with --autoplay career:1:1.
TEST(CommandLine, TheWindowsOwnOptionsGoWithTheWindow) {
    const std::vector<std::vector<const char*>> fine = {
        {"--screenshot", "f.png", "--frames", "5", "--size", "800x600"},
        {"--size", "800x600", "--fullscreen"},
        {"--autoplay", "menu", "--size", "800x600"},
        {"--headless", "--script", "x.con"},
#if CURBSIDE_AUDIO
        {"--script", "x.con", "--audio-wav", "drive.wav"},
#endif
    };
    for (const auto& args : fine) {
        Parsed p = parse(args);
        // Prints the error text on failure, which tells which rule refused a combination that
        // should pass.
        EXPECT_EQ(p.code, -1) << args[0] << ": " << p.err;
    }
}

#if CURBSIDE_AUDIO
// Each volume is its own option, kept apart from the others; a bad value is refused naming it.
TEST(CommandLine, GivesEachVolumeOnItsOwn) {
    struct Case {
        std::vector<const char*> args;
        // Optional, so that a volume not given differs from a volume of 0: "--effects-volume 0"
        // must store 0, while the other two stay empty.
        std::optional<float> all, music, effects;
        const char* says;  // the refusal, or null
    } cases[] = {
        {{}, {}, {}, {}, nullptr},
        {{"--volume", "0.5"}, 0.5f, {}, {}, nullptr},
        {{"--music-volume", "0.25"}, {}, 0.25f, {}, nullptr},
        {{"--effects-volume", "0"}, {}, {}, 0.0f, nullptr},
        {{"--volume", "1", "--music-volume", "0.1", "--effects-volume", ".9"}, 1.0f, 0.1f, 0.9f, nullptr},
        {{"--autoplay", "menu", "--music-volume", "0.3"}, {}, 0.3f, {}, nullptr},
        {{"--music-volume", "1.5"}, {}, {}, {}, "the music volume is a number from 0 to 1, not '1.5'"},
        {{"--effects-volume", "loud"}, {}, {}, {}, "the effects volume is a number from 0 to 1, not 'loud'"},
        {{"--volume", "-1"}, {}, {}, {}, "the volume is a number from 0 to 1, not '-1'"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        // The first case has no arguments at all, so there is no args[0] to show.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        // A refused case ends here: only its code and message matter, and the options may be left
        // half filled.
        if (c.says) {
            EXPECT_EQ(p.code, CommandLine::kCannotStart);
            EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
            continue;
        }
        // ASSERT, because the volumes mean nothing once the arguments were refused.
        ASSERT_EQ(p.code, -1) << p.err;
        // All three are compared in each accepted case. Two empty optionals are equal, so a volume
        // that spilled over into another one's place would show up here.
        EXPECT_EQ(p.options.volumes[static_cast<int>(SoundVolume::All)], c.all);
        EXPECT_EQ(p.options.volumes[static_cast<int>(SoundVolume::Music)], c.music);
        EXPECT_EQ(p.options.volumes[static_cast<int>(SoundVolume::Effects)], c.effects);
    }
}
#endif

#if CURBSIDE_WINDOW
// The tilt options come with the window.
TEST(CommandLine, GivesEachDesktopSettingOrRefusesIt) {
    Parsed none = parse({});
    ASSERT_EQ(none.code, -1);
    // With no arguments none of these may read as set, so the code that uses the options can tell
    // "not given" from a chosen value.
    EXPECT_FALSE(none.options.windowWidth || none.options.fullscreen || none.options.tiltSensitivity ||
                 none.options.tiltDeadzone)
        << "nothing given: the stored settings stand";

    // All the settings in one call, to show that they do not disturb each other; the size is split
    // at the x into width 800 and height 600.
    Parsed all = parse({"--size", "800x600", "--windowed", "--tilt-sensitivity", "2.5", "--tilt-deadzone", "0.1"});
    ASSERT_EQ(all.code, -1) << all.err;
    EXPECT_EQ(all.options.windowWidth, 800);
    EXPECT_EQ(all.options.windowHeight, 600);
    // --windowed is a choice of its own, stored as false, and --fullscreen below is stored as
    // true.
    EXPECT_EQ(all.options.fullscreen, false);
    EXPECT_FLOAT_EQ(*all.options.tiltSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(*all.options.tiltDeadzone, 0.1f);
    EXPECT_EQ(parse({"--fullscreen"}).options.fullscreen, true);

    // Each message names the allowed range and repeats the value as typed. "-0.1" starts with a
    // dash but is still read as the deadzone's value, not as another option. For the size one side
    // out of range is enough: 16384 is above 8192 although 720 is fine.
    struct Bad {
        std::vector<const char*> args;
        const char* says;
    } bad[] = {
        {{"--tilt-sensitivity", "9"}, "the tilt sensitivity is a number from 0.1 to 5, not '9'"},
        {{"--tilt-deadzone", "-0.1"}, "the tilt deadzone is a number from 0 to 0.5, not '-0.1'"},
        {{"--fullscreen", "--windowed"}, "--fullscreen and --windowed cannot be used together"},
        {{"--size", "10x10"}, "--size takes WxH (each 64 to 8192), not '10x10'"},
        // A replay's window is held to the same largest side.
        {{"--size", "16384x720"}, "--size takes WxH (each 64 to 8192), not '16384x720'"},
    };
    for (const Bad& b : bad) {
        Parsed p = parse(b.args);
        // The first argument names the case when the code is wrong; the check below prints the
        // message itself.
        EXPECT_EQ(p.code, CommandLine::kCannotStart) << b.args[0];
        EXPECT_NE(p.err.find(b.says), std::string::npos) << p.err;
    }
}
#endif
