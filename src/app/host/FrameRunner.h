#pragma once
// Runs engine frames the way a host does: the input queued for a frame becomes that frame's input,
// and its touches and key presses are gone once it ends. It counts every frame of the run (a
// replay's inputs are placed by that count) and tells a recorder of each frame's unscaled time.
#include <cstdint>

class Engine;

class FrameRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static void runFrame(Engine& engine, double unscaledSeconds = kFrameSeconds);
    static void runFrames(Engine& engine, std::int64_t count);
    // Frames run through here since the process started.
    static std::int64_t framesRun() { return framesRun_; }

private:
    static inline std::int64_t framesRun_ = 0;
};
