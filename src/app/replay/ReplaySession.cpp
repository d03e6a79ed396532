/*
 * Drives one run's replay or recording from set-up to exit code. A host calls prepare() before its
 * own set-up, begin() once the store is open and the seed chosen, play() for the recorded inputs
 * and finish() at the end. file_ carries a replay from load to verdict, and a non-empty
 * replayPath_ is what marks the run as a replay for begin(). From begin() on, at most one of
 * player_ and recorder_ is set, and finish() acts on whichever is there. Both kinds of run end on
 * the same StateHash value, which a recording stores and a replay compares.
 */
#include "app/replay/ReplaySession.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/autoplay/CareerAutoplay.h"
#include "app/replay/StateHash.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopSettings.h"

namespace {
// A replay file read before its host was chosen, waiting for that host's prepare().
struct ReadAhead {
    // The path as the caller spelled it. prepare() compares it as text, so another spelling of the
    // same file does not match and is loaded again.
    std::string path;
    bool ok = false;
    ReplayFile file;
    std::string why;
};

// One slot for the whole process, since recordedInWindow() is static and has no session to keep
// the file in.
std::optional<ReadAhead>& readAhead() {
    static std::optional<ReadAhead> kept;
    return kept;
}
}  // namespace

// Nothing in `options` changes until the file has loaded and its asset folders are found, so a
// refused replay leaves them as they were.
int ReplaySession::prepare(HostOptions& options) {
    if (options.replay.empty()) return -1;
    std::string why;
    std::optional<ReadAhead>& ahead = readAhead();
    bool ok = false;
    // The kept result is used up here, failure and message included: a file that could not be read
    // ahead is reported without a second read. After the reset, another prepare() of the same path
    // loads from disk.
    if (ahead && ahead->path == options.replay) {
        ok = ahead->ok;
        file_ = std::move(ahead->file);
        why = std::move(ahead->why);
        ahead.reset();
    } else {
        ok = ReplayFile::load(options.replay, file_, why);
    }
    if (!ok) {
        std::cerr << "curbside: cannot replay " << options.replay << ": " << why << "\n";
        return CommandLine::kCannotStart;
    }
    // Checked before any set-up, so a missing folder ends the run with a message that names it.
    // With the error code, a folder that cannot be examined counts as missing instead of throwing.
    for (const std::string& root : file_.assetRoots) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) {
            std::cerr << "curbside: cannot replay " << options.replay << ": its asset folder " << root
                      << " is not here\n";
            return CommandLine::kCannotStart;
        }
    }
    replayPath_ = options.replay;
    options.seed = file_.seed;
    options.scene = file_.scene;
    options.assetRoots = file_.assetRoots;
    // Console and demo are assigned, not just switched on, so a flag given beside --replay gives
    // way to the recorded kind of run.
    options.console = file_.run == ReplayFile::Run::Console;
    options.demo = file_.run == ReplayFile::Run::Demo;
    // Takes the text begin() writes for an autoplay run, such as "career:2:5", back into mission
    // mode and level.
    if (file_.run == ReplayFile::Run::Autoplay)
        CareerAutoplay::parseSpec(file_.autoplay, options.autoplayMissionMode, options.autoplayLevel);
    return -1;
}

// emplace() drops whatever an earlier call kept, so only the last path asked about is held. A
// failed load is kept as well, for prepare() to report.
bool ReplaySession::recordedInWindow(const std::string& path) {
    ReadAhead& ahead = readAhead().emplace();
    ahead.path = path;
    ahead.ok = ReplayFile::load(path, ahead.file, ahead.why);
    return ahead.ok && ahead.file.run == ReplayFile::Run::Window;
}

void ReplaySession::startScreen(int& width, int& height) const {
    width = ReplayFile::kDefaultScreenWidth;
    height = ReplayFile::kDefaultScreenHeight;
    // Relies on the events being in frame order: the first one past frame 0 ends the search with
    // the default size. A key at frame 0 followed by an 800 by 600 Screen event at frame 0 gives
    // 800 by 600; the same event at frame 1 gives the default.
    for (const ReplayEvent& e : file_.events) {
        if (e.frame > 0) return;
        if (e.kind == ReplayEvent::Kind::Screen) {
            width = e.width;
            height = e.height;
            return;
        }
    }
}

// The ad settings are shared by the process and outlive the session. The optionals are filled only
// when begin() changed the settings, so other sessions restore nothing.
ReplaySession::~ReplaySession() {
    if (keptAutoFill_) AdNetwork::settings().autoFillRewarded = *keptAutoFill_;
    if (keptPacing_) AdNetwork::settings().paceInterstitials = *keptPacing_;
}

