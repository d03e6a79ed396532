// The desktop's kept settings: read from the command line with clear refusals, kept in the store
// under the window's keys, and applied to the tilt the game reads, also after a restart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FreshRun.h"

#include "app/CommandLine.h"
#include "app/DrivingControls.h"
#include "app/window/DesktopSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace {
// The outcome of one parse: the tests expect code -1 when the arguments are accepted, and
// CommandLine::kCannotStart with the reason in err when they are refused.
struct Parsed {
    int code;
    HostOptions options;
    std::string err;
};

// Takes the list by value so the program name can go in front of the caller's arguments, as in a
// real argv. The options are filled in place; what goes to out is dropped, and only the error text
// is kept.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "curbside");
    Parsed p;
    std::ostringstream out, err;
    p.code = CommandLine::parse(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.err = err.str();
    return p;
}
}  // namespace

TEST(DesktopSettings, ParsesTiltSettingsWithinTheirRanges) {
    // Each text goes to both parsers, so one row can pass one and fail the other: 0.5 is in both
    // ranges, 1 only in the sensitivity's, 0 only in the deadzone's. "1e0", " 1" and "2x" are
    // refused although a lenient number reader would get a number from them.
    struct Case {
        const char* text;
        bool sensitivityOk, deadzoneOk;
    } cases[] = {
        {"1", true, false},   {"0.1", true, true},    {"5", true, false},    {"0", false, true},
        {"0.5", true, true},  {"5.5", false, false},  {"0.05", false, true}, {"-1", false, false},
        {"", false, false},   {"fast", false, false}, {"1e0", false, false}, {"nan", false, false},
        {" 1", false, false}, {"2x", false, false},
    };
    for (const Case& c : cases) {
        float v = -1;
        // An empty string means accepted; otherwise the string is the whole refusal, with the text
        // quoted as it was typed.
        std::string why = DesktopSettings::parseTiltSensitivity(c.text, v);
        EXPECT_EQ(why.empty(), c.sensitivityOk) << "sensitivity '" << c.text << "': " << why;
        if (!c.sensitivityOk) {
            EXPECT_EQ(why, std::string("the tilt sensitivity is a number from 0.1 to 5, not '") + c.text + "'");
        }
        why = DesktopSettings::parseTiltDeadzone(c.text, v);
        EXPECT_EQ(why.empty(), c.deadzoneOk) << "deadzone '" << c.text << "': " << why;
        if (!c.deadzoneOk) {
            EXPECT_EQ(why, std::string("the tilt deadzone is a number from 0 to 0.5, not '") + c.text + "'");
        }
    }
}

TEST(DesktopSettings, TheCommandLineGivesEachSettingOrRefusesIt) {
    Parsed none = parse({});
    ASSERT_EQ(none.code, -1);
    EXPECT_FALSE(none.options.windowWidth || none.options.fullscreen || none.options.tiltSensitivity ||
                 none.options.tiltDeadzone)
        << "nothing given: the stored settings stand";

    Parsed all = parse({"--size", "800x600", "--windowed", "--tilt-sensitivity", "2.5", "--tilt-deadzone", "0.1"});
    // This must stop the test on a refusal, because the tilt options are dereferenced below.
    ASSERT_EQ(all.code, -1) << all.err;
    EXPECT_EQ(all.options.windowWidth, 800);
    EXPECT_EQ(all.options.windowHeight, 600);
    EXPECT_EQ(all.options.fullscreen, false);
    EXPECT_FLOAT_EQ(*all.options.tiltSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(*all.options.tiltDeadzone, 0.1f);
    EXPECT_EQ(parse({"--fullscreen"}).options.fullscreen, true);

    // One refusal per row: a value above its range, one below it, two flags that exclude each
    // other, and a size under and over the side limits.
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
        EXPECT_EQ(p.code, CommandLine::kCannotStart) << b.args[0];
        // Looked for as a part of the output, so other words around the reason do not matter.
        EXPECT_NE(p.err.find(b.says), std::string::npos) << p.err;
    }
}

