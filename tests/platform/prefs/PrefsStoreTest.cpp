// Opening the store: where it lives, a missing directory, files that are not a store, and paths that
// cannot be used at all.
#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "platform/core/Log.h"
#include "platform/prefs/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Checks what PrefsStore::open makes of a path: a file store when the path can be used, a memory
// store and one logged error when it cannot, and a fresh file store beside the kept original when
// the file is not a valid store. The helpers here work on raw files, so a test can prepare or
// inspect a path without asking the store. Each Damage case pairs a name with a function that
// leaves a bad file, and one parameterized test puts every case through the same checks. Stores
// must be closed before their files are edited or read back, so many are temporaries, sit in an
// inner block or are reset by hand.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The ASSERT needs a void function and on failure leaves only this helper, so the calling test
// runs on. Closing the connection puts the finished database on disk before the caller touches its
// bytes.
void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, because the pointer from getenv may no longer hold it once
        // setenv has run.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable must be absent, which is not the same case as an empty
        // one.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsStore, DefaultPathFollowsXdgDataHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(PrefsStore::defaultPath(), "/data/xdg/curbside/prefs.sqlite3");
    }
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile. Unset, empty and relative values must all give the path under HOME.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        EXPECT_EQ(PrefsStore::defaultPath(), "/home/player/.local/share/curbside/prefs.sqlite3")
            << (unusable ? unusable : "unset");
    }
}

TEST(PrefsStore, MemoryPathGivesAQuietMemoryStore) {
    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(":memory:");
    prefs->setInt("a", 1);
    EXPECT_EQ(prefs->getInt("a"), 1);
    EXPECT_FALSE(prefs->persistent());
    EXPECT_EQ(log.errorCount(), 0);
    // The special name must not be taken as a file name in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST(PrefsStore, MissingDirectoryIsCreated) {
    TempDir dir;
    std::string path = dir.file("a/b/curbside/prefs.sqlite3");
    LogCapture log;
    // The temporary store is destroyed at the end of this statement, so the value read below comes
    // from the file and not from an open store.
    PrefsStore::open(path)->setInt("TotalCash", 5);
    EXPECT_TRUE(fs::is_regular_file(path));
    std::unique_ptr<Prefs> again = PrefsStore::open(path);
    EXPECT_TRUE(again->persistent());
    EXPECT_EQ(again->getInt("TotalCash"), 5);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(PrefsStore, UnusablePathFallsBackToAMemoryStoreWithOneErrorLine) {
    TempDir dir;
    writeFile(dir.file("plain-file"), "not a directory");
    fs::create_directories(dir.file("a-directory"));
    struct Case {
        std::string path;
        std::string named;  // what the error line must name
    };
    // In the first case a plain file stands where a parent directory is needed, so the error names
    // the directory that cannot be made. In the second the path is itself a directory, so the
    // error names the path.
    const Case cases[] = {
        {dir.file("plain-file/curbside/prefs.sqlite3"), dir.file("plain-file/curbside")},
        {dir.file("a-directory"), dir.file("a-directory")},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::unique_ptr<Prefs> prefs = PrefsStore::open(c.path);
        EXPECT_FALSE(prefs->persistent()) << c.path;
        EXPECT_EQ(log.errorCount(), 1) << c.path;
        EXPECT_TRUE(log.containsError(c.named)) << c.path;
        EXPECT_TRUE(log.containsError("progress will not be kept")) << c.path;
        prefs->setString("VehicleControl", "tilt");
        EXPECT_EQ(prefs->getString("VehicleControl"), "tilt");
        // Still one line after a set and a get: the fallback store reports nothing more as the
        // game uses it.
        EXPECT_EQ(log.errorCount(), 1) << c.path;
    }
    EXPECT_TRUE(fs::is_regular_file(dir.file("plain-file")));
}

// Marks a file immutable, so not even root may open it for writing, and clears the mark again.
class ImmutableFile {
public:
    // Setting the mark can fail for lack of privilege or on a file system without such flags, so
    // callers must check applied() before relying on it.
    explicit ImmutableFile(const std::string& path) : path_(path) { applied_ = setFlag(true); }
    // The mark must be gone before the temporary directory is removed, as an immutable file cannot
    // be deleted. Declare this object after the TempDir so that it is destroyed first.
    ~ImmutableFile() {
        if (applied_) setFlag(false);
    }
    // A copy would clear the mark when it went away, while the original still counted on it.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool applied() const { return applied_; }

private:
    bool setFlag(bool on) {
        // Reading rights are enough for the flag calls, and they are all that can be had once the
        // file is immutable, so the same path serves to clear the mark.
        int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Skipped when the flags could not be read; otherwise the file's other flags would be
        // overwritten with zeros.
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    std::string path_;
    bool applied_ = false;
};

TEST(PrefsStore, FileThatCannotBeWrittenFallsBackToAMemoryStore) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    // Written and closed before the file is marked, so there is a value to find unchanged at the
    // end.
    PrefsStore::open(path)->setInt("TotalCash", 250);
    {
        ImmutableFile readOnly(path);
        if (!readOnly.applied()) GTEST_SKIP() << "cannot mark files immutable here";
        LogCapture log;
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        EXPECT_FALSE(prefs->persistent());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.containsError("cannot open " + path + " (the file is read-only)"));
        EXPECT_TRUE(log.containsError("progress will not be kept"));
        prefs->setInt("TotalCash", 300);
        EXPECT_EQ(prefs->getInt("TotalCash"), 300);
    }
    // The file was neither moved aside nor changed.
    LogCapture log;
    // The mark was cleared at the end of the block above, so this opens as a file store. It must
    // give 250, not the 300 that was set in the memory store.
    EXPECT_EQ(PrefsStore::open(path)->getInt("TotalCash"), 250);
    EXPECT_EQ(log.errorCount(), 0);
}

