/*
 * Chooses the store for a run and always comes back with one. The path is checked and its
 * directory made before SQLite opens the file. Only a file reported as not a store is renamed out
 * of the way, followed by a second open at the same path; other failures leave it in place and
 * give a memory store.
 */
#include "platform/prefs/PrefsStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/SqlitePrefs.h"

namespace fs = std::filesystem;

namespace {

// SQLite keeps these beside the store; a log left beside a new file would be replayed into it, so
// they travel with the file they belong to.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string homeDirectory() {
    // An empty HOME counts as unset; the password database is asked next, then the current
    // directory serves.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::unique_ptr<Prefs> memoryFallback(const std::string& why) {
    Log::errorf("prefs: {}; progress will not be kept this run (using a memory store)", why);
    return std::make_unique<MemoryPrefs>();
}

bool exists(const std::string& path) {
    std::error_code ec;
    // Links are not followed, so a dangling link still counts as a name that is taken.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::int64_t wallClockUtcSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string PrefsStore::defaultPath() {
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base =
        xdg && *xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : fs::path(homeDirectory()) / ".local" / "share";
    return (base / "curbside" / "prefs.sqlite3").string();
}

std::string PrefsStore::notAStoreFile(const std::string& path) {
    // Through symbolic links, as SQLite opens the file they lead to.
    struct stat info {};
    // A path that stat cannot reach passes too, since a store not yet made looks like this.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    return fmt::format("{} is {}, not a file a store can be kept in", path, kindOf(info.st_mode));
}

std::string PrefsStore::corruptName(const std::string& path, std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
    // UTC keeps the stamp independent of the local time zone: 0 seconds gives 19700101T000000Z.
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    // A log left under a name rules that name out as well, or it would end up beside the wrong
    // store. The first clash gives "-2".
    for (int counter = 2; exists(name) || exists(name + "-wal"); ++counter) name = base + "-" + std::to_string(counter);
    return name;
}

std::unique_ptr<Prefs> PrefsStore::open(const std::string& requested) {
    if (requested == kMemoryPath) return std::make_unique<MemoryPrefs>();
    std::string path = requested.empty() ? defaultPath() : requested;
    // This has to come before the directory is made and SQLite opens the path, as both can create
    // files.
    if (std::string why = notAStoreFile(path); !why.empty()) return memoryFallback(why);

    fs::path directory = fs::path(path).parent_path();
    // A bare file name has no parent, so there is no directory to make.
    if (!directory.empty()) {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) return memoryFallback(fmt::format("cannot create directory {} ({})", directory.string(), ec.message()));
    }

    SqlitePrefs::OpenResult opened = SqlitePrefs::open(path);
    if (opened.status == SqlitePrefs::OpenStatus::NotAStore) {
        std::string aside = corruptName(path, wallClockUtcSeconds());
        std::error_code ec;
        // The store moves first: if that fails, its companions have not been touched and the set
        // stays together.
        fs::rename(path, aside, ec);
        if (ec) {
            return memoryFallback(
                fmt::format("{} is not a valid preferences store ({}) and cannot be moved aside to {} ({})", path,
                            opened.reason, aside, ec.message()));
        }
        // Each companion keeps its suffix after the new name, so SQLite still finds it beside the
        // moved store.
        for (const char* suffix : kCompanions) {
            if (exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
        }
        Log::errorf("prefs: {} is not a valid preferences store ({}); moved it aside to {} and started a fresh store",
                    path, opened.reason, aside);
        opened = SqlitePrefs::open(path);
    }
    // Judges the first open, or the second one when a file was moved aside.
    if (opened.status != SqlitePrefs::OpenStatus::Ok) {
        return memoryFallback(fmt::format("cannot open {} ({})", path, opened.reason));
    }
    // The store is a member of a local, which return would not move by itself.
    return std::move(opened.store);
}
