/*
 * Collects the device's mix in memory as frames go by, then turns it into a WAV file in one go at
 * the end. Each call takes only whole sound frames and carries the remainder, so the recording's
 * length keeps to the time passed in.
 */
#include "platform/desktop/audio/AudioRecorder.h"

#include <cstdio>
#include <utility>

#include "platform/core/Log.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
constexpr double kReservedSeconds = 120;  // taken up front, so a recording of a couple of minutes never grows
}

AudioRecorder::AudioRecorder(std::string wavPath, std::string clipFile) : wavPath_(std::move(wavPath)) {
    samples_.reserve(static_cast<std::size_t>(2 * kReservedSeconds * AudioSynth::kSampleRate));
    device_.openBuffer(1, clipFile.empty() ? AudioDevice::gameClipFile() : clipFile);
}

void AudioRecorder::frame(double seconds) {
    // Written as a negated comparison so that a NaN time is turned away too.
    if (!device_.isOpen() || !(seconds > 0)) return;
    device_.update();
    owed_ += seconds * AudioSynth::kSampleRate;
    // With 735.6 frames owed, 735 are taken now and 0.6 waits for the next call.
    const auto frames = static_cast<int>(owed_);
    owed_ -= frames;
    const std::size_t at = samples_.size();
    samples_.resize(at + 2 * static_cast<std::size_t>(frames));
    // The address is worked out after the resize, which may have moved the storage.
    device_.pull(samples_.data() + at, frames);
}

bool AudioRecorder::finish() {
    device_.close();
    if (samples_.empty()) {
        Log::errorf("audio recording: no sound was made, so {} is not written", wavPath_);
        return false;
    }
    const std::vector<std::uint8_t> file = AudioSynth::toWav(samples_, AudioSynth::kSampleRate, 2);
    std::FILE* out = std::fopen(wavPath_.c_str(), "wb");
    const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing can flush buffered bytes and fail, so its result counts as well as the write's.
    const bool closed = out && std::fclose(out) == 0;
    if (!written || !closed) {
        Log::errorf("audio recording: {} cannot be written", wavPath_);
        return false;
    }
    Log::debugf("audio recording: {} s written to {}", samples_.size() / 2 / AudioSynth::kSampleRate, wavPath_);
    return true;
}
