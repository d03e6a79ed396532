// The desktop settings on a real window: what the command line gives opens the window and is kept
// for the next run, and the console's changes reach the open window at once.
#include "WindowFixture.h"

#include "CurbsideBinary.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/host/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#if CURBSIDE_AUDIO
#include "platform/desktop/audio/AudioDevice.h"
#endif
#include "platform/services/DesktopHost.h"
#include "platform/services/DesktopSettings.h"
#include "state/PrefKeys.h"

namespace {
class WindowSettingsTest : public WindowFixture {
protected:
    void SetUp() override {}  // each test opens its own runs
    void TearDown() override {
        WindowFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A run of the game on the command line `args` (plus this test's save).
    void run(std::vector<std::string> args) {
        host.reset();
        args.insert(args.begin(), {"curbside", "--prefs", save});
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        HostOptions o;
        std::ostringstream out, err;
        ASSERT_EQ(CommandLine::parse(static_cast<int>(argv.size()), argv.data(), o, out, err), -1) << err.str();
        if (!o.scene) o.scene = "MainMenu";
        open(o);
    }
    void windowSize(int& ww, int& wh) { SDL_GetWindowSize(host->window().handle(), &ww, &wh); }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("curbside-window-settings-" + std::to_string(::getpid()));
    std::string save = (dir / "prefs.sqlite3").string();
};
}  // namespace

TEST_F(WindowSettingsTest, TheCommandLineOpensTheWindowAndIsKeptForTheNextRun) {
    run({"--size", "800x600", "--tilt-sensitivity", "2", "--tilt-deadzone", "0.2"});
    if (IsSkipped() || HasFatalFailure()) return;
    int ww = 0, wh = 0;
    windowSize(ww, wh);
    EXPECT_EQ(ww, 800);
    EXPECT_EQ(wh, 600);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.sensitivity, 2);

    DesktopSettings::tiltInUse.sensitivity = DesktopSettings::kDefaultTiltSensitivity;  // as a new process has it
    DesktopSettings::tiltInUse.deadzone = DesktopSettings::kDefaultTiltDeadzone;
    run({});
    windowSize(ww, wh);
    EXPECT_EQ(ww, 800) << "the kept size, with no --size";
    EXPECT_EQ(wh, 600);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.sensitivity, 2);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.deadzone, 0.2f);

    // From the console: `call DesktopSettings::setWindowSize 640 480`, then full screen and back.
    ASSERT_TRUE(DesktopSettings::setWindowSize(640, 480));
    frames(2, 1);
    windowSize(ww, wh);
    EXPECT_EQ(ww, 640);
    EXPECT_EQ(wh, 480);
    DesktopSettings::setFullscreen(true);
    frames(2, 1);
    EXPECT_TRUE(host->window().fullscreen());
    DesktopSettings::setFullscreen(false);
    frames(2, 1);
    EXPECT_FALSE(host->window().fullscreen());

    // The player drags the window to another size and closes it: it opens at that size next time.
    host->window().resize(900, 500);
    frames(2, 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host->frame(1.0 / 60, false));
    host->finish();
    run({"--windowed"});
    windowSize(ww, wh);
    EXPECT_EQ(ww, 900);
    EXPECT_EQ(wh, 500);
    EXPECT_EQ(DesktopSettings::fullscreen(), false);
}

