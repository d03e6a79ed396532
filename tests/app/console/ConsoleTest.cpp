// The console over objects built in code and the small probe scenes: when commands act relative
// to frames, the log window, handler dispatch, secrets, failures naming their step, restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "FreshRun.h"
#include "TestAssets.h"
#include "app/console/Console.h"
#include "app/testkit/ConsoleProbe.h"
#include "app/testkit/ConsoleProbeEcho.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

namespace {
using Outcome = Console::Result::Outcome;

// Drives the Console one line at a time over probe objects and small scenes, and checks the
// outcome, the message, the printed text and the state left behind. Commands go in through run()
// or ok(), results come back as a Console::Result, and output collects in a stream that printed()
// empties. Between commands the engine stands still unless a line such as "frames" or "load" runs
// it, and the timing tests rest on this. Time, Input, Prefs and AdNetwork are reached through
// static calls, so some tests put back what they changed.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleProbe& probe(const char* name = "Probe") { return engine.createObject(name).addComponent<ConsoleProbe>(); }
    Console::Result run(std::string_view line) { return console.run(line); }
    // Records a failure but lets the test continue, so later checks still run after a command that
    // went wrong.
    void ok(std::string_view line) {
        Console::Result r = run(line);
        EXPECT_EQ(r.outcome, Outcome::Ok) << line << ": " << r.message;
    }
    // Hands over the output and clears it, so each comparison sees only what was printed since the
    // previous call.
    std::string printed() {
        std::string s = out.str();
        out.str("");
        return s;
    }

    FreshRun fresh;
    TestAssets assets;
    Engine engine;
    std::ostringstream out;
    Console console{out};
};
}  // namespace

TEST_F(ConsoleTest, ZeroDelayCallMadeBetweenFramesRunsInStepFourOfTheNextFrame) {
    ConsoleProbe& p = probe();
    ok("frames 3");
    ok("call @ConsoleProbe BumpLater 0");
    EXPECT_EQ(p.count, 0);  // nothing runs inside the command
    ok("frames 1");
    EXPECT_EQ(p.count, 1);
    // The probe notes the frame and step in which it was bumped, so this shows that the call ran
    // inside the one frame just asked for.
    EXPECT_EQ(p.bumpFrame, Time::frameCount());
    EXPECT_EQ(p.bumpStep, 4);

    // The same call made by the game in a frame's step 3 waits one more frame.
    engine.runFrame();
    // The count is taken before a one-second call is queued between frames. At 60 frames a second
    // it falls due on the 60th frame: after 59 the count is unchanged, and one more frame raises
    // it.
    int before = p.count;
    p.BumpLater(1.0f);
    ok("frames 59");
    EXPECT_EQ(p.count, before);
    ok("frames 1");
    EXPECT_EQ(p.count, before + 1);
}

TEST_F(ConsoleTest, LoadRunsOneFrameAndALoadRequestedBetweenFramesWaitsForTheNextFrameEnd) {
    ok("load console_basic");
    ASSERT_EQ(engine.sceneName(), "console_basic");
    // One start and one update show that the load command itself ran exactly one frame of the new
    // scene.
    ok("expect @ConsoleProbe.starts == 1");
    ok("expect @ConsoleProbe.updates == 1");
    // The request is only noted here. The scene keeps its name until the next frame has run.
    ok("call @ConsoleProbe LoadLater console_next");
    EXPECT_EQ(engine.sceneName(), "console_basic");
    ok("frames 1");
    EXPECT_EQ(engine.sceneName(), "console_next");

    // A load that fails must leave the current scene in place.
    Console::Result r = run("load no_such_scene");
    EXPECT_EQ(r.outcome, Outcome::Error);
    EXPECT_NE(r.message.find("no_such_scene"), std::string::npos);
    EXPECT_EQ(engine.sceneName(), "console_next");
}

