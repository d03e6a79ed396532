// A file is written whole or not at all: a full disk or a missing folder fails with the reason and
// leaves neither half a file nor a stray part file, and an older file of the name stays as it was.
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Result<> write(const std::string& path, const std::string& text) {
    return AtomicFile::write(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Only what the test put there: no part file left behind.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
}
}  // namespace

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneWhole) {
    TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(write(path, "first"));
    EXPECT_EQ(contents(path), "first");
    ASSERT_TRUE(write(path, "second, longer"));
    EXPECT_EQ(contents(path), "second, longer");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shot.png"});
}

TEST(AtomicFile, AFailedWriteSaysWhyAndLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(write(path, "old picture"));
    const std::string big(256 * 1024, 'p');

    // A full disk: a file size limit (which root cannot bypass), its signal ignored as the game does.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    Result<> full = write(path, big);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.why(), "cannot write " + path + ": File too large");
    EXPECT_EQ(contents(path), "old picture");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shot.png"});

    struct Case {
        std::string path, says;
    } cases[] = {
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {dir.file("no/such/folder.png"), "cannot write " + dir.file("no/such/folder.png") + ": No such file or directory"},
        {dir.path().string(), "cannot write " + dir.path().string() + ": Is a directory"},
    };
    for (const Case& c : cases) {
        Result<> r = write(c.path, big);
        ASSERT_FALSE(r) << c.path;
        EXPECT_EQ(r.why(), c.says);
    }
    // A device is written to, never replaced by a file of its name.
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shot.png"});
}
