// The SQLite store: values survive reopening and a killed process, nothing is cached, a disk that
// refuses writes or a file taken away is reported once while the game plays on, and a new file's
// directory is synced.
#include "platform/prefs/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempDir.h"

namespace {

using namespace std::string_literals;

int keyValue(int index) { return index * 7 + 1; }

// Writes all of buffer, as a pipe may take it in pieces.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string journalMode(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST(SqlitePrefs, ValuesSurviveReopeningInWalMode) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    LogCapture log;
    {
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("TotalCash", 250);
        prefs->setFloat("RewardTimer", 1799.25f);
        prefs->setString("Login\0Day"s, "23/12/2026 10:15:00\n\"x\"\0"s);
        prefs->setInt("gone", 1);
        prefs->deleteKey("gone");
        EXPECT_EQ(journalMode(path), "wal");
    }
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("TotalCash"), 250);
    EXPECT_EQ(prefs->getFloat("RewardTimer"), 1799.25f);
    EXPECT_EQ(prefs->getString("Login\0Day"s), "23/12/2026 10:15:00\n\"x\"\0"s);
    EXPECT_FALSE(prefs->hasKey("gone"));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(SqlitePrefs, NothingIsCachedBetweenStoresOnOneFile) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    std::unique_ptr<Prefs> a = PrefsStore::open(path);
    std::unique_ptr<Prefs> b = PrefsStore::open(path);

    EXPECT_EQ(b->getInt("TotalCash", -1), -1);
    a->setInt("TotalCash", 100);
    EXPECT_EQ(b->getInt("TotalCash", -1), 100);
    b->setInt("TotalCash", 40);
    EXPECT_EQ(a->getInt("TotalCash"), 40);
    b->setString("TotalCash", "forty");
    EXPECT_EQ(a->getInt("TotalCash", -1), -1);
    EXPECT_EQ(a->typeOf("TotalCash"), Prefs::Type::String);
    a->deleteKey("TotalCash");
    EXPECT_FALSE(b->hasKey("TotalCash"));
    EXPECT_TRUE(b->keys().empty());
}

// A child sets keys 0, 1, 2 ... and reports each index once its set has returned; the parent kills it
// with SIGKILL partway and checks that every reported set is in the file.
TEST(SqlitePrefs, KilledWriterLosesNoSetThatReturned) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        for (std::int32_t i = 0; i < 1000000; ++i) {
            prefs->setInt("key" + std::to_string(i), keyValue(i));
            if (!writeAll(fds[1], &i, sizeof i)) break;
        }
        _exit(0);  // no destructors: a clean close would checkpoint and hide a lost write
    }
    close(fds[1]);
    std::vector<std::int32_t> returned;
    auto readOne = [&] {
        std::int32_t index;
        std::size_t got = 0;
        while (got < sizeof index) {
            ssize_t n = read(fds[0], reinterpret_cast<char*>(&index) + got, sizeof index - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        returned.push_back(index);
        return true;
    };
    while (returned.size() < 200 && readOne()) {}
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (readOne()) {}
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    ASSERT_GE(returned.size(), 200u);

    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    EXPECT_TRUE(prefs->persistent());
    for (std::size_t n = 0; n < returned.size(); ++n) {
        ASSERT_EQ(returned[n], static_cast<std::int32_t>(n));
        ASSERT_EQ(prefs->getInt("key" + std::to_string(n), -1), keyValue(static_cast<int>(n))) << "key" << n;
    }
    EXPECT_EQ(log.errorCount(), 0);
}

// A child opens the store, then may write no file past a small size (as on a full disk). Each check
// it makes sets one bit of its exit code that the parent reads.
TEST(SqlitePrefs, FullDiskIsReportedOnceAndTheRunKeepsItsValues) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    {
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("TotalCash", 250);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        auto check = [&failed](int bit, bool ok) { failed |= ok ? 0 : 1 << bit; };
        LogCapture log;
        Log::setEcho(false, false);
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        check(0, prefs->persistent());
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(16 * 1024, 'v');
        int lastWritten = -1;
        for (int i = 0; i < 32 && prefs->persistent(); ++i) {
            prefs->setString("big" + std::to_string(i), big);
            lastWritten = i;
        }
        check(1, !prefs->persistent());
        check(2, log.errorCount() == 1 && log.containsError("cannot write " + path));
        // The refused value and everything after it live on in memory for the run.
        check(3, prefs->getString("big" + std::to_string(lastWritten)) == big);
        prefs->setInt("TotalCash", 300);
        prefs->deleteKey("big0");
        check(4, prefs->getInt("TotalCash") == 300 && !prefs->hasKey("big0"));
        check(5, prefs->keys().size() == static_cast<std::size_t>(lastWritten) + 1);
        check(6, log.errorCount() == 1);
        _exit(failed);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);

    // The file is intact and holds what was written before the disk filled.
    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("TotalCash"), 250);
    EXPECT_TRUE(prefs->hasKey("big0"));
    EXPECT_EQ(log.errorCount(), 0);
}

