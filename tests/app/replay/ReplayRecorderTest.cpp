// Host input as a window feeds it is written where it reaches the game and plays back to the same
// state: keys, touches, tilt and clears on Input with frame times that vary with the display; fingers
// on the UI of a window of another size, menu keys and gamepad buttons; a window's held controls.
// The input of a console line is left to the line, and a tilt reported unchanged every frame costs
// no lines.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "TestAssets.h"

#include <functional>
#include <sstream>

#include "app/console/Console.h"
#include "app/host/FrameRunner.h"
#include "app/replay/ReplayControls.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/StateHash.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/TempDir.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

namespace {
using Kind = ReplayEvent::Kind;

// A run as a host drives it: frame `i` of `frames`, with a console at hand.
using Drive = std::function<void(Engine&, Console&, int i)>;

void startRun() {
    Random::seed(7);
    Clock::setUtc(1'800'000'000'000, 60);
}

int count(const ReplayFile& file, Kind kind) {
    int n = 0;
    for (const ReplayEvent& e : file.events) n += e.kind == kind;
    return n;
}

class ReplayRecorderTest : public ::testing::Test {
protected:
    // Records `drive` over `frames` frames of `scene` as a run of kind `run` and reads the file back;
    // `recorded` is the state hash it ended on.
    ReplayFile record(const std::string& scene, int frames, const Drive& drive,
                      ReplayFile::Run run = ReplayFile::Run::Live) {
        std::string why;
        {
            FreshRun fresh;
            Engine engine;
            startRun();
            ReplayFile header;
            header.seed = 7;
            header.scene = scene;
            header.run = run;
            ReplayRecorder recorder;
            EXPECT_TRUE(recorder.start(path, header, why)) << why;
            EXPECT_TRUE(SceneManager::loadNow(scene));
            std::ostringstream out;
            Console console(out);
            for (int i = 0; i < frames; ++i) drive(engine, console, i);
            recorded = StateHash::currentHex();
            EXPECT_TRUE(recorder.finish(0, recorded, why)) << why;
        }
        ReplayFile file;
        EXPECT_TRUE(ReplayFile::load(path, file, why)) << why;
        EXPECT_TRUE(file.ended);
        EXPECT_EQ(file.endFrame, frames);
        EXPECT_EQ(file.stateHash, recorded);
        return file;
    }

    // Plays `file` in a fresh run; `check` looks at the run before it ends. Returns the state hash.
    std::string replay(const ReplayFile& file, const std::function<void()>& check = {}) {
        FreshRun fresh;
        Engine engine;
        startRun();
        EXPECT_TRUE(SceneManager::loadNow(*file.scene));
        std::ostringstream out, report;
        Console console(out);
        ReplayPlayer player(file);
        EXPECT_EQ(player.play(
                      console,
                      [&](double s) {
                          FrameRunner::runFrame(engine, s);
                          return true;
                      },
                      report),
                  0)
            << report.str();
        EXPECT_TRUE(player.inStep()) << player.divergence();
        EXPECT_EQ(player.frames(), file.endFrame);
        if (check) check();
        return StateHash::currentHex();
    }

    TestAssets assets;
    TempDir dir;
    const std::string path = dir.file("drive.rep");
    std::string recorded;
};
}  // namespace

TEST_F(ReplayRecorderTest, DeviceInputAndFrameTimesReplayToTheSameState) {
    // A display whose frames come at uneven times.
    static constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 60, 1.0 / 50, 1.0 / 144, 1.0 / 144, 0.05};
    constexpr int kFrames = 120;
    Vec3 tilt{};
    ReplayFile file = record("camera_chase", kFrames, [&](Engine& engine, Console& console, int i) {
        if (i == 0) console.run("call /HUD/ControlsPanel ControlSelection tilt");
        if (i % 30 == 5) tilt = {0.1f * static_cast<float>(i / 30 + 1), 0, -1};
        if (i >= 5) Input::setTilt(tilt);  // every frame, as a device reports it
        if (i == 10) Input::pressKey("C");
        if (i == 40) Input::addTouch(640, 360, 4.5f, -2);
        if (i == 80) Input::clear();
        if (i == 90) console.run("input key C");
        FrameRunner::runFrame(engine, kFrameTimes[i % 6]);
    });
    EXPECT_EQ(count(file, Kind::Console), 2);
    EXPECT_EQ(count(file, Kind::Key), 1);
    EXPECT_EQ(count(file, Kind::Touch), 1);
    EXPECT_EQ(count(file, Kind::Clear), 1);
    // Four readings, and the one before the clear once more after it.
    EXPECT_EQ(count(file, Kind::Tilt), 5);
    // Only changes: the first cycle starts at the default 1/60 s, every later one changes four times.
    EXPECT_EQ(count(file, Kind::FrameTime), 3 + (kFrames / 6 - 1) * 4);
    EXPECT_EQ(count(file, Kind::Screen), 0);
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

