// Host input as a window feeds it (keys, touches, tilt, clears, frame times that vary with the
// display) is written where it reaches Input and plays back to the same state; the input of a
// console line is left to the line, and a tilt reported unchanged every frame costs no lines.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "TestAssets.h"

#include <sstream>

#include "app/Console.h"
#include "app/FrameRunner.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/StateHash.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/TempDir.h"

namespace {
using Kind = ReplayEvent::Kind;

// A display whose frames come at uneven times.
constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 60, 1.0 / 50, 1.0 / 144, 1.0 / 144, 0.05};
constexpr int kFrames = 120;

void startRun() {
    Random::seed(7);
    Clock::setUtc(1'800'000'000'000, 60);
}

int count(const ReplayFile& file, Kind kind) {
    int n = 0;
    for (const ReplayEvent& e : file.events) n += e.kind == kind;
    return n;
}

// Plays `file` in a fresh run and returns the state hash it ends on.
std::string replay(const ReplayFile& file) {
    FreshRun fresh;
    Engine engine;
    startRun();
    EXPECT_TRUE(SceneManager::loadNow(*file.scene));
    std::ostringstream out, report;
    Console console(out);
    ReplayPlayer player(file);
    EXPECT_EQ(player.play(
                  console, [&](double s) { FrameRunner::runFrame(engine, s); }, report),
              0)
        << report.str();
    EXPECT_TRUE(player.inStep()) << player.divergence();
    EXPECT_EQ(player.frames(), kFrames);
    return StateHash::currentHex();
}
}  // namespace

TEST(ReplayRecorder, HostInputAndFrameTimesReplayToTheSameState) {
    TestAssets assets;
    TempDir dir;
    const std::string path = dir.file("drive.rep");
    std::string recorded, why;
    {
        FreshRun fresh;
        Engine engine;
        startRun();
        ReplayFile header;
        header.seed = 7;
        header.scene = "camera_chase";
        ReplayRecorder recorder;
        ASSERT_TRUE(recorder.start(path, header, why)) << why;
        ASSERT_TRUE(SceneManager::loadNow("camera_chase"));
        std::ostringstream out;
        Console console(out);
        ASSERT_EQ(console.run("call /HUD/ControlsPanel ControlSelection tilt").outcome, Console::Result::Outcome::Ok);
        Vec3 tilt{};
        for (int i = 0; i < kFrames; ++i) {
            if (i % 30 == 5) tilt = {0.1f * static_cast<float>(i / 30 + 1), 0, -1};
            if (i >= 5) Input::setTilt(tilt);  // every frame, as a device reports it
            if (i == 10) Input::pressKey("C");
            if (i == 40) Input::addTouch(640, 360, 4.5f, -2);
            if (i == 80) Input::clear();
            if (i == 90) console.run("input key C");
            FrameRunner::runFrame(engine, kFrameTimes[i % 6]);
        }
        recorded = StateHash::currentHex();
        ASSERT_TRUE(recorder.finish(0, recorded, why)) << why;
    }

    ReplayFile file;
    ASSERT_TRUE(ReplayFile::load(path, file, why)) << why;
    ASSERT_TRUE(file.ended);
    EXPECT_EQ(file.endFrame, kFrames);
    EXPECT_EQ(file.stateHash, recorded);
    EXPECT_EQ(count(file, Kind::Console), 2);
    EXPECT_EQ(count(file, Kind::Key), 1);
    EXPECT_EQ(count(file, Kind::Touch), 1);
    EXPECT_EQ(count(file, Kind::Clear), 1);
    // Four readings, and the one before the clear once more after it.
    EXPECT_EQ(count(file, Kind::Tilt), 5);
    // Only changes: the first cycle starts at the default 1/60 s, every later one changes four times.
    EXPECT_EQ(count(file, Kind::FrameTime), 3 + (kFrames / 6 - 1) * 4);
    for (const ReplayEvent& e : file.events) {
        if (e.kind == Kind::Touch) {
            EXPECT_EQ(e.frame, 40);
            EXPECT_EQ(e.values[2], 4.5f);
        }
        if (e.kind == Kind::FrameTime && e.frame == 3) {
            EXPECT_EQ(e.seconds, 1.0 / 144);
        }
    }

    EXPECT_EQ(replay(file), recorded);

    // The frame times decide where the run gets to: the same inputs at 1/60 s a frame end elsewhere.
    ReplayFile even = file;
    std::erase_if(even.events, [](const ReplayEvent& e) { return e.kind == Kind::FrameTime; });
    EXPECT_NE(replay(even), recorded);
}
