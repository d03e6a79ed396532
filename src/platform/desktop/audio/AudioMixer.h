#pragma once
// The sum the output hears: clip channels (made clips, played once or looping, each at its own
// gain, which it follows over a few milliseconds so that starting, stopping or turning one up or
// down never steps the sound) and engine voices, under one master volume, through a soft limiter into 16-bit stereo.
// The engines duck while a spoken line plays. Paused, it gives silence and everything holds where
// it was. Pure and allocation-free once made: the device calls it from the output's thread (under
// the output's lock) or, writing to a buffer, from the game's.
#include <array>
#include <cstdint>
#include <span>

#include "platform/desktop/audio/AudioEngineVoice.h"

class AudioMixer {
public:
    static constexpr int kChannels = 32;
    static constexpr int kEngineVoices = 13;  // the player's car and twelve others (eight heard, the rest fading)
    static constexpr int kBlockFrames = 512;  // mixed at a time
    static constexpr float kDuck = 0.35f;     // the engines' level under a spoken line

    struct Channel {
        std::span<const std::int16_t> samples;  // mono, at the output's rate
        std::size_t at = 0;                     // the next sample
        float gain = 0;                         // 0..1, the level it goes to
        bool loop = false;
        bool playing = false;
        bool voice = false;    // a spoken line
        float level = 0;       // the level it is at, from silence when it starts
        bool fading = false;   // stopping: down to silence, then it stops playing
    };
    static constexpr float kRampSeconds = 0.005f;  // silence to full gain, or back

    explicit AudioMixer(int rate) : rate_(rate) {}

    Channel& channel(int ch) { return channels_[static_cast<std::size_t>(ch)]; }
    const Channel& channel(int ch) const { return channels_[static_cast<std::size_t>(ch)]; }
    AudioEngineVoice& engine(int voice) { return engines_[static_cast<std::size_t>(voice)]; }
    const AudioEngineVoice& engine(int voice) const { return engines_[static_cast<std::size_t>(voice)]; }
    void setMaster(float volume) { master_ = volume; }
    void setEngineScale(float scale) { engineScale_ = scale; }  // the effects volume, for the engines
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    float duck() const { return duck_; }
    int rate() const { return rate_; }

    // Fills `frames` interleaved stereo frames.
    void mix(std::int16_t* out, int frames);

    // What the limiter makes of a mixed sample (full scale 1): unchanged up to its knee, then bent
    // so that no sum of clips ever reaches full scale.
    static float softLimit(float sample);

private:
    void mixBlock(std::int16_t* out, int frames);

    int rate_;
    std::array<Channel, kChannels> channels_{};
    std::array<AudioEngineVoice, kEngineVoices> engines_{};
    float master_ = 1;
    float engineScale_ = 1;
    float duck_ = 1;
    bool paused_ = false;
    std::array<float, kBlockFrames> left_{}, right_{};
};