TEST(DesktopSettings, AreKeptInTheStoreAndRefusedOutOfRange) {
    FreshRun run;
    // Read before anything is set, so these are the defaults.
    EXPECT_EQ(DesktopSettings::window().width, 1280);
    EXPECT_FALSE(DesktopSettings::fullscreen());
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), DrivingControls::kDefaultTiltSensitivity);

    EXPECT_TRUE(DesktopSettings::setWindowSize(1024, 600));
    DesktopSettings::setFullscreen(true);
    EXPECT_TRUE(DesktopSettings::setTiltSensitivity(2));
    EXPECT_TRUE(DesktopSettings::setTiltDeadzone(0.2f));
    Prefs& store = Prefs::current();
    // The raw keys are read with a fallback of 0, which no expected value equals, so a key that
    // was not written fails here.
    EXPECT_EQ(store.getInt("window.width", 0), 1024);
    EXPECT_EQ(store.getInt("window.height", 0), 600);
    EXPECT_EQ(store.getInt("window.fullscreen", 0), 1);
    EXPECT_FLOAT_EQ(store.getFloat("window.tiltSensitivity", 0), 2);
    EXPECT_FLOAT_EQ(store.getFloat("window.tiltDeadzone", 0), 0.2f);
    EXPECT_FLOAT_EQ(DrivingControls::tiltSensitivity, 2) << "applied at once";
    EXPECT_FLOAT_EQ(DrivingControls::tiltDeadzone, 0.2f);

    // Begun after the accepted changes, so the count of three covers just the refusals below, one
    // error for each.
    LogCapture log;
    EXPECT_FALSE(DesktopSettings::setTiltSensitivity(0));
    EXPECT_FALSE(DesktopSettings::setTiltDeadzone(0.9f));
    EXPECT_FALSE(DesktopSettings::setWindowSize(16384, 600));
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(log.containsError("window: the tilt sensitivity is a number from 0.1 to 5, not 0; kept at 2"));
    EXPECT_TRUE(log.containsError("window: the size is 64 to 8192 pixels a side, not 16384 x 600"));
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), 2);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltDeadzone(), 0.2f);
    // One bad side refuses the whole size, and the width set earlier stays.
    EXPECT_EQ(DesktopSettings::window().width, 1024);

    // Values the console's `prefs set` made impossible read as the defaults.
    store.setFloat("window.tiltSensitivity", 50);
    // Written straight to the store, past the setter's range check; 3 is under the smallest side
    // of 64.
    store.setInt("window.height", 3);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), DrivingControls::kDefaultTiltSensitivity);
    EXPECT_EQ(DesktopSettings::window().height, 720);
    // The stored width of 1024 is still valid, but the size falls back as a pair: one bad side
    // gives 1280 x 720, not 1024 x 720.
    EXPECT_EQ(DesktopSettings::window().width, 1280);
}

TEST(DesktopSettings, TheKeptTiltShapesWhatTheGameReadsAlsoAfterARestart) {
    FreshRun run;
    Engine engine;
    ASSERT_TRUE(DesktopSettings::setTiltSensitivity(2));
    ASSERT_TRUE(DesktopSettings::setTiltDeadzone(0.1f));
    // A restart resets every static; the kept settings come back as at an app start.
    Reflect::resetStatics();
    // Nothing is set again after the reset, so these values can only have come back from the
    // store.
    EXPECT_FLOAT_EQ(DrivingControls::tiltSensitivity, 2);
    EXPECT_FLOAT_EQ(DrivingControls::tiltDeadzone, 0.1f);

    DrivingControls controls;
    HeldControls held;
    held.hasSensorTilt = true;
    struct Case {
        // The deadzone is taken off the lean, the rest is multiplied by the sensitivity and the
        // result is held to 1, with the sign kept: (0.3 - 0.1) * 2 = 0.4, (-0.25 + 0.1) * 2 =
        // -0.3, and 0.9 would give 1.6 but reads 1. A lean of exactly the deadzone still reads 0.
        float lean, reads;
    } cases[] = {{0.05f, 0}, {-0.1f, 0}, {0.3f, 0.4f}, {-0.25f, -0.3f}, {0.9f, 1}};
    for (const Case& c : cases) {
        held.sensorTilt = {c.lean, 0, -1};
        // A single step must give the full value, whatever the case before it left behind.
        controls.apply(engine, held, 1.0f / 60);
        EXPECT_NEAR(Input::acceleration().x, c.reads, 1e-5f) << "a lean of " << c.lean;
    }

    // The console reaches them: `call DesktopSettings::setTiltDeadzone 0`.
    const ClassInfo* cls = Reflect::find("DesktopSettings");
    ASSERT_TRUE(cls);
    // The operation is looked up by name and argument count, and called on no object because it is
    // static.
    cls->findStaticOp("setTiltDeadzone", 1)->call(nullptr, std::vector<Value>{Value::of(0.0f)});
    EXPECT_FLOAT_EQ(cls->findStaticOp("tiltDeadzone", 0)->call(nullptr, {}).f, 0);
    // The lean that read 0 above now gets through: with no deadzone and the sensitivity still 2,
    // 0.05 * 2 = 0.1.
    held.sensorTilt = {0.05f, 0, -1};
    controls.apply(engine, held, 1.0f / 60);
    EXPECT_NEAR(Input::acceleration().x, 0.1f, 1e-5f);
}
