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
    // The quotes keep an asset path with spaces in one piece.
    return runCurbsideBinary(args + " --assets '" + CURBSIDE_TEST_ASSETS + "'", stdinFile);
}

// Gives each test a scratch directory of its own for the scripts and console input it feeds the
// binary. `write()` puts a file there and returns its path; `script()` writes the text and runs it
// headless.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("curbside-console-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left over from an earlier run is no error; files of the same name in it are
        // simply overwritten.
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the binary opens the file.
        std::ofstream(p) << text;
        return p.string();
    }
    RunResult script(const std::string& text) {
        // Every call reuses s.con, so scripts within one test have to run one after another.
        return runCurbside("--headless --prefs :memory: --script '" + write("s.con", text) + "'");
    }
    fs::path dir_;
};
}  // namespace

// The cases fix what the codes mean: 0 when every line held, 1 when a well-formed line did not
// hold (FAIL), 2 when a line could not be understood or carried out (ERROR).
TEST_F(ScriptRunnerTest, ExitCodesSayWhetherEverythingHeld) {
    struct Case {
        const char* script;
        int code;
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
        {"frames 1\nfly away\nframes 1\n", 2, "ERROR line 2: unknown command 'fly'\n"},
        {"load console_basic\nget @ConsoleProbe.foo\n", 2, "ERROR line 2: unknown field 'foo' in @ConsoleProbe.foo\n"},
        {"load console_basic\nset @ConsoleProbe.count many\n", 2,
         "ERROR line 2: bad value 'many': 'many' is not a value of type int in @ConsoleProbe.count\n"},
        {"load console_missing\n", 2, "ERROR line 1: cannot load scene 'console_missing'\n"},
    };
    for (const Case& c : cases) {
        RunResult r = script(c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.output;
        // The expected text may stand anywhere in the output, but its closing newline pins the end
        // of the line, so extra words after a message are caught.
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.script << "\n--- got:\n" << r.output;
    }
}

TEST_F(ScriptRunnerTest, ScriptStopsAtItsFirstFailure) {
    RunResult r = script("load console_basic\nexpect @ConsoleProbe.count == 0\nget scene.name\n");
    EXPECT_EQ(r.code, 1);
    // The get after the failed expect would have printed this, so its absence shows the script
    // went no further.
    EXPECT_EQ(r.output.find("scene.name ="), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, SecretsNeverReachTheOutput) {
    RunResult r = script("load console_basic\ncall @ConsoleProbe Say @ConsoleProbe.label\nget @ConsoleProbe.apiKey\n");
    EXPECT_EQ(r.code, 2);
    // The search is for the secret's value in both captured streams, so an error message that
    // quoted it would fail the test too.
    EXPECT_EQ(r.output.find("probe-secret-0451"), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, InteractiveConsoleReportsErrorsAndGoesOnToTheEnd) {
    std::string in = write("in.txt",
                           "load console_basic\nget @ConsoleProbe.nope\nexpect @ConsoleProbe.count == 9\n"
                           "call @ConsoleProbe Add 2 3\nget @ConsoleProbe.count\n");
    RunResult r = runCurbside("--headless --console --prefs :memory:", in);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("ERROR line 2: unknown field 'nope'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("FAIL line 3: @ConsoleProbe.count = 3, expected == 9"), std::string::npos) << r.output;
    // This is what Add 2 3 returns, printed by a line that comes after both errors. The count read
    // next is still 3, so the call left it alone.
    EXPECT_NE(r.output.find("= 5\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("@ConsoleProbe.count = 3\n"), std::string::npos) << r.output;
}

TEST_F(ScriptRunnerTest, CommandLineRefusesUnknownOptionsAndExplainsItself) {
    RunResult bad = runCurbside("--headless --fly");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--fly"), std::string::npos) << bad.output;

    RunResult help = runCurbside("--help");
    EXPECT_EQ(help.code, 0);
    // Only the mention of each option is checked, not its wording. A new option is covered once it
    // is added to this list.
    for (const char* option :
         {"--headless", "--script", "--console", "--scene", "--seed", "--prefs", "--assets", "--demo"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;

    RunResult missing = runCurbside("--headless --prefs :memory: --script /nonexistent/x.con");
    // A script that cannot be opened gives the same code as a bad option or a bad line.
    EXPECT_EQ(missing.code, 2) << missing.output;
}
