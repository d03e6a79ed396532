#pragma once
// Runs engine frames the way a host does: the input queued for a frame becomes that frame's input,
// and its touches and key presses are gone once it ends. It counts every frame of the run (a
// replay's inputs are placed by that count) and tells a recorder of each frame's unscaled time.
#include <cstdint>
#include <functional>

class Engine;

class FrameRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    static void runFrame(Engine& engine, double unscaledSeconds = kFrameSeconds);
    static void runFrames(Engine& engine, std::int64_t count);
    // Frames run through here since the process started.
    static std::int64_t framesRun() { return framesRun_; }
    // Called after every frame with its unscaled time (the sound's recorder), or nothing when empty.
    static void setAfterFrame(std::function<void(double)> hook) { afterFrame_ = std::move(hook); }

private:
    static inline std::int64_t framesRun_ = 0;
    static inline std::function<void(double)> afterFrame_;
};
