#pragma once
// Runs engine frames the way a host does: the input queued for a frame becomes that frame's input,
// and its touches and key presses are gone once it ends.
#include <cstdint>

class Engine;

class FrameRunner {
public:
    static void runFrame(Engine& engine);
    static void runFrames(Engine& engine, std::int64_t count);
};