TEST_F(ConsoleTest, LogWindowHoldsLinesFromTheLastFrameCommandOn) {
    ConsoleProbe& p = probe();
    Log::debug("written before any frames");
    // No frame command has run yet, so the window still reaches back to the first line logged.
    ok("expect-log \"before any\"");
    ok("frames 1");
    // Running a frame opened a new window, so the same text is no longer found, and no-log now
    // succeeds on it.
    EXPECT_EQ(run("expect-log \"before any\"").outcome, Outcome::Failed);
    ok("no-log \"before any\"");
    p.logUpdates = true;
    // The probe's first update ran with logging off, so these two frames log updates 2 and 3. Both
    // stay in the window because it starts at the command, not at its last frame.
    ok("frames 2");
    ok("expect-log \"probe Probe update 3\"");
    Log::debug("after the frames");
    ok("expect-log \"after the frames\"");
    ok("expect-log \"update 2\"");  // still open: no frames ran since
    Console::Result r = run("no-log \"update 2\"");
    EXPECT_EQ(r.outcome, Outcome::Failed);
    // A failed no-log quotes the whole line it found, not just the text searched for.
    EXPECT_NE(r.message.find("probe Probe update 2"), std::string::npos) << r.message;
    ok("expect-log update");  // case-sensitive substring
    EXPECT_EQ(run("expect-log Update").outcome, Outcome::Failed);
}

TEST_F(ConsoleTest, CallDispatchesByTargetAndArgumentCount) {
    ConsoleProbe& p = probe();
    SceneObject& both = engine.createObject("Both");
    both.addComponent<ConsoleProbe>();
    auto& echo = both.addComponent<ConsoleProbeEcho>();

    // With one argument Add changes the count; with two it returns their sum and leaves the count
    // alone. That is why the count is still 4 when it is passed as an argument below, giving 4 + 1
    // = 5.
    ok("call /Probe Add 4");
    EXPECT_EQ(p.count, 4);
    ok("call @ConsoleProbe Add 2 3");
    EXPECT_EQ(printed(), "= 5\n");
    ok("call @ConsoleProbe Add @ConsoleProbe.count 1");
    EXPECT_EQ(printed(), "= 5\n");
    ok("call ConsoleProbe::Twice 21");
    EXPECT_EQ(printed(), "= 42\n");
    ok("call /Probe Scaled 2");
    EXPECT_EQ(printed(), "= 3.0\n");
    // Only one component on this object handles Echo, so the path is enough. Bump exists on both
    // components, so the next call has to name the class after a colon.
    ok("call /Both Echo");
    ok("call /Both:ConsoleProbeEcho Bump");
    EXPECT_EQ(echo.bumps, 2);
    ok("call /Probe SetMode Done");
    EXPECT_EQ(p.mode, ProbeMode::Done);
    // A static field holding a reference is a target like any other.
    ConsoleProbe::instance = &p;
    ok("call ConsoleProbe::instance Add 1");
    EXPECT_EQ(p.count, 5);

    struct Case {
        const char* line;
        const char* mentions;
    };
    // These must end as errors before any handler runs: an ambiguous component, an unknown name, a
    // wrong number of arguments, or an argument that does not convert to the parameter's type.
    const Case errors[] = {
        {"call /Both Bump", "several components"},
        {"call /Probe Nope", "unknown handler 'Nope'"},
        {"call @ConsoleProbe Add 1 2 3", "takes 1 or 2 arguments"},
        {"call @ConsoleProbe Add 1.5", "argument 1 '1.5'"},
        {"call @ConsoleProbe SetMode Sideways", "Sideways"},
        {"call ConsoleProbe::Nope", "unknown operation 'Nope'"},
        {"call Nope::Twice 1", "unknown class 'Nope'"},
        {"call /Nowhere Bump", "unknown path '/Nowhere'"},
    };
    for (const Case& c : errors) {
        Console::Result r = run(c.line);
        EXPECT_EQ(r.outcome, Outcome::Error) << c.line;
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << c.line << " -> " << r.message;
    }
}

TEST_F(ConsoleTest, SecretFieldsAreRefusedAndNeverShown) {
    ConsoleProbe& p = probe();
    // Covers each way a value could leak: read directly, on the left or the right of a comparison,
    // as the target of a set, and as an argument to a handler that might print it.
    for (const char* line : {"get @ConsoleProbe.apiKey", "expect @ConsoleProbe.apiKey == x",
                             "expect @ConsoleProbe.label == @ConsoleProbe.apiKey", "set @ConsoleProbe.apiKey x",
                             "call @ConsoleProbe Say @ConsoleProbe.apiKey"}) {
        Console::Result r = run(line);
        EXPECT_EQ(r.outcome, Outcome::Error) << line;
        // The refusal itself must not quote the value it protects.
        EXPECT_EQ(r.message.find(p.apiKey), std::string::npos) << r.message;
    }
    // The refused set must not have written anything either.
    EXPECT_EQ(p.apiKey, "probe-secret-0451");
    EXPECT_EQ(printed().find(p.apiKey), std::string::npos);
}