// Another store on the file sees none of a group of writes until its outermost commit, then all.
TEST(SqlitePrefs, TransactionReachesTheFileWholeAtItsOutermostCommit) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    std::unique_ptr<Prefs> game = PrefsStore::open(path);
    std::unique_ptr<Prefs> other = PrefsStore::open(path);
    game->setInt("TotalCash", 7000);
    game->begin();
    game->setInt("Vehicle_1", 1);
    game->begin();
    game->setInt("TotalCash", 1000);
    game->commit();
    EXPECT_EQ(other->getInt("TotalCash"), 7000);
    EXPECT_FALSE(other->hasKey("Vehicle_1"));
    game->commit();
    EXPECT_EQ(other->getInt("TotalCash"), 1000);
    EXPECT_EQ(other->getInt("Vehicle_1"), 1);
    EXPECT_TRUE(game->persistent());
}

// A child opens a group of writes, sets both keys and tells the parent, which kills it before the
// commit: the file holds neither. A group committed before is there whole.
TEST(SqlitePrefs, KilledTransactionLeavesNoneOfItsSets) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    {
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        Prefs::Transaction earlier(*prefs);
        prefs->setInt("TotalCash", 7000);
        prefs->setInt("Vehicle_1", 0);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->begin();
        prefs->setInt("Vehicle_1", 1);
        prefs->setInt("TotalCash", 1000);
        char done = 1;
        writeAll(fds[1], &done, 1);
        while (true) pause();
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    EXPECT_EQ(prefs->getInt("TotalCash"), 7000);
    EXPECT_EQ(prefs->getInt("Vehicle_1"), 0);
    EXPECT_EQ(log.errorCount(), 0);
}

// A group the disk refuses partway or at its commit goes to memory whole, with one warning, and the
// file keeps what it held before the group.
TEST(SqlitePrefs, FullDiskInATransactionKeepsTheGroupInMemoryAndNoneOfItInTheFile) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite3");
    {
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("TotalCash", 7000);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        auto check = [&failed](int bit, bool ok) { failed |= ok ? 0 : 1 << bit; };
        LogCapture log;
        Log::setEcho(false, false);
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(16 * 1024, 'v');
        {
            Prefs::Transaction buying(*prefs);
            prefs->setInt("Vehicle_1", 1);
            prefs->setInt("TotalCash", 1000);
            for (int i = 0; i < 8; ++i) prefs->setString("big" + std::to_string(i), big);
            prefs->deleteKey("big0");
        }
        check(0, !prefs->persistent());
        check(1, log.errorCount() == 1 && log.containsError("cannot write " + path));
        check(2, prefs->getInt("Vehicle_1") == 1 && prefs->getInt("TotalCash") == 1000);
        check(3, !prefs->hasKey("big0") && prefs->getString("big7") == big);
        check(4, prefs->keys().size() == 9u);
        {
            Prefs::Transaction again(*prefs);
            prefs->setInt("TotalCash", 500);
        }
        check(5, prefs->getInt("TotalCash") == 500 && log.errorCount() == 1);
        _exit(failed);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): " << WEXITSTATUS(status);

    LogCapture log;
    std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("TotalCash"), 7000);
    EXPECT_EQ(prefs->keys(), std::vector<std::string>{"TotalCash"});
    EXPECT_EQ(log.errorCount(), 0);
}

