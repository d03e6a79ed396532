// The headless host as a user meets it: the player's save is touched only by the game itself and
// by one copy of it at a time, and a run that cannot do what it was asked says why and exits non-zero.
#include <gtest/gtest.h>

#include "CurbsideBinary.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/host/HeadlessHost.h"
#include "app/host/HostStartUp.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveLock.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/SceneManager.h"

namespace {
namespace fs = std::filesystem;

// A variable of the environment set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The binary against the test asset root, with both streams captured.
BinaryRun runCurbside(const std::string& args, const std::string& stdinFile = "") {
    return runCurbsideBinary(args + " --assets '" + CURBSIDE_TEST_ASSETS + "'", stdinFile);
}

// Each run is a user whose save lives under the test's directory, never the real one.
class HeadlessHostTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name) << text;
        return dir.file(name);
    }
    fs::path defaultSave() const { return dir.path() / "data" / "curbside" / "prefs.sqlite3"; }

    TempDir dir;
    ScopedEnv home{"HOME", dir.file("home")};
    ScopedEnv data{"XDG_DATA_HOME", dir.file("data")};
};
}  // namespace

TEST_F(HeadlessHostTest, ScriptsConsoleDemoAndAutoplayNeverTouchTheSave) {
    std::string cash = write("cash.con", "prefs set TotalCash int 5\n");
    const std::string cases[] = {
        "--headless --script '" + cash + "'",
        "--headless --console",
        "--headless --autoplay career:1:1 --scene console_basic",
        "--headless --demo --scene console_missing",
    };
    for (const std::string& args : cases) {
        BinaryRun r = runCurbside(args, cash);
        EXPECT_FALSE(fs::exists(defaultSave())) << args << "\n" << r.output;
        fs::remove_all(dir.path() / "data");
    }
    // Asked for, a file store is used and kept.
    BinaryRun r = runCurbside("--headless --script '" + cash + "' --prefs '" + dir.file("own.sqlite3") + "'", "");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(PrefsStore::open(dir.file("own.sqlite3"))->getInt("TotalCash"), 5);
    EXPECT_FALSE(fs::exists(defaultSave()));
}

TEST_F(HeadlessHostTest, SecondCopyOnTheSameSaveIsRefused) {
    std::string save = dir.file("prefs.sqlite3");
    std::string cash = write("cash.con", "prefs set TotalCash int 5\n");
    const std::string args = "--headless --script '" + cash + "' --prefs '" + save + "'";
    {
        SaveLock other;
        std::string why;
        ASSERT_EQ(other.acquire(save, why), SaveLock::Status::Held) << why;
        BinaryRun r = runCurbside(args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find("the save " + save + " is in use by another copy of the game (process " +
                                std::to_string(getpid()) + ")"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(PrefsStore::open(save)->getInt("TotalCash", -1), -1);
    }
    BinaryRun r = runCurbside(args);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(PrefsStore::open(save)->getInt("TotalCash", -1), 5);
}

// The disk fills partway through a run (a file size limit, which root cannot bypass as it can a
// read-only directory): one warning, the run plays on in memory, the file keeps what it held, and
// the quitting game says what it did not save.
TEST_F(HeadlessHostTest, FullDiskWarnsOncePlaysOnAndSaysSoOnQuit) {
    std::string save = dir.file("prefs.sqlite3");
    PrefsStore::open(save)->setInt("TotalCash", 250);
    std::string script;
    const std::string big(16 * 1024, 'v');
    for (int i = 0; i < 16; ++i) script += "prefs set big" + std::to_string(i) + " string " + big + "\n";
    script += "prefs set TotalCash int 300\nprefs get TotalCash\nprefs get big15\n";
    std::string file = write("fill.con", script);

    // Only the soft limit drops, so this process can raise it again; the game inherits it.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    BinaryRun r = runCurbside("--headless --script '" + file + "' --prefs '" + save + "'");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(r.code, 0) << r.output;
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(text); at != std::string::npos; at = r.output.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("error: prefs: "), 2u) << r.output;
    EXPECT_EQ(count("prefs: cannot write " + save), 1u) << r.output;
    EXPECT_EQ(count("prefs: quitting without having saved to " + save), 1u) << r.output;
    EXPECT_NE(r.output.find("TotalCash = 300\nbig15 = \"" + big + "\""), std::string::npos) << r.output;

    std::unique_ptr<Prefs> prefs = PrefsStore::open(save);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("TotalCash"), 250);
    EXPECT_EQ(prefs->getString("big0"), big);
    EXPECT_FALSE(prefs->hasKey("big15"));
}

