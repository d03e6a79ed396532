#pragma once
// Reads a PCM WAV file's sound for the mixer: 8- or 16-bit, mono or stereo (mixed down to mono),
// at any rate from 8 kHz to 96 kHz (converted to the mixer's). Every size in the file is checked
// against the bytes there are before anything is read, so a short, cut or made-up file is refused
// with the reason and never read past its end.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Result.h"

class WavFile {
public:
    static constexpr double kMaxSeconds = 60;  // a longer clip would be a content mistake

    // Mono 16-bit samples at `sampleRate`, or why the bytes are not a WAV file the game plays.
    static Result<std::vector<std::int16_t>> decode(std::span<const std::uint8_t> bytes, int sampleRate);
};
