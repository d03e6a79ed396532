// The curbside binary end to end: script exit codes and their reports, the interactive console,
// and the command line's own errors.
#include <gtest/gtest.h>

#include "CurbsideBinary.h"

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

using RunResult = BinaryRun;

// The binary against the test asset root, with both streams captured.
RunResult runCurbside(const std::string& args, const std::string& stdinFile = "") {
    // The asset root is added to every run here, --help and the refused options included, so a
    // test lists only the arguments it is about. The single quotes keep a path with spaces in one
    // argument.
    return runCurbsideBinary(args + " --assets '" + CURBSIDE_TEST_ASSETS + "'", stdinFile);
}

// Each test gets a directory of its own: SetUp makes it, write() and script() fill it, and
// TearDown deletes it with all it holds. The tests talk to the binary only through arguments,
// files and standard input, and judge it by exit code and captured text.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two different tests of this fixture never write
        // to the same s.con or in.txt, even when they run at the same time.
        dir_ = fs::temp_directory_path() /
               ("curbside-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory that already exists is no error here, and write() truncates the files it
        // finds, so leftovers of a run that was cut short do not get in the way.
        fs::create_directories(dir_);
    }
    // gtest calls this after a failed assertion too, so a failing test also removes its files.
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path reaches the binary. A second call with the same name replaces the text.
        std::ofstream(p) << text;
        return p.string();
    }
    // Writes the text to s.con, replacing the script of the call before, and runs the binary on
    // it. Each call is a new process, so a scene loaded by one case is not there for the next.
    RunResult script(const std::string& text) {
        return runCurbside("--headless --prefs :memory: --script '" + write("s.con", text) + "'");
    }
    fs::path dir_;
};
}  // namespace

// Pins three codes: 0 when each line held, 1 when the script was understood but the scene did not
// answer as asked, 2 when a line could not be carried out as written, such as an unknown command
// or field, a bad value or a scene that does not load.
TEST_F(ScriptRunnerTest, ExitCodesSayWhetherEverythingHeld) {
    struct Case {
        const char* script;
        int code;
        // A piece that must appear somewhere in the output, not the whole of it.
        const char* output;
    };
    const Case cases[] = {
        {"load console_basic\nexpect @ConsoleProbe.count == 3\nget @ConsoleProbe.label\n", 0,
         "@ConsoleProbe.label = \"hello\"\n"},
        {"load console_basic\n# a comment\n\nexpect @ConsoleProbe.count == 4\nget scene.name\n", 1,
         "FAIL line 4: @ConsoleProbe.count = 3, expected == 4\n"},
        {"load console_basic\nexpect-log \"never written\"\n", 1,
         "FAIL line 2: no line in the log window contains \"never written\"\n"},
        {"load console_basic\npress /Buttons/Locked\n", 1, "FAIL line 2: button /Buttons/Locked is not interactable\n"},
        {"load console_basic\nget @ConsoleProbe.target.parent\nget @ConsoleProbe.target.parent.name\n", 1,
         "@ConsoleProbe.target.parent = none\nFAIL line 3: step '.name' through none in "
         "@ConsoleProbe.target.parent.name\n"},
        {"load console_basic\nexpect @ConsoleProbe.partner.target.name == x\n", 1,
         "FAIL line 2: step '.name' through none in @ConsoleProbe.partner.target.name\n"},
        {"frames 1\nfly away\nframes 1\n", 2, "ERROR line 2: unknown command 'fly' (help lists them)\n"},
        {"load console_basic\nget @ConsoleProbe.foo\n", 2, "ERROR line 2: unknown field 'foo' in @ConsoleProbe.foo\n"},
        {"load console_basic\nset @ConsoleProbe.count many\n", 2,
         "ERROR line 2: bad value 'many': 'many' is not a value of type int in @ConsoleProbe.count\n"},
        {"load console_missing\n", 2, "ERROR line 1: cannot load scene 'console_missing'\n"},
    };
    for (const Case& c : cases) {
        RunResult r = script(c.script);
        // The checks are EXPECT, not ASSERT, so one wrong case does not hide the ones after it;
        // the script text in the message tells which case it was.
        EXPECT_EQ(r.code, c.code) << c.script << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.script << "\n--- got:\n" << r.output;
    }
}

