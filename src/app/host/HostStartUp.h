#pragma once
// The start-up every host makes before its first frame, in one order: a replay's file read (it
// gives the seed, scene, asset folders and store), the log's echo, the asset folders and the scene
// list, the store opened and held against a second copy of the game, and the random generator
// seeded. At the run's end it says what the store could not keep.
#include <cstdint>
#include <string>

#include "app/host/CommandLine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveLock.h"

class ReplaySession;

class HostStartUp {
public:
    HostStartUp() = default;
    // The store closes before the lock goes, so the next copy of the game never meets it half-open.
    ~HostStartUp();
    HostStartUp(const HostStartUp&) = delete;
    HostStartUp& operator=(const HostStartUp&) = delete;

    // -1 to go on, else the exit code of a run that cannot start (the message is written). With
    // --replay, `options` are filled from its file by `replay` first.
    int begin(HostOptions& options, ReplaySession& replay);

    std::uint64_t seed() const { return seed_; }
    const std::string& storePath() const { return storePath_; }

    // As the game ends: when the disk refused a write (its warning came then, maybe long ago), the
    // player hears again that what was kept in memory since is lost.
    void warnIfUnsaved() const;

    // Takes `lock` on the store at `path` (unless it is the memory store) and makes it the current
    // one: -1 to go on, else the exit code when another copy of the game holds the save.
    static int openStoreAt(const std::string& path, SaveLock& lock);
    // The store a run uses: the one asked for, a memory one for runs that play no part in the
    // player's own game and for screenshots, else the player's save.
    static std::string storePathFor(const HostOptions& options);
    // The seed a run starts from: the one asked for, a fixed one for runs that must repeat (scripts,
    // autoplay, screenshots), else the time.
    static std::uint64_t seedFor(const HostOptions& options);

private:
    SaveLock lock_;
    std::string storePath_{PrefsStore::kMemoryPath};
    std::uint64_t seed_ = 0;
};
