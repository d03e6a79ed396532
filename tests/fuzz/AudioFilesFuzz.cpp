// An audio file of any bytes: it describes every clip or is refused whole, and each clip it
// describes renders to as many samples as it says, never louder than its volume.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioSynth.h"

namespace {
// Rendering is linear in a clip's length; longer clips only repeat the work, and would make every
// input slow. Ten seconds covers every envelope and filter stage many times over.
constexpr std::size_t kMaxSamples = 10 * AudioSynth::kSampleRate;
constexpr std::size_t kMaxRendered = 3;

void render(const AudioClipSpec& clip) {
    std::size_t count = AudioSynth::sampleCount(clip);
    if (count > kMaxSamples) return;
    std::vector<std::int16_t> samples = AudioSynth::render(clip);
    if (samples.size() != count) FuzzTargets::broken("a clip renders to as many samples as it says");
    long loudest = std::lround(static_cast<double>(clip.volume) * 32767.0) + 1;
    for (std::int16_t s : samples)
        if (std::abs(static_cast<long>(s)) > loudest) FuzzTargets::broken("a clip is never louder than its volume");
    std::vector<std::uint8_t> wav = AudioSynth::toWav(samples, AudioSynth::kSampleRate);
    if (wav.size() != 44 + 2 * samples.size()) FuzzTargets::broken("a clip's WAV holds its samples after the header");
}

void run(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<AudioClipSpec>> clips = AudioClipBook::parse(text);
    if (clips.ok() == !clips.why().empty())
        FuzzTargets::broken("an audio file load reports a reason exactly when it fails");
    // A refused file holds no clips to describe: the Result carries only its reason.
    if (!clips) return;
    for (std::size_t i = 0; i < clips->size() && i < kMaxRendered; ++i) render((*clips)[i]);
}

FuzzTargets::Add add("audio_files", run);
}  // namespace
