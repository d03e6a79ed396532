#include "app/host/HostStartUp.h"

#include <chrono>
#include <csignal>
#include <iostream>

#include "app/replay/ReplaySession.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

HostStartUp::~HostStartUp() {
    if (lock_.held()) Prefs::setCurrent(nullptr);
}

int HostStartUp::begin(HostOptions& options, ReplaySession& replay) {
    if (int code = replay.prepare(options); code >= 0) return code;
    // Error lines go to stderr; debug lines only when asked for. Secrets never reach the log.
    Log::setEcho(true, options.verbose);
    for (const std::string& root : options.assetRoots) SceneManager::addAssetRoot(root);
    // Without its scene list the game is not there at all; the list's error line says why.
    if (!SceneManager::buildListError().empty()) return CommandLine::kCannotStart;
    storePath_ = storePathFor(options);
    if (int code = openStoreAt(storePath_, lock_); code >= 0) return code;
    seed_ = seedFor(options);
    Random::seed(seed_);
    return -1;
}

std::string HostStartUp::storePathFor(const HostOptions& options) {
    // Screenshots (tests, pictures, bug reports) never touch saved progress, even a named store;
    // scripts, the console, the demo and the autoplay only when asked to.
    if (!options.screenshot.empty()) return PrefsStore::kMemoryPath;
    if (options.prefsPath) return *options.prefsPath;
    return options.unattended() ? std::string(PrefsStore::kMemoryPath) : PrefsStore::defaultPath();
}

std::uint64_t HostStartUp::seedFor(const HostOptions& options) {
    if (options.seed) return *options.seed;
    if (!options.script.empty() || options.autoplaying() || !options.screenshot.empty()) return CommandLine::kScriptSeed;
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int HostStartUp::openStoreAt(const std::string& path, SaveLock& lock) {
    // A file size limit (a full quota, `ulimit -f`) then fails the store's write, which falls back to
    // memory and plays on, instead of the signal killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // A path that cannot be a store gets no lock file beside it; the store says why it is in memory.
    if (path != PrefsStore::kMemoryPath && PrefsStore::notAStoreFile(path).empty()) {
        std::string why;
        switch (lock.acquire(path, why)) {
            case SaveLock::Status::Held: break;
            case SaveLock::Status::InUse: std::cerr << "curbside: " << why << "\n"; return CommandLine::kCannotStart;
            case SaveLock::Status::Unavailable:
                Log::errorf("prefs: {}; nothing keeps another copy of the game off this save", why);
                break;
        }
    }
    Prefs::setCurrent(PrefsStore::open(path));
    return -1;
}

void HostStartUp::warnIfUnsaved() const {
    if (storePath_ == PrefsStore::kMemoryPath || Prefs::current().persistent()) return;
    Log::errorf(
        "prefs: quitting without having saved to {}: what changed this run since the warning was kept in memory "
        "only and is lost",
        storePath_);
}