#if CURBSIDE_AUDIO
// The volumes reach the sound device as it opens, from the command line or as kept, and at once
// when changed from the console while the window runs.
TEST_F(WindowSettingsTest, TheVolumesReachTheSoundDeviceAndAreKeptForTheNextRun) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Restore {
        ~Restore() { unsetenv("SDL_AUDIODRIVER"); }
    } restore;
    run({"--volume", "0.9", "--music-volume", "0.3", "--effects-volume", "0.6"});
    if (IsSkipped() || HasFatalFailure()) return;
    AudioDevice* device = AudioDevice::current();
    ASSERT_TRUE(device) << "the dummy output opens";
    EXPECT_FLOAT_EQ(device->volume(), 0.9f);
    EXPECT_FLOAT_EQ(device->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(device->effectsVolume(), 0.6f);

    run({});
    device = AudioDevice::current();
    ASSERT_TRUE(device);
    EXPECT_FLOAT_EQ(device->volume(), 0.9f) << "as kept, with no option given";
    EXPECT_FLOAT_EQ(device->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(device->effectsVolume(), 0.6f);

    // `call DesktopSettings::setMusicVolume 0.7`: heard at once, and only the music.
    DesktopSettings::setMusicVolume(0.7f);
    DesktopSettings::setEffectsVolume(0);
    EXPECT_FLOAT_EQ(device->musicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(device->effectsVolume(), 0);
    EXPECT_FLOAT_EQ(device->volume(), 0.9f);
    host.reset();
    EXPECT_FLOAT_EQ(PrefsStore::open(save)->getFloat(DesktopSettings::kMusicVolumeKey), 0.7f);
}
#endif

TEST_F(WindowSettingsTest, AReplayLeansThroughTheRecordedTiltSettings) {
    // Tilt steering, at half the usual lean: the held key's tilt, and so the drive, follow from it.
    {
        std::unique_ptr<Prefs> store = PrefsStore::open(save);
        store->setString(PrefKeys::kVehicleControl, "tilt");
        store->setInt(PrefKeys::kControlsPopUpOnceShow, 1);
    }
    const std::string file = (dir / "tilt.rep").string();
    run({"--tilt-sensitivity", "0.5", "--record", file, "--scene", "GamePlay"});
    if (IsSkipped() || HasFatalFailure()) return;
    auto key = [](SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&e);
    };
    key(SDLK_UP, true);
    key(SDLK_RIGHT, true);
    frames(150);
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f) << "the key leans as far as the setting says";
    testing::internal::CaptureStdout();
    EXPECT_EQ(host->finish(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string recorded = out.substr(out.rfind("state hash ") + 11, 16);
    host.reset();

    DesktopSettings::tiltInUse.sensitivity = DesktopSettings::kDefaultTiltSensitivity;  // as a new process has it
    BinaryRun headless = runCurbsideBinary("--headless --replay '" + file + "'");
    EXPECT_EQ(headless.code, 0) << headless.output;
    EXPECT_NE(headless.output.find("state hash " + recorded), std::string::npos) << headless.output;
}

// The disk fills while the player plays in the window (a file size limit, as the headless test has
// it): the game plays on in memory, and closing the window says what it did not save.
TEST_F(WindowSettingsTest, ClosingAfterTheDiskFilledSaysWhatWasNotSaved) {
    run({});
    if (IsSkipped() || HasFatalFailure()) return;
    LogCapture log;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const std::string big(16 * 1024, 'v');
    for (int i = 0; i < 16; ++i) Prefs::current().setString("big" + std::to_string(i), big);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_FALSE(Prefs::current().persistent());
    frames(2, 1);
    EXPECT_EQ(host->finish(), 0);
    EXPECT_TRUE(log.containsError("prefs: quitting without having saved to " + save)) << log.errorCount();
    host.reset();
    EXPECT_EQ(PrefsStore::open(save)->getString("big15", "none"), "none");
}

// A size larger than the display (kept from a bigger one, or asked for) opens fitted to it, in its
// shape; the virtual display here is 1280 x 720.
TEST_F(WindowSettingsTest, ASizeLargerThanTheDisplayOpensFitted) {
    run({"--size", "2560x1440"});
    if (IsSkipped() || HasFatalFailure()) return;
    frames(2, 1);
    int ww = 0, wh = 0;
    windowSize(ww, wh);
    int roomW = 0, roomH = 0;
    ASSERT_TRUE(static_cast<const DesktopHost&>(*host).displaySize(roomW, roomH));
    EXPECT_LE(ww, roomW);
    EXPECT_LE(wh, roomH);
    EXPECT_NEAR(static_cast<double>(ww) / wh, 16.0 / 9, 0.02);
}