TEST_F(ConsoleTest, FailuresShowBothSidesOrNameTheStep) {
    ConsoleProbe& p = probe();
    // Two elements, so index 2 in the table below is the first one past the end.
    p.numbers = {1, 2};
    struct Case {
        const char* line;
        Outcome outcome;
        const char* message;
    };
    // Failed means the line was well formed but the state did not meet it, which includes a step
    // through an empty reference or past the end of a list. Error means the line itself cannot be
    // carried out: an unknown name, operator or type, or a value that does not parse.
    const Case cases[] = {
        {"expect @ConsoleProbe.count == 4", Outcome::Failed, "@ConsoleProbe.count = 0, expected == 4"},
        {"expect @ConsoleProbe.speed > 2", Outcome::Failed, "@ConsoleProbe.speed = 1.5, expected > 2"},
        {"expect @ConsoleProbe.label == other", Outcome::Failed,
         "@ConsoleProbe.label = \"probe\", expected == \"other\""},
        {"expect @ConsoleProbe.mode == Done", Outcome::Failed, "@ConsoleProbe.mode = Idle, expected == Done"},
        {"expect @ConsoleProbe.target.name == x", Outcome::Failed,
         "step '.name' through none in @ConsoleProbe.target.name"},
        {"get @ConsoleProbe.partner.count", Outcome::Failed,
         "step '.count' through none in @ConsoleProbe.partner.count"},
        {"get @ConsoleProbe.numbers[2]", Outcome::Failed,
         "step '[2]' past the end of a list of 2 in @ConsoleProbe.numbers[2]"},
        {"get @ConsoleProbe.foo", Outcome::Error, "unknown field 'foo' in @ConsoleProbe.foo"},
        {"get @Nope.x", Outcome::Error, "unknown class 'Nope' in @Nope.x"},
        {"get @ConsoleProbe.count.x", Outcome::Error, "unknown field 'x' of a int in @ConsoleProbe.count.x"},
        {"expect @ConsoleProbe.count === 1", Outcome::Error, "unknown operator '==='"},
        {"expect @ConsoleProbe.count == five", Outcome::Error, "'five' is not a value"},
        {"expect @ConsoleProbe.flag < true", Outcome::Error, "cannot compare a bool with a bool by <"},
        {"set @ConsoleProbe.count 1.5", Outcome::Error, "bad value '1.5': expected an int in @ConsoleProbe.count"},
        {"set /Probe.childCount 2", Outcome::Error, "cannot set"},
        {"frames -1", Outcome::Error, "usage: frames N"},
        {"wait soon", Outcome::Error, "usage: wait SECONDS"},
        {"fly /Probe", Outcome::Error, "unknown command 'fly'"},
        {"teleport /Probe", Outcome::Error, "no active object tagged \"Player\""},
        {"prefs set k bool 1", Outcome::Error, "unknown type 'bool'"},
        {"clock set yesterday", Outcome::Error, "bad date and time 'yesterday' (like 2026-12-23T10:00:00+02:00)"},
    };
    for (const Case& c : cases) {
        Console::Result r = run(c.line);
        EXPECT_EQ(r.outcome, c.outcome) << c.line << " -> " << r.message;
        // The message opens with what went wrong; a hint may follow.
        EXPECT_EQ(r.message.substr(0, std::string_view(c.message).size()), c.message) << c.line;
    }
    // Failures travel in the result alone; the output stream stays empty.
    EXPECT_EQ(printed(), "");
}

