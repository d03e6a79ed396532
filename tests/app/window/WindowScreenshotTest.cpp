// The game's own --screenshot as a user runs it: a picture is written whole or not at all and the exit
// code says which, a start that failed exits 2 and writes nothing, and a run that cannot open its
// window leaves the save as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CurbsideBinary.h"
#include "DisplayRequired.h"

#include "app/window/WindowHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempDir.h"

namespace {
namespace fs = std::filesystem;

class WindowScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (WindowHost::displayAvailable()) return;
        if (displayRequired()) FAIL() << "no display";
        GTEST_SKIP() << "no display";
    }
    TempDir dir;
    NoLeakCheck noLeakCheck;
};
}  // namespace

TEST_F(WindowScreenshotTest, APictureIsWrittenWholeOrTheRunFailsSayingWhy) {
    const std::string shot = dir.file("menu.png");
    BinaryRun ok = runCurbsideBinary("--scene MainMenu --frames 2 --screenshot '" + shot + "'");
    EXPECT_EQ(ok.code, 0) << ok.output;
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no part file left";

    BinaryRun full = runCurbsideBinary("--scene MainMenu --frames 2 --screenshot /dev/full");
    EXPECT_EQ(full.code, 1) << full.output;
    EXPECT_NE(full.output.find("curbside: cannot write /dev/full: No space left on device"), std::string::npos)
        << full.output;
}

TEST_F(WindowScreenshotTest, AStartThatFailedExitsTwoAndWritesNoPicture) {
    const std::string shot = dir.file("none.png");
    BinaryRun r = runCurbsideBinary("--scene NoSuch --screenshot '" + shot + "'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("the start scene did not load"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(shot));
}

// The command line's settings are the player's choice only once the window is there.
TEST(WindowStart, ARunWithNoDisplayKeepsNothingOfItsCommandLine) {
    TempDir dir;
    const std::string save = dir.file("prefs.sqlite3");
    std::string args = "--prefs '" + save + "' --size 800x600 --fullscreen --tilt-sensitivity 2 --tilt-deadzone 0.2";
#if CURBSIDE_AUDIO
    args += " --volume 0.5";
#endif
    BinaryRun r = runCurbsideBinary(args, "", true, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, WindowHost::kNoDisplay) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    std::unique_ptr<Prefs> store = PrefsStore::open(save);
    EXPECT_TRUE(store->keys().empty()) << store->keys().front();
}
