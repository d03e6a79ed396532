// The in-game console's session without a window: what reaches the scrollback and in what order,
// the frame cap, the bounded scrollback and the history the arrow keys walk.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <algorithm>
#include <sstream>

#include "app/console/Console.h"
#include "app/console/ConsoleSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
using Kind = ConsoleSession::Line::Kind;

// Runs console lines through a ConsoleSession and reads back its scrollback, with no window
// involved. The session wraps a Console that writes to a string stream standing for the terminal,
// so a test can tell what was captured from what leaked through. shown() turns the scrollback into
// marked strings, which lets one comparison check text, kind and order together. Log echo is off
// during each test and put back afterwards. The members are built in the order declared, since the
// console needs the stream and the session needs the console.
class ConsoleSessionTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false, false); }
    void TearDown() override { Log::setEcho(true, false); }

    // The scrollback from line `first` on, each line marked with its kind.
    std::vector<std::string> shown(std::size_t first = 0) const {
        std::vector<std::string> out;
        const auto& lines = session.lines();
        for (std::size_t i = first; i < lines.size(); ++i) {
            const char* mark = lines[i].kind == Kind::Input    ? "in  "
                               : lines[i].kind == Kind::Output ? "out "
                               : lines[i].kind == Kind::Log    ? "log "
                                                               : "err ";
            out.push_back(mark + lines[i].text);
        }
        return out;
    }

    FreshRun fresh;
    Engine engine;
    std::ostringstream terminal;
    Console console{terminal};
    ConsoleSession session{console};
};
}  // namespace

TEST_F(ConsoleSessionTest, ALineItsOutputAndItsFailureGoToTheScrollbackNotTheTerminal) {
    session.submit("get time.scale");
    session.submit("expect time.scale == 2");
    session.submit("bogus 1");
    // The lexer turns the \n escape into a real line break, so the printed path spans two
    // scrollback entries, while the value after the equals sign is printed with the break escaped
    // again.
    session.submit("get \"two\\nlines\"");
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "in  > get time.scale",
                           "out time.scale = 1.0",
                           "in  > expect time.scale == 2",
                           "err FAIL: time.scale = 1.0, expected == 2",
                           "in  > bogus 1",
                           "err ERROR: unknown command 'bogus' (help lists them)",
                           "in  > get \"two\\nlines\"",
                           "out two",
                           "out lines = \"two\\nlines\"",
                       }))
        << "one entry per screen line";
    EXPECT_EQ(terminal.str(), "");

    // Marks where the next submission begins: help[0] is the echoed input line, so the first line
    // of output is help[1].
    std::size_t first = session.lines().size();
    session.submit("help");
    std::vector<std::string> help = shown(first);
    ASSERT_GT(help.size(), 10u);
    EXPECT_EQ(help[1], "out Commands (help COMMAND gives its usage):");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_TRUE(std::find_if(help.begin(), help.end(),
                             [](const std::string& l) { return l.rfind("out   frames ", 0) == 0; }) != help.end());
    EXPECT_EQ(terminal.str(), "");

    // The console writes where it did before once the line has run.
    EXPECT_TRUE(console.run("get time.scale").outcome == Console::Result::Outcome::Ok);
    // Only this last command is in the stream, so the redirection made for submit has been undone.
    EXPECT_EQ(terminal.str(), "time.scale = 1.0\n");
}

TEST_F(ConsoleSessionTest, LogLinesShowOnlyWhileOpenAfterWhatTheCommandPrintedBeforeThem) {
    // Logged while the session is still closed, so it must be missing from the expected list
    // below.
    Log::debug("before opening");
    session.open();
    EXPECT_TRUE(session.isOpen());
    Log::debug("while open");
    Log::error("something broke");
    // The handler mixes its own output with a log line. The text printed before the log line has
    // to be moved to the scrollback first, or "logged second" would come out ahead of "printed
    // first".
    console.addCommand("print-then-log", {"print-then-log", "prints, logs, prints"},
                       [](Console& c, const std::vector<ConsoleWord>&) {
                           c.out() << "printed first\n";
                           Log::debug("logged second");
                           c.out() << "printed third\n";
                           return Console::Result::ok();
                       });
    session.submit("print-then-log");
    session.close();
    Log::debug("after closing");
    // An error log line takes the err mark and carries an "error: " prefix, unlike a debug line,
    // which is marked log and shown as written.
    EXPECT_EQ(shown(), (std::vector<std::string>{"log while open", "err error: something broke", "in  > print-then-log",
                                                 "out printed first", "log logged second", "out printed third"}));
}