// The consent question answered by a tap on a window twice the reference size: the tap only finds
// "Yes" on that window, so the replay must resize it first.
TEST_F(ReplayRecorderTest, FingersOnAResizedWindowMenuKeysAndGamepadReplayToTheSameState) {
    ReplayFile file = record("Startup", 240, [&](Engine& engine, Console&, int i) {
        if (i == 2) {
            UiLayout::screenWidth = 2560;
            UiLayout::screenHeight = 1440;
            UiPointer::down(UiPointer::kMouse, 960, 880);
        }
        if (i == 3) UiPointer::move(UiPointer::kMouse, 962, 881);
        if (i == 4) UiPointer::up(UiPointer::kMouse, 962, 881);
        if (i == 5) {
            EXPECT_TRUE(AdNetwork::consentGiven) << "the tap missed the Yes button while recording";
            UiPointer::down(4, 100, 100);
        }
        if (i == 6) UiPointer::cancel(4);
        if (i == 200) UiNavigator::key("Down");
        if (i == 201) UiNavigator::gamepadButton("a");
        if (i == 202) UiPointer::cancelAll();
        FrameRunner::runFrame(engine);
    });
    ASSERT_GE(file.events.size(), 2u);
    EXPECT_EQ(file.events[0].kind, Kind::Screen);
    EXPECT_EQ(file.events[0].width, 2560);
    EXPECT_EQ(file.events[1].kind, Kind::FingerDown);
    EXPECT_EQ(file.events[1].finger, UiPointer::kMouse);
    EXPECT_EQ(file.events[1].frame, 2);
    for (Kind k : {Kind::FingerMove, Kind::FingerUp, Kind::FingerCancel, Kind::FingersCancel, Kind::MenuKey,
                   Kind::GamepadButton})
        EXPECT_EQ(count(file, k), 1) << static_cast<int>(k);

    // Answered at once, the start-up has moved on to the splash, where the menu keys tap on to the
    // main menu; on the reference window the tap misses, and only the menu keys answer, too late to
    // leave the start-up.
    std::string scene;
    auto sceneAtEnd = [&] { scene = Engine::get().sceneName(); };
    EXPECT_EQ(replay(file, sceneAtEnd), recorded);
    EXPECT_EQ(scene, "MainMenu");
    ReplayFile small = file;
    small.events.erase(small.events.begin());
    EXPECT_NE(replay(small, sceneAtEnd), recorded);
    EXPECT_EQ(scene, "Startup");
}

// The window's held keys steer through the emulated tilt: only the held controls are written (when
// they change, and a press every time, even two frames running), and the tilt made of them is not.
TEST_F(ReplayRecorderTest, HeldControlsAreWrittenOnChangeAndReplayToTheSameSteering) {
    ReplayControls controls;
    HeldControls held;
    ReplayFile file = record(
        "camera_chase", 90,
        [&](Engine& engine, Console& console, int i) {
            if (i == 0) console.run("call /HUD/ControlsPanel ControlSelection tilt");
            held.throttle = i >= 5 ? 1.0f : 0.0f;
            held.steer = i >= 20 && i < 50 ? -1.0f : 0.0f;
            held.resetPressed = i == 60 || i == 61;
            controls.beforeFrame(engine, held, 1.0f / 60, 1.5f);
            EXPECT_FALSE(held.resetPressed) << "the press was not used up";
            FrameRunner::runFrame(engine);
        },
        ReplayFile::Run::Window);
    std::vector<std::pair<std::int64_t, std::string>> lines;
    for (const ReplayEvent& e : file.events) {
        if (e.kind != Kind::Controls) continue;
        std::string text;
        ReplayFile::appendEvent(text, e);
        lines.emplace_back(e.frame, text);
    }
    const std::vector<std::pair<std::int64_t, std::string>> expected = {
        {5, "5 controls 1 0 0\n"},         {20, "20 controls 1 0 -1\n"},      {50, "50 controls 1 0 0\n"},
        {60, "60 controls 1 0 0 reset\n"}, {61, "61 controls 1 0 0 reset\n"},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(count(file, Kind::Tilt), 0);
    EXPECT_EQ(count(file, Kind::Aspect), 1);

    EXPECT_EQ(replay(file), recorded);
    // The steering is in the controls lines: without them the car goes elsewhere.
    ReplayFile unsteered = file;
    std::erase_if(unsteered.events, [](const ReplayEvent& e) { return e.kind == Kind::Controls; });
    EXPECT_NE(replay(unsteered), recorded);
}

// A window larger than a replay holds (or a line longer, or a run past its longest) would make a file
// that no replay reads: the recording stops before it, keeping what it had, and says why.
TEST_F(ReplayRecorderTest, RecordingStopsBeforeWritingWhatAReplayCannotRead) {
    std::string why;
    {
        FreshRun fresh;
        Engine engine;
        startRun();
        ReplayFile header;
        header.run = ReplayFile::Run::Window;
        ReplayRecorder recorder;
        ASSERT_TRUE(recorder.start(path, header, why)) << why;
        Input::pressKey("A");
        FrameRunner::runFrame(engine);
        LogCapture log;
        UiLayout::screenWidth = UiLayout::kMaxScreenSide + 1;
        Input::pressKey("B");
        FrameRunner::runFrame(engine);
        Input::pressKey("C");
        EXPECT_TRUE(
            log.containsError("stops here: a window of 8193 x 720 pixels; a replay holds windows of at most "
                              "8192 a side"));
        EXPECT_FALSE(recorder.finish(0, StateHash::currentHex(), why));
        UiLayout::screenWidth = 1280;
    }
    EXPECT_NE(why.find("stops before the run's end: a window of 8193 x 720 pixels"), std::string::npos) << why;
    ReplayFile file;
    ASSERT_TRUE(ReplayFile::load(path, file, why)) << why;
    EXPECT_FALSE(file.ended);
    ASSERT_EQ(file.events.size(), 1u);
    EXPECT_EQ(file.events[0].text, "A");
}