TEST_F(ScriptRunnerTest, ScriptStopsAtItsFirstFailure) {
    RunResult r = script("load console_basic\nexpect @ConsoleProbe.count == 0\nget scene.name\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.output.find("scene.name ="), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, SecretsNeverReachTheOutput) {
    RunResult r = script("load console_basic\ncall @ConsoleProbe Say @ConsoleProbe.label\nget @ConsoleProbe.apiKey\n");
    EXPECT_EQ(r.code, 2);
    // The search covers all the captured text, so a value quoted inside an error message would
    // fail the test just as a printed result would.
    EXPECT_EQ(r.output.find("probe-secret-0451"), std::string::npos) << r.output;
}

// The same kinds of mistakes that end a script are fed through standard input; here each is
// reported and the next line still runs.
TEST_F(ScriptRunnerTest, InteractiveConsoleReportsErrorsAndGoesOnToTheEnd) {
    std::string in = write("in.txt",
                           "load console_basic\nget @ConsoleProbe.nope\nexpect @ConsoleProbe.count == 9\n"
                           "call @ConsoleProbe Add 2 3\nget @ConsoleProbe.count\n");
    RunResult r = runCurbside("--headless --console --prefs :memory:", in);
    // The code a script of the same lines would have stopped with: the unknown field, a script error.
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("ERROR line 2: unknown field 'nope'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("FAIL line 3: @ConsoleProbe.count = 3, expected == 9"), std::string::npos) << r.output;
    // The result of Add 2 3, printed by a call that comes after both failures.
    EXPECT_NE(r.output.find("= 5\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("@ConsoleProbe.count = 3\n"), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, CommandLineRefusesUnknownOptionsAndExplainsItself) {
    RunResult bad = runCurbside("--headless --fly");
    EXPECT_EQ(bad.code, 2);
    // Only the option's name is required, so the wording of the refusal may change freely.
    EXPECT_NE(bad.output.find("--fly"), std::string::npos) << bad.output;

    // Asking for help counts as success, unlike the refusal above, and has to work with the asset
    // option that runCurbside adds.
    RunResult help = runCurbside("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option :
         {"--headless", "--script", "--console", "--scene", "--seed", "--prefs", "--assets", "--demo"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;

    // A script file that is not there ends with the same code as an error inside a script.
    RunResult missing = runCurbside("--headless --prefs :memory: --script /nonexistent/x.con");
    EXPECT_EQ(missing.code, 2) << missing.output;
}

// The first problem decides the exit code, not the last or the most severe. In the second case a
// failed expect (1) comes before an unknown field (2) and the code is 1; in the third an unknown
// command (2) comes before a failed expect (1) and the code is 2.
TEST_F(ScriptRunnerTest, InteractiveConsoleExitCodeSaysWhetherEverythingHeld) {
    struct Case {
        const char* input;
        int code;
    };
    const Case cases[] = {
        {"load console_basic\nexpect @ConsoleProbe.count == 3\n", 0},
        {"load console_basic\nexpect @ConsoleProbe.count == 9\nget @ConsoleProbe.nope\n", 1},
        {"load console_basic\nfly\nexpect @ConsoleProbe.count == 9\n", 2},
    };
    for (const Case& c : cases) {
        // in.txt is rewritten for each case and given as standard input, so the end of the file is
        // what ends the session.
        RunResult r = runCurbside("--headless --console", write("in.txt", c.input));
        EXPECT_EQ(r.code, c.code) << c.input << r.output;
    }
}

TEST_F(ScriptRunnerTest, ScriptsThatCannotBeReadAreErrors) {
    // A path that exists but is no file, which must get a message of its own and not pass for an
    // empty script.
    fs::create_directories(dir_ / "folder");
    struct Case {
        // Strings and not literals, since both paths and the first message are built from dir_ at
        // run time.
        std::string path;
        std::string output;
    };
    const Case cases[] = {
        {(dir_ / "folder").string(), "cannot read script '" + (dir_ / "folder").string() + "': it is a directory"},
        {(dir_ / "missing.con").string(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        RunResult r = runCurbside("--headless --script '" + c.path + "'");
        EXPECT_EQ(r.code, 2) << c.path << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
    }
}

// Limits hold before any work is done: a line has at most 65536 bytes, and one command runs at
// most 216000 frames, which is 3600 s at 60 frames a second.
TEST_F(ScriptRunnerTest, RunawayInputIsRefusedAndNamed) {
    struct Case {
        std::string script;
        const char* output;
    };
    // 216001 is the first count past the limit. The count of 23 digits does not fit in 64 bits and
    // must still get the limit's message. Waits are turned into frames first: 999999999 s times 60
    // is 59999999940, and 3600.01 s is 216000.6 frames, rounded up to 216001.
    const Case cases[] = {
        // Even a comment: the line is refused before anything reads what it says.
        {"frames 1\n# " + std::string(70000, 'a') + "\nframes 1\n",
         "ERROR line 2: a line may be at most 65536 bytes; this one is longer\n"},
        {"frames 1000000000000\n",
         "ERROR line 1: frames 1000000000000: one command runs at most 216000 frames (3600 s of game time)\n"},
        {"frames 99999999999999999999999\n", "one command runs at most 216000 frames"},
        {"frames 216001\n", "ERROR line 1: frames 216001: one command runs at most 216000 frames"},
        {"wait 999999999\n",
         "ERROR line 1: wait 999999999: that is 59999999940 frames; one command runs at most 216000 frames"},
        {"wait 3600.01\n", "ERROR line 1: wait 3600.01: that is 216001 frames"},
        {"load console_basic\ndrive-to /Buttons 1e30\n", "SECONDS must be a positive number up to 3600"},
    };
    for (const Case& c : cases) {
        RunResult r = script(c.script);
        // Script and output are cut in the messages, since one of the scripts holds a line of
        // 70000 letters.
        EXPECT_EQ(r.code, 2) << c.script.substr(0, 40) << r.output.substr(0, 400);
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output.substr(0, 400);
    }
    // Endless input ends at its first 64 KiB.
    RunResult zero = runCurbside("--headless --script /dev/zero");
    EXPECT_EQ(zero.code, 2) << zero.output;
    EXPECT_NE(zero.output.find("ERROR line 1: a line may be at most 65536 bytes"), std::string::npos) << zero.output;
}

TEST_F(ScriptRunnerTest, ErrorLinesQuoteLittleOfTheInputAndEscapeControlCharacters) {
    // The word has 3 + 300 + 4 = 307 bytes. The message quotes the first 200 of them, "fly" and
    // 197 x's, then gives the full length; the control character lies beyond the cut.
    RunResult r = script("fly" + std::string(300, 'x') + "\x1b[2J\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("ERROR line 1: unknown command 'fly" + std::string(197, 'x') + "... (307 bytes)'"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;

    // Short enough to be quoted whole, so here the control characters themselves must be written
    // out: the expected text has a backslash, an x and two digits in place of each raw byte, which
    // a terminal would otherwise act on.
    r = script("frames 1\nfly\x1b[2J\x07x\n");
    EXPECT_NE(r.output.find("ERROR line 2: unknown command 'fly\\x1b[2J\\x07x'"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
}
