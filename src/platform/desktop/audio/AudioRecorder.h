#pragma once
// The game's sound written to a file for listening to a run without a window: the sound device
// opened on a buffer (the same mix the output would hear, with the game's own clips), its update
// and the frame's share of the mix taken after every frame, as long as the frame's own time, and
// the whole written as a stereo 16-bit WAV file when the run ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/audio/AudioDevice.h"

class AudioRecorder {
public:
    // Opens the sound at once, so what a scene plays as it loads is heard; `clipFile` empty is the
    // game's own audio.json, as the window's sound has.
    explicit AudioRecorder(std::string wavPath, std::string clipFile = {});

    // After each frame of `seconds` of unscaled time.
    void frame(double seconds);
    // Writes the file; false, after one error line, when it cannot be written or the sound could not
    // be opened.
    bool finish();

    const std::vector<std::int16_t>& samples() const { return samples_; }  // interleaved left, right

private:
    std::string wavPath_;
    AudioDevice device_;
    double owed_ = 0;  // frames of sound due but not yet taken (a frame's time is rarely a whole number of them)
    std::vector<std::int16_t> samples_;
};
