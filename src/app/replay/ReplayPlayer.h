#pragma once
// Plays a replay file's inputs back: runs the host frames between them at their recorded unscaled
// times, feeds each input to Input as the host did, runs each console line again, and then the
// frames up to the recorded end. A window's recording has its held controls, camera aspect and app
// pause applied again before each frame, as the window applied them. A run that has gone another
// way (more frames run than the recording had when an input falls due) is stopped and said so.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/replay/ReplayControls.h"
#include "app/replay/ReplayFile.h"

class Console;

class ReplayPlayer {
public:
    // Runs one host frame of that many unscaled seconds; false when the host has stopped (its
    // window was closed) and the replay goes no further.
    using FrameStep = std::function<bool(double unscaledSeconds)>;

    // Frames are counted from here, as the recording counted them from its start.
    explicit ReplayPlayer(const ReplayFile& file);

    // Plays every input not played yet, reporting a console line's failure on `report` as a script
    // would. Returns the exit code those lines give (the first failure's), 0 when they all held.
    int play(Console& console, const FrameStep& step, std::ostream& report);
    // False once the run went another way; `divergence` says where.
    bool inStep() const { return divergence_.empty(); }
    const std::string& divergence() const { return divergence_; }
    // True once the host stopped the replay before its end.
    bool stopped() const { return stopped_; }
    // Frames run since the player was made.
    std::int64_t frames() const;

private:
    bool catchUp(std::int64_t frame, int line, const FrameStep& step);

    const ReplayFile& file_;
    std::int64_t firstFrame_ = 0;
    std::size_t next_ = 0;
    double frameSeconds_ = ReplayFile::kDefaultFrameSeconds;
    std::string divergence_;
    bool stopped_ = false;
    // A window's recording: what it held and the aspect it gave, applied before every frame.
    ReplayControls controls_;
    HeldControls held_;
    float aspect_ = 0;
};