// Each case leaves a file at the store's path that is not a valid store.
struct Damage {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    void (*make)(const std::string& path);
};

void randomBytes(const std::string& path) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(42);
    std::string bytes(20000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    writeFile(path, bytes);
    // A write-ahead log beside it must go with it, or it would be replayed into the fresh store.
    writeFile(path + "-wal", "stale log");
}

void validStore(const std::string& path) {
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    // 300 values of 200 bytes are 60,000 bytes before keys and overhead, so the table covers many
    // 4096-byte pages and the cuts below remove real data. The store closes on return, leaving the
    // content in the main file.
    for (int i = 0; i < 300; ++i) prefs->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

void truncatedToHalf(const std::string& path) {
    validStore(path);
    fs::resize_file(path, fs::file_size(path) / 2);
}

void truncatedToOnePage(const std::string& path) {
    validStore(path);
    // Keeps just the first page, which holds the file header and the schema; the schema then names
    // tables whose pages are gone.
    fs::resize_file(path, 4096);
}

void truncatedInHeader(const std::string& path) {
    validStore(path);
    // The SQLite file header is 100 bytes long, so 60 ends inside it.
    fs::resize_file(path, 60);
}

// Full length with a readable schema page, but a table page overwritten.
void damagedPage(const std::string& path) {
    validStore(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 8292 is 100 bytes into the third 4096-byte page. The 2000 bytes written end at 10292,
    // short of the page end at 12288, so only that page is hurt.
    file.seekp(2 * 4096 + 100);
    file << std::string(2000, '\x5a');
}

// Every page reads, but a key was changed on disk so the keys are out of order: a lookup would miss
// keys that are there, and a set would add a second row beside one it could not find.
void keysOutOfOrder(const std::string& path) {
    {
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("key_a", 1);
        prefs->setInt("key_b", 2);
    }
    std::string bytes = readFile(path);
    std::size_t at = bytes.find("key_a");
    ASSERT_NE(at, std::string::npos);
    // The new key has the same length, so no offset or size in the page changes and only the order
    // is wrong: key_c now stands where key_a did, before key_b.
    bytes.replace(at, 5, "key_c");
    writeFile(path, bytes);
}

// No tables, so it looks like a new file, but its one page is damaged: a store made on it would not
// keep what is set.
void damagedEmptySchema(const std::string& path) {
    execSql(path, "CREATE TABLE scores(x); DROP TABLE scores");
    std::string bytes = readFile(path);
    // Byte 7 of the page header, which on the first page follows the 100-byte file header: 100 + 7
    // = 107.
    bytes[107] = '\x05';  // the schema page's count of fragmented bytes
    writeFile(path, bytes);
}

// A sound SQLite database that belongs to something else; it too must be set aside, not written
// into.
void otherTables(const std::string& path) { execSql(path, "CREATE TABLE scores(name TEXT, points INTEGER)"); }

// A table called prefs is not enough by itself: with these columns the file still counts as no
// valid store.
void otherLayout(const std::string& path) { execSql(path, "CREATE TABLE prefs(name TEXT PRIMARY KEY, value)"); }

class PrefsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PrefsStoreDamage, FileIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    GetParam().make(path);
    // Both files are read before the open, since the open moves them. An empty walBefore means
    // there was no log to follow.
    std::string before = readFile(path);
    std::string walBefore = fs::exists(path + "-wal") ? readFile(path + "-wal") : "";

    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_TRUE(prefs->keys().empty());

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // SQLite's side files share the moved file's prefix, so they are left out to count one
        // entry per damaged store.
        bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite3.corrupt-") && !companion) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.containsError(path + " is not a valid preferences store"));
    EXPECT_TRUE(log.containsError(aside[0].string()));
    // Nothing is deleted: the damaged bytes are kept as they were found.
    EXPECT_EQ(readFile(aside[0].string()), before);
    if (!walBefore.empty()) {
        // The log keeps its suffix after the new name, so it still sits beside the database it
        // belongs to.
        EXPECT_EQ(readFile(aside[0].string() + "-wal"), walBefore);
    }

    prefs->setInt("TotalCash", 10);
    // Closes the fresh store, so the value below has to come from the file.
    prefs.reset();
    LogCapture reopenLog;
    EXPECT_EQ(PrefsStore::open(path)->getInt("TotalCash"), 10);
    EXPECT_EQ(reopenLog.errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreDamage,
                         ::testing::Values(Damage{"RandomBytes", randomBytes},
                                           Damage{"TruncatedToHalf", truncatedToHalf},
                                           Damage{"TruncatedToOnePage", truncatedToOnePage},
                                           Damage{"TruncatedInHeader", truncatedInHeader},
                                           Damage{"DamagedPage", damagedPage}, Damage{"KeysOutOfOrder", keysOutOfOrder},
                                           Damage{"DamagedEmptySchema", damagedEmptySchema},
                                           Damage{"OtherTables", otherTables}, Damage{"OtherLayout", otherLayout}),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(PrefsStore, CorruptNameIsUtcStampedAndCountsUpWhenTaken) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    const std::int64_t at = 1798020900;  // 2026-12-23 10:15:00 UTC
    std::string first = PrefsStore::corruptName(path, at);
    EXPECT_EQ(first, path + ".corrupt-20261223T101500Z");
    // A name counts as taken when a file of that name exists, so each one is created before the
    // next is asked for. The count is added to the plain stamped name and starts at 2.
    writeFile(first, "x");
    EXPECT_EQ(PrefsStore::corruptName(path, at), first + "-2");
    writeFile(first + "-2", "x");
    EXPECT_EQ(PrefsStore::corruptName(path, at), first + "-3");
}

TEST(PrefsStore, SecondDamagedFileInOneSecondDoesNotOverwriteTheFirst) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    LogCapture log;
    writeFile(path, std::string(5000, 'A'));
    // Closes the fresh store before its file is overwritten with the second set of bad bytes.
    PrefsStore::open(path).reset();
    writeFile(path, std::string(5000, 'B'));
    PrefsStore::open(path).reset();
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-shm") && !name.ends_with("-wal")) ++kept;
    }
    // Holds whether or not both opens fall in the same second: the names then differ by the count
    // or by the stamp.
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
