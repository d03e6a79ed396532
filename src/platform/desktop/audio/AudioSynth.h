#pragma once
// Makes a clip's sound from its description: pure, and the same description always gives the same
// samples (noise is seeded by the clip's name), so clips are made once at start and tests can
// measure them.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/audio/AudioClipSpec.h"

class AudioSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Mono 16-bit samples at `sampleRate`. Peaks stay within the clip's volume of full scale, and
    // every note starts and ends at silence, so looping a jingle does not click.
    static std::vector<std::int16_t> render(const AudioClipSpec& spec, int sampleRate = kSampleRate);
    // How many samples render() gives: a jingle is a whole number of samples per note, so one
    // loop of it lasts exactly its notes.
    static std::size_t sampleCount(const AudioClipSpec& spec, int sampleRate = kSampleRate);
    // The samples as a 16-bit PCM WAV file of `channels` (interleaved), for the mixer's loader and
    // for listening.
    static std::vector<std::uint8_t> toWav(std::span<const std::int16_t> samples, int sampleRate, int channels = 1);
    // The frequency of a MIDI note number (69 is A4, 440 Hz), in Hz.
    static double noteFrequency(int note);
};