TEST_F(ConsoleTest, GetAndSetReachFieldsStaticsPropertiesAndTimeScale) {
    ConsoleProbe& p = probe();
    SceneObject& box = engine.createObject("Box");
    ok("set @ConsoleProbe.target /Box");
    EXPECT_EQ(p.target.get(), &box);
    ok("set @ConsoleProbe.partner /Probe");
    EXPECT_EQ(p.partner.get(), &p);
    ok("set @ConsoleProbe.tint (0,0,1,0.5)");
    EXPECT_EQ(p.tint, (Colour{0, 0, 1, 0.5f}));
    // The quotes make it a string, so the label receives the text 40.
    ok("set @ConsoleProbe.label \"40\"");
    EXPECT_EQ(p.label, "40");
    ok("set ConsoleProbe::defaultMode Running");
    EXPECT_EQ(ConsoleProbe::defaultMode, ProbeMode::Running);
    ok("set /Box.rotation (0,90,0)");
    ok("expect /Box.rotation == (0,90,0)");
    // Setting the parent moves the object in the tree, so from here on its path is /Probe/Box, as
    // the get further down uses.
    ok("set /Box.parent /Probe");
    EXPECT_EQ(box.parent(), &p.object());
    ok("set time.scale 0.5");
    EXPECT_EQ(Time::timeScale(), 0.5f);
    ok("get time.scale");
    ok("get /Probe/Box");
    ok("get @ConsoleProbe.tint");
    // Commands that set or expect print nothing when they succeed, so only the three gets appear.
    // An object prints as its path, and floats keep a decimal place.
    EXPECT_EQ(printed(), "time.scale = 0.5\n/Probe/Box = /Probe/Box\n@ConsoleProbe.tint = (0.0,0.0,1.0,0.5)\n");
}

// One frame at a time scale of a billion ran for minutes (and 1e30 overflowed the tick count): the
// scale goes up to 100, and a frame as long as a replay may ask for still adds whole ticks.
TEST_F(ConsoleTest, TimeScaleIsRefusedPastOneHundred) {
    for (const char* scale : {"1e9", "1e30", "100.5", "-1"}) {
        Console::Result r = run(std::string("set time.scale ") + scale);
        EXPECT_EQ(r.outcome, Outcome::Error) << scale;
        EXPECT_NE(r.message.find("a time scale is from 0 to 100"), std::string::npos) << scale << ": " << r.message;
        // A refused value leaves the scale as it was; it is not pulled to the nearest allowed one.
        EXPECT_EQ(Time::timeScale(), 1.0f) << scale;
    }
    // The upper bound itself is allowed, while 100.5 above is not.
    ok("set time.scale 100");
    EXPECT_EQ(Time::timeScale(), 100.0f);
    // Set from code, the scale is clamped to the maximum instead of being refused as in the
    // command.
    Time::setTimeScale(1e30f);
    EXPECT_EQ(Time::timeScale(), Time::kMaxTimeScale);
    const std::int64_t before = Time::ticks();
    engine.runFrame(1.0);
    // One second at scale 100 adds 100 seconds of ticks, with nothing lost to rounding.
    EXPECT_EQ(Time::ticks() - before, 100 * Time::kTicksPerSecond);
    // The conversion clamps too: a huge time becomes the largest allowed one and a NaN becomes
    // zero, so neither reaches an integer cast out of range.
    EXPECT_EQ(Time::toTicks(1e30), Time::toTicks(Time::kMaxSeconds));
    EXPECT_EQ(Time::toTicks(std::nan("")), 0);
    Time::setTimeScale(1);
}

TEST_F(ConsoleTest, PrefsCommandsAndExpressionsShareTheStore) {
    ok("prefs set cash int 250");
    ok("prefs set fuel float 37.5");
    ok("prefs set name string true");
    // Both the key and the value contain a space, so both need quotes here and again in the dump.
    ok("prefs set \"two words\" string \"a b\"");
    // The type word decides how the value is stored, so "true" stays text.
    EXPECT_EQ(Prefs::current().getString("name"), "true");
    ok("expect prefs.cash == 250");
    ok("expect prefs.fuel == 37.5");
    ok("expect prefs.name == \"true\"");
    ok("prefs get cash");
    // Reading a missing key succeeds and prints none, which is also what an expression sees once a
    // key has been deleted.
    ok("prefs get nothing");
    EXPECT_EQ(printed(), "cash = 250\nnothing = none\n");
    ok("prefs del cash");
    ok("expect prefs.cash == none");
    ok("prefs dump");
    // Each dumped line is itself a prefs set command, so a dump can be run again to restore the
    // store. The string "true" is quoted to keep it apart from a bare word.
    EXPECT_EQ(printed(),
              "prefs set fuel float 37.5\nprefs set name string \"true\"\nprefs set \"two words\" string \"a b\"\n");
    EXPECT_EQ(run("prefs set cash int 2.5").outcome, Outcome::Error);
    // This whole number does not fit in 32 bits, so it is refused rather than cut down.
    EXPECT_EQ(run("prefs set cash int 99999999999").outcome, Outcome::Error);
    // A value past the store's limit is refused and the one kept stays.
    Console::Result big = run("prefs set name string \"" + std::string(Prefs::kMaxValueBytes + 1, 'x') + "\"");
    EXPECT_EQ(big.outcome, Outcome::Error);
    // The limit is 16384 bytes, and one more makes the 16385 named in the message.
    EXPECT_NE(big.message.find("cannot store 'name': a value of 16385 bytes (a stored value is at most 16384)"),
              std::string::npos)
        << big.message;
    EXPECT_EQ(Prefs::current().getString("name"), "true");
}