TEST_F(ConsoleSessionTest, RunsOfFramesBeyondTheCapAreRefusedWithoutRunningAnyFrame) {
    struct Case {
        const char* line;
        bool refused;
    };
    // At 60 frames a second the cap of 600 frames equals 10 s, so "wait 10" just fits, while "wait
    // 10.01" asks for 600.6 frames. The longest count is too big for a 64-bit integer and must be
    // refused like the others rather than wrap to a small number.
    const Case cases[] = {
        {"frames 600", false}, {"wait 10", false},   {"frames 601", true},
        {"wait 10.01", true},  {"wait 99999", true}, {"frames 99999999999999999999999", true},
    };
    for (const Case& c : cases) {
        std::int64_t before = Time::frameCount();
        std::size_t first = session.lines().size();
        session.submit(c.line);
        std::vector<std::string> lines = shown(first);
        if (c.refused) {
            EXPECT_EQ(Time::frameCount(), before) << c.line;
            // A refusal leaves the echoed input and one error line; an accepted run leaves just
            // the echo.
            ASSERT_EQ(lines.size(), 2u) << c.line;
            EXPECT_NE(lines[1].find("at most 600 frames (10 s of game time)"), std::string::npos) << lines[1];
        } else {
            EXPECT_EQ(Time::frameCount(), before + 600) << c.line;
            EXPECT_EQ(lines.size(), 1u) << c.line;
        }
    }
    // Malformed counts are the console's to name.
    session.submit("frames many");
    // The session's cap message must not replace the usage error when the count is no number.
    EXPECT_EQ(session.lines().back().text.rfind("ERROR: usage: frames", 0), 0u) << session.lines().back().text;
}

TEST_F(ConsoleSessionTest, TheScrollbackKeepsTheNewestLinesAndCutsLongOnes) {
    session.open();
    for (std::size_t i = 0; i < ConsoleSession::kMaxLines + 5; ++i) Log::debug("line " + std::to_string(i));
    ASSERT_EQ(session.lines().size(), ConsoleSession::kMaxLines);
    EXPECT_EQ(session.lines().front().text, "line 5");
    // This total goes on counting lines that have been dropped, unlike lines().size().
    EXPECT_EQ(session.linesAdded(), ConsoleSession::kMaxLines + 5);

    // Seven characters over the limit: the kept part is exactly the limit long, and the note
    // giving the number cut is added on top of it.
    Log::debug(std::string(ConsoleSession::kMaxLineChars + 7, 'x'));
    EXPECT_EQ(session.lines().back().text,
              std::string(ConsoleSession::kMaxLineChars, 'x') + " ... (7 more characters)");
}

TEST_F(ConsoleSessionTest, HistoryWalksBackAndForthAndReturnsToTheDraft) {
    // With no history there is nothing older, and the attempt must not start a walk.
    EXPECT_EQ(session.historyOlder("typed"), nullptr);
    for (const char* line : {"get time.scale", "seed 4", "seed 4", "   ", "frames 1"}) session.submit(line);
    EXPECT_EQ(session.history(), (std::vector<std::string>{"get time.scale", "seed 4", "frames 1"}))
        << "blank lines and repeats stay out";

    EXPECT_EQ(session.historyNewer(), nullptr) << "not walking yet";
    // The first step back stores the text being typed as the draft. Later steps ignore their
    // argument, which is why "half typ" is what returns at the end, not "ignored".
    EXPECT_EQ(*session.historyOlder("half typ"), "frames 1");
    EXPECT_EQ(*session.historyOlder("ignored"), "seed 4");
    EXPECT_EQ(*session.historyOlder(""), "get time.scale");
    EXPECT_EQ(session.historyOlder(""), nullptr) << "the oldest stays";
    EXPECT_EQ(*session.historyNewer(), "seed 4");
    EXPECT_EQ(*session.historyNewer(), "frames 1");
    // One step past the newest entry gives the draft back and ends the walk, so the next step
    // returns null.
    EXPECT_EQ(*session.historyNewer(), "half typ");
    EXPECT_EQ(session.historyNewer(), nullptr);

    // Running a line starts the walk again from the newest.
    EXPECT_EQ(*session.historyOlder(""), "frames 1");
    session.submit("seed 5");
    EXPECT_EQ(*session.historyOlder(""), "seed 5");

    // Seeds 0 to 149 go in and seed 50 is the oldest left, so the newest 100 entries are kept.
    for (int i = 0; i < 150; ++i) session.submit("seed " + std::to_string(i));
    EXPECT_EQ(session.history().size(), ConsoleSession::kMaxHistory);
    EXPECT_EQ(session.history().front(), "seed 50");
}
