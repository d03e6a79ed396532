#pragma once
// Game time in integer ticks of 1/60000 s, the time scale, and this frame's times.
#include <cstdint>

class Time {
public:
    static constexpr std::int64_t kTicksPerSecond = 60000;
    static constexpr std::int64_t kTicksPerFixedStep = 1000;  // 1/60 s
    static constexpr float kFixedDeltaTime = 1.0f / 60.0f;

    // Scaled seconds of this frame (1/60 inside a fixed step).
    static float deltaTime() {
        return s().inFixedStep ? kFixedDeltaTime * (s().timeScale > 0 ? 1.0f : 0.0f) : s().deltaTime;
    }
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale() { return s().timeScale; }
    // The fastest game time runs: a frame at 100 times runs 100 fixed steps, and faster would let
    // one frame take minutes.
    static constexpr float kMaxTimeScale = 100;
    // 0 stops game time; a scale below 0 (or not a number) is taken as 0, one above kMaxTimeScale as
    // kMaxTimeScale.
    static void setTimeScale(float scale) {
        s().timeScale = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0;
    }
    // Held, game time stands whatever the scale (a full-screen ad over the game): frames, the
    // unscaled clock, drawing and sound go on, and the scale the game set is kept for afterwards.
    static bool held() { return s().held; }
    static void setHeld(bool on) { s().held = on; }
    static std::int64_t ticks() { return s().ticks; }
    // Game time in seconds.
    static double gameTime() { return static_cast<double>(s().ticks) / kTicksPerSecond; }
    // Unscaled seconds since start.
    static double realTime() { return s().realTime; }
    static std::int64_t frameCount() { return s().frame; }
    // Whole ticks in `seconds`, rounded; a time past a million years (or not a number) is held
    // there, so no delay a caller asks for can overflow the tick count.
    static std::int64_t toTicks(double seconds);
    static constexpr double kMaxSeconds = 1e6 * 365.25 * 86400;

    struct State {
        std::int64_t ticks = 0;
        std::int64_t frame = 0;
        std::int64_t fixedAccumulator = 0;
        float timeScale = 1;
        bool held = false;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        double realTime = 0;
        bool inFixedStep = false;
    };
    static State& s() {
        static State state;
        return state;
    }
    static void reset() { s() = State{}; }
};