// The save is deleted, or another file is put in its place, while the game runs: the sets that
// follow would go into a file nobody will open again. They are kept in memory with one warning.
TEST(SqlitePrefs, FileTakenAwayWhileOpenIsReportedOnceAndTheRunKeepsItsValues) {
    enum class Away { Deleted, Replaced };
    for (Away away : {Away::Deleted, Away::Replaced}) {
        SCOPED_TRACE(away == Away::Deleted ? "deleted" : "replaced");
        TempDir dir;
        std::string path = dir.file("prefs.sqlite3");
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("TotalCash", 250);
        std::filesystem::remove(path);
        if (away == Away::Replaced) {
            PrefsStore::open(dir.file("other.sqlite3"))->setInt("TotalCash", 7);
            std::filesystem::rename(dir.file("other.sqlite3"), path);
        }

        LogCapture log;
        prefs->setInt("TotalCash", 300);
        prefs->setString("VehicleControl", "tilt");
        prefs->deleteKey("TotalCash");
        prefs->setInt("TotalCash", 310);
        EXPECT_FALSE(prefs->persistent());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(
            log.containsError("cannot write " + path + " (the file was deleted or replaced while the game ran)"));
        EXPECT_EQ(prefs->getInt("TotalCash"), 310);
        EXPECT_EQ(prefs->getString("VehicleControl"), "tilt");
    }
}

// The save is deleted in the middle of a payment, or between its last set and its commit: the whole
// group is kept in memory with one warning, none of it half in the lost file.
TEST(SqlitePrefs, FileTakenAwayDuringATransactionKeepsTheWholeGroupInMemory) {
    for (bool beforeLastSet : {true, false}) {
        SCOPED_TRACE(beforeLastSet ? "before the last set" : "before the commit");
        TempDir dir;
        std::string path = dir.file("prefs.sqlite3");
        std::unique_ptr<Prefs> prefs = PrefsStore::open(path);
        prefs->setInt("TotalCash", 7000);
        LogCapture log;
        {
            Prefs::Transaction buying(*prefs);
            prefs->setInt("Vehicle_1", 1);
            if (beforeLastSet) std::filesystem::remove(path);
            prefs->setInt("TotalCash", 1000);
            if (!beforeLastSet) std::filesystem::remove(path);
        }
        EXPECT_FALSE(prefs->persistent());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(prefs->getInt("Vehicle_1"), 1);
        EXPECT_EQ(prefs->getInt("TotalCash"), 1000);
    }
}

// The directories the sync was asked for, and what the next one answers.
std::vector<std::string>& syncedDirectories() {
    static std::vector<std::string> synced;
    return synced;
}
int syncAnswer = 0;
int recordSync(const std::string& directory) {
    syncedDirectories().push_back(directory);
    return syncAnswer;
}

TEST(SqlitePrefs, NewFileHasItsDirectorySyncedAndAFailedSyncIsReported) {
    TempDir dir;
    SqlitePrefs::DirectorySync real = SqlitePrefs::setDirectorySync(&recordSync);
    struct Case {
        const char* name;
        int answer;
        bool opensExisting;
        int errors;
    };
    const Case cases[] = {
        {"new.sqlite3", 0, false, 0},
        {"new.sqlite3", 0, true, 0},  // opened again: nothing new to sync
        {"unsynced.sqlite3", EIO, false, 1},
        {"unsupported.sqlite3", EINVAL, false, 0},  // a file system without directory syncs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        syncedDirectories().clear();
        syncAnswer = c.answer;
        LogCapture log;
        auto opened = SqlitePrefs::open(dir.file(c.name));
        ASSERT_EQ(opened.status, SqlitePrefs::OpenStatus::Ok) << opened.reason;
        EXPECT_TRUE(opened.store->persistent());
        EXPECT_EQ(syncedDirectories(),
                  c.opensExisting ? std::vector<std::string>{} : std::vector<std::string>{dir.path().string()});
        EXPECT_EQ(log.errorCount(), c.errors);
        if (c.errors) {
            EXPECT_TRUE(log.containsError("cannot sync the directory " + dir.path().string()));
        }
    }
    SqlitePrefs::setDirectorySync(real);
    EXPECT_EQ(SqlitePrefs::syncDirectory(dir.path().string()), 0);
    EXPECT_EQ(SqlitePrefs::syncDirectory(dir.file("missing")), ENOENT);
}

}  // namespace