TEST_F(ConsoleTest, RestartStartsTheAppAgainButKeepsTheStoreClockAndRandom) {
    ok("load console_basic");
    ok("set ConsoleProbe::globalCount 7");
    // A scale of zero would freeze game time after the restart if it were carried over.
    ok("set time.scale 0");
    ok("input tilt 0 1 0");
    ok("prefs set kept int 1");
    ok("clock set 2030-01-01T00:00:00");
    ok("seed 5");
    // Leaves a delayed call still waiting when the restart comes.
    ok("call @ConsoleProbe BumpLater 0");
    ok("restart");
    // The values a restart must reset are checked first: the scene, a static field, the time scale
    // and the tilt. The stored pref and the clock, checked next, must survive it.
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_EQ(ConsoleProbe::globalCount, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Input::acceleration(), (Vec3{0, 0, 0}));
    ok("expect prefs.kept == 1");
    ok("expect clock.now == \"2030-01-01T00:00:00\"");  // the one frame of the restart: 1/60 s
    // The frame count starts again from zero, and the restart has run one frame.
    ok("expect time.frame == 1");
}

TEST_F(ConsoleTest, SeedRepeatsTheRandomSequence) {
    probe();
    ok("seed 7");
    ok("call @ConsoleProbe Roll 1000000");
    ok("call @ConsoleProbe Roll 1000000");
    // Taking the output here also empties the stream, so each later comparison holds just its own
    // two rolls.
    std::string first = printed();
    ok("seed 7");
    ok("call @ConsoleProbe Roll 1000000");
    ok("call @ConsoleProbe Roll 1000000");
    EXPECT_EQ(printed(), first);
    ok("seed 8");
    ok("call @ConsoleProbe Roll 1000000");
    ok("call @ConsoleProbe Roll 1000000");
    // Two rolls out of a million each make it very unlikely that another seed prints the same
    // pair.
    EXPECT_NE(printed(), first);
}

TEST_F(ConsoleTest, LaterCommandsPlugIntoTheTable) {
    EXPECT_FALSE(console.hasCommand("later"));
    int seen = 0;
    // The handler holds a reference to a local of this test, so the command may run only while the
    // test body does.
    console.addCommand("later", {"later WORD", "print WORD"}, [&](Console& c, const std::vector<ConsoleWord>& words) {
        // The first word is the command's own name, so one argument makes two words.
        if (words.size() != 2) return c.usageError("later");
        seen = static_cast<int>(words.size());
        c.out() << words[1].text << '\n';
        return Console::Result::ok();
    });
    ok("later ready");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(printed(), "ready\n");
    // usageError builds its message from the usage text registered with the command, the same text
    // help prints.
    EXPECT_EQ(run("later").message, "usage: later WORD");
    ok("help later");
    EXPECT_EQ(printed(), "usage: later WORD\n  print WORD\n");
}

TEST_F(ConsoleTest, AdsCommandsDriveTheStandInNetwork) {
    ok("ads ready");
    // A frame passes between the command and the check that a video is available.
    ok("frames 1");
    EXPECT_TRUE(AdNetwork::rewardedAvailable);
    // Nothing is showing: completing or failing a video is a script error.
    EXPECT_EQ(run("ads reward").outcome, Outcome::Error);
    EXPECT_EQ(run("ads fail").outcome, Outcome::Error);
    EXPECT_EQ(run("ads later").outcome, Outcome::Error);
    // The game's side asks for the video; only then does the reward command have something to
    // complete.
    AdNetwork::showRewardedVideo();
    ok("frames 1");
    ok("ads reward");
    ok("frames 1");
    EXPECT_EQ(AdNetwork::rewardsGranted, 1);
    // The network's state is static and would otherwise carry over into the next test.
    AdNetwork::reset();
}

