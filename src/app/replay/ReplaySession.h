#pragma once
// A run's recording or replay as a host sees it: with --replay it reads the file and sets the run up
// as recorded (seed, scene, asset folders, store, clock, kind of run) and plays the recorded inputs;
// with --record it writes the run's set-up and then its inputs. Either way the run ends on its state
// hash line, and a replay on its verdict.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/host/CommandLine.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayRecorder.h"

class Console;

class ReplaySession {
public:
    ReplaySession() = default;
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Before the host's set-up: with --replay, reads the file and fills `options` from it. -1 to go
    // on, else the exit code of a file that cannot be played (the message is written).
    int prepare(HostOptions& options);
    // After the host's set-up (the store open, the random generator seeded with `seed`), before the
    // first frame: a replay puts the recorded store and clock in place, a recording opens its file
    // and writes the set-up (a run that is none of a script, the console, the demo or an autoplay
    // is recorded as `live`). -1 to go on, else the exit code of a run that cannot start.
    int begin(const HostOptions& options, std::uint64_t seed, ReplayFile::Run live = ReplayFile::Run::Live);

    bool replaying() const { return static_cast<bool>(player_); }
    // What the replayed run was; only while replaying.
    ReplayFile::Run run() const { return file_.run; }
    // The window size the replayed run started on (the reference screen unless its first input
    // says otherwise); only while replaying.
    void startScreen(int& width, int& height) const;
    // Whether `path` is a readable recording of a run in the window. The file is read here once and
    // kept for the next prepare() of the same path, since a pipe or a FIFO has nothing left to give
    // a second read.
    static bool recordedInWindow(const std::string& path);

    // Plays the recorded inputs not played yet through `step`; the exit code of the console lines
    // among them, as a script's.
    int play(Console& console, const ReplayPlayer::FrameStep& step);
    // Where the run ended: with a recording or a replay (and with `printHash` always), the state hash
    // line on stdout, the end of the recording, a replay's verdict on stderr. Returns the run's exit
    // code: for a replay, 0 when it ended as recorded and 1 when not.
    int finish(int code, bool printHash = false);

private:
    int verdict(const std::string& hashHex, int code) const;

    std::string replayPath_;
    ReplayFile file_;
    std::unique_ptr<ReplayPlayer> player_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::optional<bool> keptAutoFill_;  // the ad network's settings before a window's replay changed them
    std::optional<bool> keptPacing_;
};
