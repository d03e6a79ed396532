#pragma once
// Opens the game's preferences store: the SQLite file at a path (the default under the user's data
// directory), a memory store for ":memory:", and the fallbacks when the file is damaged or unusable.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/prefs/Prefs.h"

class PrefsStore {
public:
    // The path that names a store kept in memory only.
    static constexpr const char* kMemoryPath = ":memory:";

    // "$XDG_DATA_HOME/curbside/prefs.sqlite3", or under ~/.local/share when that is unset.
    static std::string defaultPath();

    // Never null. An empty path means defaultPath(). A file that is not a valid store is moved aside
    // to "<name>.corrupt-<UTC timestamp>" and a fresh store starts; when no file can be used at all
    // (notAStoreFile among the reasons) the store is in memory and persistent() is false. Each of
    // these writes one error line.
    static std::unique_ptr<Prefs> open(const std::string& path = "");

    // Why a path cannot hold a store: it names something that is there but is not a regular file (a
    // directory, a device such as /dev/null, a pipe). Empty when it can: a regular file, or nothing
    // yet. Nothing is made beside such a path, not even a lock file.
    static std::string notAStoreFile(const std::string& path);

    // The name a damaged store is moved to: "<path>.corrupt-20261223T101500Z", with "-2", "-3" ...
    // after it when that name is taken.
    static std::string corruptName(const std::string& path, std::int64_t utcSeconds);
};
