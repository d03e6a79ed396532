// The window settings the options panel steps through: ranges, the size cycle and the running desktop host.
#include "frontend/WindowOptions.h"

#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/FakeDesktopHost.h"

namespace {
// Each test gets a fixture of its own, and with it a fresh run. The first two tests work on the
// stored settings with no desktop host, while the others create one to see what reaches the
// window.
struct WindowOptionsTest : ::testing::Test {
    FreshRun run;
};
}  // namespace

TEST_F(WindowOptionsTest, StepsStopAtTheRangeEndsAndLandOnTheGrid) {
    struct Case {
        const char* key;
        float stored;
        void (*step)(int);
        int direction;
        float expected;
    };
    // The rows cover both ends of the ranges: 0.1 to 5 for sensitivity, 0 to 0.5 for the deadzone
    // and 0 to 1 for volumes. A step of 0.1 from 4.95 would give 5.05, so it is held at 5, while
    // 0.3 goes to 0.4 in full.
    const Case cases[] = {
        {"window.tiltSensitivity", 4.95f, &WindowOptions::stepTiltSensitivity, 1, 5.0f},
        {"window.tiltSensitivity", 0.1f, &WindowOptions::stepTiltSensitivity, -1, 0.1f},
        {"window.tiltSensitivity", 0.3f, &WindowOptions::stepTiltSensitivity, 1, 0.4f},
        {"window.tiltDeadzone", 0.5f, &WindowOptions::stepTiltDeadzone, 1, 0.5f},
        {"window.tiltDeadzone", 0.02f, &WindowOptions::stepTiltDeadzone, -1, 0.0f},
        {"window.volume", 1.0f, &WindowOptions::stepVolume, 1, 1.0f},
        {"window.volume", 0.04f, &WindowOptions::stepVolume, -1, 0.0f},
        {"window.musicVolume", 0.96f, &WindowOptions::stepMusicVolume, 1, 1.0f},
        {"window.musicVolume", 0.0f, &WindowOptions::stepMusicVolume, -1, 0.0f},
        {"window.effectsVolume", 0.3f, &WindowOptions::stepEffectsVolume, -1, 0.2f},
        {"window.effectsVolume", 1.0f, &WindowOptions::stepEffectsVolume, 1, 1.0f},
    };
    for (const Case& c : cases) {
        Prefs::current().setFloat(c.key, c.stored);
        c.step(c.direction);
        // The fallback of -1 is outside every range, so a key that was not stored fails the check.
        EXPECT_NEAR(Prefs::current().getFloat(c.key, -1), c.expected, 1e-6f) << c.key << " from " << c.stored;
    }
    // The zero comes from the last deadzone row, 0.02 stepped down, so this depends on the order
    // of the rows.
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.deadzone, 0.0f);  // the driving controls follow at once
}

TEST_F(WindowOptionsTest, ASizeThatIsNotOfferedCyclesToTheFirst) {
    Prefs::current().setInt("window.width", 800);
    Prefs::current().setInt("window.height", 600);
    WindowOptions::cycleWindowSize();
    EXPECT_EQ(WindowOptions::sizeText(), "1280x720");
}

TEST_F(WindowOptionsTest, ARunningHostSeesEachChangeAndTheStoreKeepsIt) {
    // Created before the first change, so that it is there to receive all of them.
    FakeDesktopHost host;
    WindowOptions::cycleWindowSize();
    WindowOptions::toggleFullscreen();
    WindowOptions::stepVolume(-1);
    // Two steps for music against one for the others give 0.8 beside 0.9, so a level shared
    // between them would show.
    WindowOptions::stepMusicVolume(-1);
    WindowOptions::stepMusicVolume(-1);
    WindowOptions::stepEffectsVolume(-1);
    EXPECT_EQ(host.width, 1600);
    EXPECT_EQ(host.height, 900);
    EXPECT_TRUE(host.fullscreen);
    EXPECT_FLOAT_EQ(host.volume(), 0.9f);
    EXPECT_FLOAT_EQ(host.volume(SoundVolume::Music), 0.8f) << "each volume steps on its own";
    EXPECT_FLOAT_EQ(host.volume(SoundVolume::Effects), 0.9f);
    EXPECT_EQ(WindowOptions::sizeText(), "1600x900");
    EXPECT_TRUE(WindowOptions::fullscreen());
    EXPECT_EQ(WindowOptions::volumeText(), "90%");
    EXPECT_EQ(WindowOptions::volumeText(SoundVolume::Music), "80%");
    EXPECT_EQ(WindowOptions::volumeText(SoundVolume::Effects), "90%");
}

// On a display with room for 1600 x 900 the size choices stop there and come round to the first;
// on one smaller than every choice the first is offered fitted to it.
TEST_F(WindowOptionsTest, TheSizeChoicesNeverExceedTheDisplay) {
    FakeDesktopHost host;
    // Exactly the size of one choice, which still counts as fitting.
    host.roomWidth = 1600, host.roomHeight = 900;
    WindowOptions::cycleWindowSize();
    EXPECT_EQ(WindowOptions::sizeText(), "1600x900");
    WindowOptions::cycleWindowSize();
    EXPECT_EQ(WindowOptions::sizeText(), "1280x720") << "1920x1080 has no room";
    // 1280x720 must shrink by 0.8 for the width and about 0.83 for the height. The smaller factor
    // is used for both, giving 1024x576 and keeping the shape.
    host.roomWidth = 1024, host.roomHeight = 600;
    WindowOptions::cycleWindowSize();
    EXPECT_EQ(WindowOptions::sizeText(), "1024x576");
    EXPECT_EQ(host.width, 1024);
}