// A save path naming a directory or a pipe (--prefs /dev/null is a device) cannot hold a store:
// nothing is made beside it, not even the lock file, and the run plays on in memory saying why.
TEST_F(HeadlessHostTest, SavePathThatIsNotAFileGetsNoLockFileAndAMemoryStore) {
    fs::create_directories(dir.path() / "folder");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {{"folder", "a directory"}, {"pipe", "a pipe"}};
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        std::string path = dir.file(name);
        LogCapture log;
        SaveLock lock;
        EXPECT_EQ(HostStartUp::openStoreAt(path, lock), -1);
        EXPECT_FALSE(lock.held());
        EXPECT_FALSE(fs::exists(SaveLock::lockPath(path)));
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(Prefs::current().persistent());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.containsError(path + " is " + kind + ", not a file a store can be kept in"));
        Prefs::setCurrent(nullptr);
    }
}

TEST_F(HeadlessHostTest, RunsThatCannotDoWhatTheyWereAskedSayWhy) {
    struct Case {
        std::string args;
        int code;
        std::string output;
    };
    const Case cases[] = {
        {"--headless --autoplay career:1:1 --scene console_basic", 1,
         "cannot play the level: no active object tagged \"Player\" to drive"},
        {"--headless --script /dev/null --assets '" + dir.file("nowhere") + "'", 2, "Directory does not exist"},
        {"--headless --script /dev/null --seed -1", 2, "--seed takes a whole number from 0 to 18446744073709551615"},
        {"--headless --script /dev/null --seed 18446744073709551616", 2, "--seed takes a whole number"},
        {"--headless --script /dev/null --seed 12abc", 2, "--seed takes a whole number"},
        {"--headless --script /dev/null --prefs ''", 2, "--prefs needs a file"},
        {"--headless --script ''", 2, "--script needs a file"},
    };
    for (const Case& c : cases) {
        BinaryRun r = runCurbside(c.args, "");
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.args << "\n" << r.output;
    }
}

// Every kind of run needs the game's scene list; without a usable one each exits 2 with its error line.
TEST_F(HeadlessHostTest, EveryRunNeedsTheScenesList) {
    struct Case {
        const char* file;  // build.json's text, or null for no file
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "no scene list: no file"},
        {"[\"Startup\", ", "build.json: "},
        {"{\"scenes\": []}", "build.json: expected an array of scene names"},
        {"[]", "build.json: names no scene"},
    };
    HostOptions script;
    script.script = "/dev/null";
    HostOptions demo;
    demo.demo = true;
    for (const Case& c : cases) {
        fs::remove(dir.path() / "build.json");
        if (c.file) write("build.json", c.file);
        for (const HostOptions& options : {script, demo}) {
            SceneManager::setGameAssetRoot(dir.path());
            LogCapture log;
            EXPECT_EQ(HeadlessHost(options).run(), CommandLine::kCannotStart) << (c.file ? c.file : "(none)");
            EXPECT_TRUE(log.containsError(c.error)) << (c.file ? c.file : "(none)");
        }
    }
    SceneManager::setGameAssetRoot(CURBSIDE_SOURCE_DIR "/assets");
    Log::setEcho(true, false);
}
