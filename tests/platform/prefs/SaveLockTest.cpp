// One copy of the game to a save: the lock refuses a second holder, and the kernel frees it when its
// holder dies, however it dies.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/prefs/SaveLock.h"
#include "platform/prefs/TempDir.h"

// Takes the lock on a save from two holders, first within one process and then across a fork, and
// checks the status and the message each attempt gives. The last test tries a place where no lock
// file can be made.
TEST(SaveLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string save = dir.file("nested/prefs.sqlite3");
    SaveLock first, second;
    std::string why;
    ASSERT_EQ(first.acquire(save, why), SaveLock::Status::Held) << why;
    EXPECT_TRUE(std::filesystem::exists(SaveLock::lockPath(save)));
    EXPECT_EQ(second.acquire(save, why), SaveLock::Status::InUse);
    EXPECT_NE(why.find("in use by another copy of the game (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << why;
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(save, why), SaveLock::Status::Held) << why;
}

TEST(SaveLock, KilledHolderLeavesTheSaveFree) {
    TempDir dir;
    std::string save = dir.file("prefs.sqlite3");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveLock lock;
        std::string why;
        char held = lock.acquire(save, why) == SaveLock::Status::Held ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(fds[1], &held, 1);
        // Keeps the child alive and holding the lock until it is killed, so its release never
        // runs.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, the read below returns 0 instead of hanging if the child
    // dies before it reports.
    close(fds[1]);
    char held = 0;
    ASSERT_EQ(read(fds[0], &held, 1), 1);
    close(fds[0]);
    ASSERT_EQ(held, 'y');
    SaveLock lock;
    std::string why;
    EXPECT_EQ(lock.acquire(save, why), SaveLock::Status::InUse);
    kill(child, SIGKILL);
    // SIGKILL takes effect some time after kill returns; waiting makes sure the child is gone
    // before the lock is tried again.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.acquire(save, why), SaveLock::Status::Held) << why;
}

TEST(SaveLock, LockThatCannotBeMadeHoldsNothing) {
    SaveLock lock;
    std::string why;
    // Directories cannot be created under /proc, even by root.
    EXPECT_EQ(lock.acquire("/proc/curbside/prefs.sqlite3", why), SaveLock::Status::Unavailable);
    EXPECT_NE(why.find("cannot make the lock file /proc/curbside/prefs.sqlite3.lock"), std::string::npos) << why;
    EXPECT_FALSE(lock.held());
}