TEST_F(ConsoleTest, FailuresQuoteAtMostTwoHundredCharactersOfTheInputWithControlsEscaped) {
    probe();
    const std::string x300(300, 'x');
    struct Case {
        std::string line;
        std::string message;
    };
    // The limit is 200 characters including what comes before the x's: "fly" leaves room for 197
    // of them, a single opening quote for 199. The byte count in brackets gives the full length of
    // the quoted input, here 3 + 300 = 303. Control characters come out as \x and two hex digits,
    // so they cannot act on a terminal.
    const Case cases[] = {
        {"fly" + x300, "unknown command 'fly" + std::string(197, 'x') + "... (303 bytes)' (help lists them)"},
        {"fly\x1b[31m\x01red\x7f", "unknown command 'fly\\x1b[31m\\x01red\\x7f' (help lists them)"},
        {"get \"" + x300, "unterminated string \"" + std::string(199, 'x') + "... (301 bytes)"},
        {"get \"a\"b" + x300, "text after a closing quote in \"a\"b" + std::string(196, 'x') + "... (304 bytes)"},
        {"set @ConsoleProbe.count " + x300, "bad value '" + std::string(200, 'x') + "... (300 bytes)'"},
    };
    for (const Case& c : cases) {
        Console::Result r = run(c.line);
        EXPECT_EQ(r.outcome, Outcome::Error) << c.line;
        // Compares only the beginning, as a hint may follow the quoted text.
        EXPECT_EQ(r.message.substr(0, c.message.size()), c.message);
    }
    // A character is never cut in half.
    std::string word = "fly";
    // Each added character takes two bytes, so the word is 3 + 500 = 503 bytes long. The cut
    // counts characters: "fly" and 197 of these make 200, which is 394 bytes after the prefix.
    for (int i = 0; i < 250; ++i) word += "\xc3\xa9";
    std::string clipped = run(word).message;
    EXPECT_NE(clipped.find("fly" + word.substr(3, 2 * 197) + "... (503 bytes)"), std::string::npos) << clipped;
}

TEST_F(ConsoleTest, HelpListsTheCommandsALineEachAndGivesEachOnesUsage) {
    ok("help");
    std::istringstream listing(printed());
    std::string line;
    // The heading is read off first, so the loop below sees only command lines.
    std::getline(listing, line);
    EXPECT_EQ(line, "Commands (help COMMAND gives its usage):");
    std::vector<std::string> names;
    while (std::getline(listing, line)) {
        ASSERT_EQ(line.substr(0, 2), "  ") << line;
        // The name runs from the third column to the next space.
        std::string name = line.substr(2, line.find(' ', 2) - 2);
        EXPECT_TRUE(console.hasCommand(name)) << line;
        EXPECT_GT(line.find_first_not_of(' ', 2 + name.size()), 2 + name.size()) << "no summary: " << line;
        names.push_back(name);
    }
    // These have to be listed; further commands may appear without failing the test.
    for (const char* expected : {"load",     "restart",  "frames",     "wait",   "call",  "press",    "get",
                                 "set",      "expect",   "expect-log", "no-log", "prefs", "seed",     "clock",
                                 "teleport", "drive-to", "ads",        "app",    "input", "autoplay", "help"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    for (const std::string& name : names) {
        ok("help " + name);
        std::string text = printed();
        // The 7 is the length of "usage: ", so the text must open with that and the command's
        // name.
        EXPECT_EQ(text.substr(0, 7 + name.size()), "usage: " + name) << text;
        // The usage help gives is the one a wrong use of the command is told.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    }
    ok("help frames");
    // The console's own limit of 216000 frames is an hour at 60 frames a second, far above the 600
    // a session allows.
    EXPECT_EQ(printed(), "usage: frames N\n  run N frames of 1/60 s (at most 216000)\n");
    EXPECT_EQ(run("frames many").message, "usage: frames N");
    EXPECT_EQ(run("help fly").message, "unknown command 'fly' (help lists them)");
}
