// A drive in the window by key events, recorded with --record, plays back to the state hash it was
// recorded with both headless and in a window: frames of uneven length, held pedals and steering,
// the hand brake, a key the game reads itself, a pause by losing focus and a reset press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "CurbsideBinary.h"
#include "DisplayRequired.h"
#include "FreshRun.h"
#include "PinLoadedLibraries.h"
#include "platform/prefs/TempDir.h"

#include "app/autoplay/Autopilot.h"
#include "app/window/WindowHost.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "state/PrefKeys.h"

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

void windowEvent(WindowHost& host, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(host.window().handle());
    SDL_PushEvent(&e);
}

void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

}  // namespace

TEST(WindowReplayTest, AKeyDriveRecordedInTheWindowReplaysToItsHashHeadlessAndInAWindow) {
    TempDir dir;
    const std::string save = dir.file("save.sqlite3");
    const std::string file = dir.file("drive.rep");
    // Without the first level's steering question: while it is up the arrows move its focus.
    PrefsStore::open(save)->setInt(PrefKeys::kControlsPopUpOnceShow, 1);
    std::string recorded;
    {
        FreshRun fresh;
        Log::setEcho(false, false);
        HostOptions o;
        o.prefsPath = save;
        o.scene = "GamePlay";
        o.seed = 5;
        o.record = file;
        WindowHost host(o);
        std::string why;
        if (!host.start(why)) {
            Log::setEcho(true, false);
            if (!host.window().isOpen() && !displayRequired()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        pinLoadedLibraries();
        Ref<SceneObject> car = Autopilot::playerCar();
        ASSERT_TRUE(car);
        const Vec3 start = car->position();
        // A display whose frames come at uneven times.
        static constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 75, 1.0 / 50, 1.0 / 60, 1.0 / 144};
        for (int i = 0; i < 200; ++i) {
            if (i == 5) key(SDLK_UP, true);
            if (i == 60) key(SDLK_LEFT, true);
            if (i == 90) key(SDLK_LEFT, false);
            if (i == 100) key(SDLK_c, true);
            if (i == 101) key(SDLK_c, false);
            if (i == 120) key(SDLK_SPACE, true);
            if (i == 140) key(SDLK_SPACE, false);
            // Away and back with the pedal down: the pause lets go of it, and the key stays up after.
            if (i == 145) {
                windowEvent(host, SDL_WINDOWEVENT_FOCUS_LOST);
                windowEvent(host, SDL_WINDOWEVENT_FOCUS_GAINED);
            }
            if (i == 150) key(SDLK_UP, false);
            if (i == 170) key(SDLK_r, true);
            if (i == 171) key(SDLK_r, false);
            ASSERT_TRUE(host.frame(kFrameTimes[i % 5], i % 50 == 49));
        }
        EXPECT_GT(Vec3::distance(car->position(), start), 3.0f) << "the keys did not drive the car";
        testing::internal::CaptureStdout();
        EXPECT_EQ(host.finish(), 0);
        recorded = hashOf(testing::internal::GetCapturedStdout());
        Log::setEcho(true, false);
    }
    ASSERT_EQ(recorded.size(), 16u);
    const std::string text = readAll(file);
    EXPECT_NE(text.find("\nrun window\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nstore 1\n"), std::string::npos) << text;
    // What was held and pressed: the pedal, then steering left with it, the hand brake, the pause
    // letting go of the pedal, the reset.
    for (const char* line : {" controls 1 0 0\n", " controls 1 0 -1\n", " controls 1 0 0 hand-brake\n",
                             "\n145 app pause\n145 app resume\n145 controls 0 0 0\n", " controls 0 0 0 reset\n",
                             " key \"C\"\n", " frame-time 0.02\n", "\n0 aspect 1.7777778\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The tilt DrivingControls makes of the keys follows from them: it has no lines of its own.
    EXPECT_EQ(text.find(" tilt "), std::string::npos) << text;

    BinaryRun headless = runCurbsideBinary("--headless --replay '" + file + "'");
    EXPECT_EQ(headless.code, 0) << headless.output;
    EXPECT_EQ(hashOf(headless.output), recorded) << headless.output;
    EXPECT_NE(headless.output.find("ended as recorded"), std::string::npos) << headless.output;

    NoLeakCheck noLeakCheck;
    BinaryRun windowed = runCurbsideBinary("--replay '" + file + "'");
    EXPECT_EQ(windowed.code, 0) << windowed.output;
    EXPECT_EQ(hashOf(windowed.output), recorded) << windowed.output;
    EXPECT_EQ(windowed.output.find("no display"), std::string::npos) << windowed.output;
}