// A replay is handled first and returns, so a record path given along with it opens no recording.
int ReplaySession::begin(const HostOptions& options, std::uint64_t seed, ReplayFile::Run live) {
    if (!replayPath_.empty()) {
        // The store as the recorded run found it, on the memory store a replay plays on.
        Prefs& store = Prefs::current();
        // Values are kept as text and go back under their recorded type. A number that does not
        // parse leaves `v` at 0, and that 0 is stored.
        for (const Prefs::Entry& e : file_.store) {
            const char* end = e.text.data() + e.text.size();
            if (e.type == Prefs::Type::Int) {
                int v = 0;
                std::from_chars(e.text.data(), end, v);
                store.setInt(e.key, v);
            } else if (e.type == Prefs::Type::Float) {
                float v = 0;
                std::from_chars(e.text.data(), end, v);
                store.setFloat(e.key, v);
            } else {
                store.setString(e.key, e.text);
            }
        }
        Clock::setUtc(file_.clockUtcMillis, file_.clockOffsetMinutes);
        // A window's held keys lean its tilt through the player's kept settings, and its house ads
        // always had a rewarded video ready and paced their interstitials: the replay plays with all
        // of these as the window had them.
        DesktopSettings::applyStoredTilt();
        // The old values are saved before the overwrite, for the destructor to put back.
        if (file_.run == ReplayFile::Run::Window) {
            keptAutoFill_ = AdNetwork::settings().autoFillRewarded;
            AdNetwork::settings().autoFillRewarded = true;
            keptPacing_ = AdNetwork::settings().paceInterstitials;
            AdNetwork::settings().paceInterstitials = true;
        }
        player_ = std::make_unique<ReplayPlayer>(file_);
        return -1;
    }
    if (options.record.empty()) return -1;
    // Opening the recording empties it: never on the script being run or the store being played on.
    for (const std::string* other : {&options.script, options.prefsPath ? &*options.prefsPath : nullptr}) {
        std::error_code ec;
        if (other && !other->empty() && std::filesystem::equivalent(options.record, *other, ec)) {
            std::cerr << "curbside: --record " << options.record << " would overwrite " << *other
                      << ", which the run reads; record to another file\n";
            return CommandLine::kCannotStart;
        }
    }
    ReplayFile header;
    header.seed = seed;
    header.clockUtcMillis = Clock::utcMillis();
    header.clockOffsetMinutes = Clock::utcOffsetMinutes();
    // Taken before the first frame, so it holds what the run found and not what the run wrote.
    header.store = Prefs::current().entries();
    header.scene = options.scene;
    // Made absolute so that the replay may start from another working directory: "data/../art"
    // under /work is written as /work/art. If that fails, the folder is written as given.
    for (const std::string& root : options.assetRoots) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(root, ec);
        header.assetRoots.push_back(ec ? root : absolute.lexically_normal().string());
    }
    header.run = live;
    // The order decides when several options are set: a script given together with the console
    // option is recorded as a script.
    if (!options.script.empty()) {
        header.run = ReplayFile::Run::Script;
    } else if (options.console) {
        header.run = ReplayFile::Run::Console;
    } else if (options.demo) {
        header.run = ReplayFile::Run::Demo;
    } else if (options.autoplayMissionMode > 0) {
        header.run = ReplayFile::Run::Autoplay;
        header.autoplay =
            "career:" + std::to_string(options.autoplayMissionMode) + ":" + std::to_string(options.autoplayLevel);
    }
    recorder_ = std::make_unique<ReplayRecorder>();
    std::string why;
    if (!recorder_->start(options.record, header, why)) {
        std::cerr << "curbside: " << why << "\n";
        // Dropped so that finish() does not try to close a recording that never started.
        recorder_.reset();
        return CommandLine::kCannotStart;
    }
    return -1;
}

int ReplaySession::play(Console& console, const ReplayPlayer::FrameStep& step) {
    return player_ ? player_->play(console, step, std::cerr) : 0;
}

int ReplaySession::finish(int code, bool printHash) {
    if (!recorder_ && !player_) {
        if (printHash) std::cout << StateHash::line() << "\n";
        return code;
    }
    // Worked out once, so the printed line, the recording's end and the verdict all carry the same
    // value.
    const std::string hash = StateHash::currentHex();
    std::cout << StateHash::kLinePrefix << hash << std::endl;
    if (recorder_) {
        std::string why;
        if (!recorder_->finish(code, hash, why)) {
            std::cerr << "curbside: " << why << "\n";
            // A lost recording fails a run that otherwise succeeded, but does not hide an exit
            // code that already tells of a failure.
            if (code == 0) code = 1;
        }
        recorder_.reset();
    }
    if (player_) {
        // The verdict replaces the run's own code: a run that exited 3 when recorded and exits 3
        // again returns 0 here.
        code = verdict(hash, code);
        player_.reset();
    }
    return code;
}

// The checks go from the most specific cause to the least. A replay stopped early or out of step
// could also end on another hash, so those are reported first, and the hash is compared only when
// the recording has an end to compare with.
int ReplaySession::verdict(const std::string& hashHex, int code) const {
    const std::string& name = replayPath_;
    if (player_->stopped()) {
        std::cerr << "curbside: the replay " << name << " was stopped " << player_->frames() << " frames in, before "
                  << (file_.ended ? "its end at " + std::to_string(file_.endFrame) + " frames" : "its last input")
                  << "\n";
        return 1;
    }
    if (!player_->inStep()) {
        std::cerr << "curbside: the replay " << name << " went another way: " << player_->divergence() << "\n";
        return 1;
    }
    if (!file_.ended) {
        std::cerr << "curbside: the replay " << name << " has no end (the recorded run did not finish): played to "
                  << "its last input, " << player_->frames() << " frames in\n";
        return 1;
    }
    if (hashHex != file_.stateHash) {
        std::cerr << "curbside: the replay " << name << " ends on state hash " << hashHex << " after "
                  << player_->frames() << " frames, where the recorded run ended on " << file_.stateHash
                  << ": this build plays the run another way\n";
        return 1;
    }
    std::cerr << "replay: " << name << " ended as recorded, " << file_.endFrame << " frames in, on state hash "
              << hashHex;
    // A different exit code is mentioned but does not fail the replay; the state hash decides.
    if (code != file_.exitCode)
        std::cerr << " (the run exited " << file_.exitCode << " when recorded and " << code << " now)";
    std::cerr << "\n";
    return 0;
}
