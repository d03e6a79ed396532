// Recordings played back by the game binary: an autoplay career level and a scripted free ride end
// on the state hash they were recorded with, a replay starts from the recorded store and clock, and
// a file that is malformed, or a run that ends elsewhere, says so and exits non-zero.
#include <gtest/gtest.h>

#include "CurbsideBinary.h"

#include <fstream>
#include <sstream>

#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempDir.h"

namespace {
std::string hashOf(const std::string& output) {
    std::size_t at = output.rfind("state hash ");
    return at == std::string::npos ? std::string() : output.substr(at + 11, 16);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ReplayPlayerTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        return dir.file(name);
    }
    // Records `args` into NAME.rep, then replays it; both must end on one hash.
    std::string recordAndReplay(const std::string& name, const std::string& args) {
        std::string file = dir.file(name + ".rep");
        BinaryRun recorded = runCurbsideBinary(args + " --record '" + file + "'");
        EXPECT_EQ(recorded.code, 0) << recorded.output;
        BinaryRun replayed = runCurbsideBinary("--replay '" + file + "'");
        EXPECT_EQ(replayed.code, 0) << replayed.output;
        EXPECT_EQ(hashOf(replayed.output), hashOf(recorded.output)) << recorded.output << "\n" << replayed.output;
        EXPECT_EQ(hashOf(recorded.output).size(), 16u) << recorded.output;
        EXPECT_NE(replayed.output.find("ended as recorded"), std::string::npos) << replayed.output;
        return readAll(file);
    }

    TempDir dir;
    const std::string assets = std::string(" --assets '") + CURBSIDE_TEST_ASSETS + "'";
};
}  // namespace

