#pragma once
// One 64-bit value for the state the simulation of a run has reached: every scene object's name and
// active flag in lookup order, the world pose of each that is not drawn only (a canvas's widgets and
// the cameras are left out, so the HUD's layout and the view may change without moving it), the
// bodies' velocities and kinematic flags, the path followers' progress, the game ticks and time
// scale, the run-wide selection and level counters, every key of the store, and the event lines the
// run reported. Two runs of the same build, seed and inputs end on the same value, and so must a
// release, a sanitizer and a WebAssembly build: the golden runs compare it, and a replay is checked
// by it.
//
// FNV-1a 64 over a canonical byte form: integers little-endian, floats by their bit patterns, texts
// by their length and then their bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

class StateHash {
public:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    // What the hosts print last, before the 16 hex digits.
    static constexpr std::string_view kLinePrefix = "state hash ";

    void addBytes(const void* data, std::size_t size);
    void addU8(std::uint8_t v) { addBytes(&v, 1); }
    void addU64(std::uint64_t v);
    void addI64(std::int64_t v) { addU64(static_cast<std::uint64_t>(v)); }
    void addFloat(float v);
    void addText(std::string_view text);
    void addVec3(Vec3 v);
    void addQuat(Quat q);
    std::uint64_t value() const { return hash_; }

    // Adds a line the run reported (an autoplay event) to the run's record. The record starts empty
    // at app start (and at the console's restart).
    static void noteEvent(std::string_view line);
    // The state of the run now.
    static std::uint64_t current();
    // 16 lower-case hex digits.
    static std::string hex(std::uint64_t value);
    static std::string currentHex() { return hex(current()); }
    // "state hash " and the digits of the run now.
    static std::string line();
    // Empties the record of events (what an app start does).
    static void forgetEvents();

private:
    std::uint64_t hash_ = kOffsetBasis;

    static inline std::uint64_t eventCount_ = 0;
    static inline std::uint64_t eventDigest_ = kOffsetBasis;
};