// The autopilot is run again from the seed rather than fed its recorded pedals: the file holds no
// inputs at all, only the set-up and the end.
TEST_F(ReplayPlayerTest, AutoplayCareerLevelReplaysToItsHash) {
    std::string text = recordAndReplay("career", "--headless --autoplay career:1:1");
    EXPECT_NE(text.find("\nrun autoplay career:1:1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nstore fresh\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" console "), std::string::npos) << text;
}

TEST_F(ReplayPlayerTest, ScriptedFreeRideReplaysToItsHash) {
    std::string text = recordAndReplay(
        "free", std::string("--headless --script '") + CURBSIDE_SOURCE_DIR + "/tests/scripts/free_ride.con'");
    // Every line the script ran, with the frames run before it; comments are left out.
    EXPECT_NE(text.find("\n0 console \"prefs set VehicleControl string tilt\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" console \"input tilt 0.25 0 -1\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n301 console \"input key C\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("# A free ride"), std::string::npos) << text;
    // Input fed by console lines is theirs: it is not written a second time.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::size_t word = line.find(' ') + 1;
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        EXPECT_EQ(line.compare(word, 8, "console "), 0) << line;
    }
}

// The replay plays on a memory store holding what the recorded run's store held, whatever the store
// holds now, and on the recorded clock.
TEST_F(ReplayPlayerTest, ReplayStartsFromTheRecordedStoreAndClock) {
    std::string save = dir.file("save.sqlite3");
    {
        auto store = PrefsStore::open(save);
        store->setInt("TotalCash", 250);
        store->setFloat("Volume", 0.35f);
        store->setString("Player \"name\"", "Ann Lee");
    }
    std::string script = write("read.con",
                               "get prefs.TotalCash\nget prefs.Volume\nprefs get \"Player \\\"name\\\"\"\n"
                               "prefs set TotalCash int 9\nget clock.now\n");
    std::string file = dir.file("store.rep");
    BinaryRun recorded =
        runCurbsideBinary("--headless --script '" + script + "' --prefs '" + save + "' --record '" + file + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    EXPECT_EQ(PrefsStore::open(save)->getInt("TotalCash"), 9);
    std::string text = readAll(file);
    EXPECT_NE(text.find("\nstore 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nprefs set \"Player \\\"name\\\"\" string \"Ann Lee\"\n"), std::string::npos) << text;

    std::size_t clock = text.find("\nclock ");
    ASSERT_NE(clock, std::string::npos) << text;
    text.replace(clock, text.find('\n', clock + 1) - clock, "\nclock 2030-06-01T08:30:00.000+02:00");
    BinaryRun replayed = runCurbsideBinary("--replay '" + write("store.rep", text) + "'", "", false);
    EXPECT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("prefs.TotalCash = 250\nprefs.Volume = 0.35\n"), std::string::npos)
        << replayed.output;
    EXPECT_NE(replayed.output.find("= \"Ann Lee\"\nclock.now = \"2030-06-01T08:30:00\"\n"), std::string::npos)
        << replayed.output;
    // The save itself is never touched by a replay.
    EXPECT_EQ(PrefsStore::open(save)->getInt("TotalCash"), 9);
}

TEST_F(ReplayPlayerTest, MalformedFilesAndOtherEndsExitNonZeroWithTheReason) {
    std::string script = write("short.con", "load console_basic\nframes 2\n");
    std::string good = dir.file("good.rep");
    BinaryRun recorded =
        runCurbsideBinary("--headless --script '" + script + "'" + assets + " --record '" + good + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const std::string text = readAll(good);
    const std::string hash = hashOf(recorded.output);
    ASSERT_NE(text.find("\n0 console \"load console_basic\"\n1 console \"frames 2\"\nend 3 exit 0\nstate hash " + hash),
              std::string::npos)
        << text;
    const std::string otherHash = std::string(hash[0] == '0' ? "1" : "0") + hash.substr(1);

    struct Case {
        std::string text;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"", 2, "cannot replay"},
        {"# nothing but a comment\n", 2, "it is empty"},
        {"seed 1\n", 2, "line 1: not a replay: it does not start with 'curbside-replay 1'"},
        {replace(text, "curbside-replay 1", "curbside-replay 2"), 2,
         "a replay of format 2, and this build plays format 1"},
        {replace(text, "\nseed 1\n", "\nseed -1\n"), 2, "the seed is a whole number"},
        {replace(text, "\nseed 1\n", "\n"), 2, "an input comes before the seed, clock, store and run lines"},
        {replace(text, "\nstore fresh\n", "\nstore 2\nprefs set A int 1\n"), 2, "the store holds 2 values"},
        {replace(text, "\nrun script\n", "\nrun sideways\n"), 2, "an unknown, repeated or malformed 'run' line"},
        {replace(text, "1 console \"frames 2\"", "1 jump"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 tilt 0 nan 0"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 frame-time 1e9"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 controls 1.5 0 0"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 controls 1 0 0 lights hand-brake"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 controls 1 0 0 sensor 0 0"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 app sleep"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "1 aspect 0"), 2, "not an input line"},
        {replace(text, "1 console \"frames 2\"", "0 console \"frames 2\"\n0 key \"C\"\n-1 clear"), 2,
         "an unknown, repeated or malformed '-1' line"},
        {replace(text, "1 console \"frames 2\"", "1 console \"frames 2\"\n0 clear"), 2,
         "its frame 0 comes before the frame of the line above"},
        {replace(text, "end 3 exit 0", "end 0 exit 0"), 2, "the run ends at frame 0, before its last input"},
        {replace(text, "state hash " + hash, ""), 2, "the end line has no state hash after it"},
        {replace(text, "state hash " + hash, "state hash " + hash + "\n0 clear"), 2,
         "nothing may follow the state hash"},
        {replace(text, "state hash " + hash, "state hash " + hash.substr(0, 15)), 2, "16 hex digits"},
        {replace(text, "\"load console_basic\"", "\"load console_basic"), 2, "unterminated string"},
        // Well formed, but the run does not end where the recording did.
        {replace(text, "state hash " + hash, "state hash " + otherHash), 1,
         "ends on state hash " + hash + " after 3 frames, where the recorded run ended on " + otherHash +
             ": this build plays the run another way"},
        {replace(text, "end 3 exit 0", "end 2 exit 0"), 1,
         "went another way: at the end the recording had run 2 frames, and this build has run 3"},
        {replace(text, "\nend 3 exit 0\nstate hash " + hash, ""), 1,
         "has no end (the recorded run did not finish): played to its last input, 3 frames in"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string file = write("case" + std::to_string(n++) + ".rep", c.text);
        BinaryRun r = runCurbsideBinary("--replay '" + file + "'");
        EXPECT_EQ(r.code, c.code) << c.text << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.text << "\n" << r.output;
    }
    BinaryRun missing = runCurbsideBinary("--replay '" + dir.file("none.rep") + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("cannot open it: No such file or directory"), std::string::npos) << missing.output;
    // A recording never overwrites the script it records.
    BinaryRun onScript = runCurbsideBinary("--headless --script '" + script + "' --record '" + script + "'");
    EXPECT_EQ(onScript.code, 2);
    EXPECT_NE(onScript.output.find("would overwrite " + script + ", which the run reads"), std::string::npos)
        << onScript.output;
    EXPECT_EQ(readAll(script), "load console_basic\nframes 2\n");
    BinaryRun both = runCurbsideBinary("--replay '" + good + "' --seed 2");
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.output.find("--replay takes the run, seed, scene, store and asset folders from its file"),
              std::string::npos)
        << both.output;
}

// A replay is untrusted input (players attach them to bug reports): what one may ask for is bounded
// the same on every machine, and each bound passed is one line and exit 2; whatever the recorder
// writes reads back, and a replay given as a pipe is read once.
TEST_F(ReplayPlayerTest, ReplaysAreHeldToFixedBoundsAndWhatTheRecorderWritesReadsBack) {
    // A script line quoted in a recording takes up to twice its length.
    std::string script = write("long.con", "load console_basic\nframes 2 # " + std::string(60000, '"') + "\n");
    std::string good = dir.file("long.rep");
    BinaryRun recorded =
        runCurbsideBinary("--headless --script '" + script + "'" + assets + " --record '" + good + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    const std::string text = readAll(good);
    BinaryRun replayed = runCurbsideBinary("--replay '" + good + "'");
    EXPECT_EQ(replayed.code, 0) << replayed.output.substr(0, 500);
    EXPECT_NE(replayed.output.find("ended as recorded"), std::string::npos) << replayed.output.substr(0, 500);

    // Piped in, the file is read once (whether it was recorded in a window is read from that one read).
    FILE* p = popen(("cat '" + good + "' | '" + CURBSIDE_BINARY + "' --replay /dev/stdin 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string piped;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) piped.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << piped.substr(0, 500);
    EXPECT_NE(piped.find("ended as recorded"), std::string::npos) << piped.substr(0, 500);

    const std::string frames2 = "1 console \"frames 2 #";
    ASSERT_NE(text.find(frames2), std::string::npos);
    struct Case {
        std::string text, says;
    } cases[] = {
        {replace(text, "end 3 exit 0", "end 10000001 exit 0"),
         "the run ends at frame 10000001, past the longest run a replay holds, 10000000 frames"},
        {replace(text, frames2, "10000001 console \"frames 2 #"),
         "frame 10000001 is past the longest run a replay holds, 10000000 frames"},
        {replace(text, frames2, "1 screen 16384 16384\n" + frames2),
         "a window of 16384 x 16384 pixels; a replay holds windows of at most 8192 a side"},
        {replace(text, "\nstore fresh\n", "\nstore 1\nprefs set \"k\" string \"" + std::string(16385, 'v') + "\"\n"),
         "the store holds 'k': a value of 16385 bytes (a stored value is at most 16384)"},
        {replace(text, "\nstore fresh\n", "\nstore 100001\n"), "a replay's store holds at most 100000 values"},
        {replace(text, frames2, "1 console \"" + std::string(140000, 'x') + "\"\n" + frames2),
         "a line may be at most 132096 bytes"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string file = write("bound" + std::to_string(n++) + ".rep", c.text);
        BinaryRun r = runCurbsideBinary("--replay '" + file + "'");
        EXPECT_EQ(r.code, 2) << c.says << "\n" << r.output.substr(0, 500);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 500);
    }
}
