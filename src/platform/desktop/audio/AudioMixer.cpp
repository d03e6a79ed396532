/*
 * Adds clip channels and engine voices into two float buffers a block at a time, then applies the
 * master volume, limits each side and interleaves the result as 16-bit samples. Clips go first
 * because they decide whether a line is being spoken, and that sets the engines' level for the
 * same block.
 */
#include "platform/desktop/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"

namespace {
constexpr float kKnee = 0.8f;            // of full scale; below it the mix passes unchanged
constexpr float kMostIn = 2;            // of full scale, into the limiter
constexpr float kDuckSeconds = 0.08f;    // how quickly the engines duck and come back
}  // namespace

float AudioMixer::softLimit(float x) {
    float a = std::abs(x);
    if (a <= kKnee) return x;
    // The curve leaves the knee at slope 1, so there is no corner to hear: 1.0 in gives about 0.95
    // out.
    float bent = kKnee + (1 - kKnee) * Maths::tanh((a - kKnee) / (1 - kKnee));
    return std::copysign(bent, x);
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    if (paused_) {
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), std::int16_t{0});
        return;
    }
    for (int done = 0; done < frames;) {
        // The scratch buffers hold kBlockFrames, so 1200 frames go as 512, 512 and 176.
        const int n = std::min(kBlockFrames, frames - done);
        mixBlock(out + 2 * static_cast<std::ptrdiff_t>(done), n);
        done += n;
    }
}

void AudioMixer::mixBlock(std::int16_t* out, int frames) {
    std::fill(left_.begin(), left_.begin() + frames, 0.0f);
    std::fill(right_.begin(), right_.begin() + frames, 0.0f);
    bool speaking = false;
    const float step = 1 / (kRampSeconds * static_cast<float>(rate_));
    for (Channel& c : channels_) {
        if (!c.playing) continue;
        // A line being stopped no longer counts, so the engines start to return while it fades.
        speaking = speaking || (c.voice && !c.fading);
        const float target = c.fading ? 0.0f : c.gain;
        const std::size_t size = c.samples.size();
        for (int i = 0; i < frames; ++i) {
            if (c.at >= size) {
                // The size test keeps an empty looping clip from reading a sample that does not
                // exist.
                if (!c.loop || size == 0) {
                    c.playing = false;
                    break;
                }
                c.at = 0;
            }
            if (c.level != target) {
                // min and max land the level exactly on the target, which the equality tests rely
                // on to end a fade.
                c.level = c.level < target ? std::min(target, c.level + step) : std::max(target, c.level - step);
            } else if (c.fading) {
                c.playing = false;
                break;
            }
            const float v = static_cast<float>(c.samples[c.at++]) * (c.level / 32768.0f);
            left_[static_cast<std::size_t>(i)] += v;
            right_[static_cast<std::size_t>(i)] += v;
        }
        if (!c.loop && c.at >= size) c.playing = false;
    }

    // The exponent scales with the block's length, so a short last block moves the duck
    // proportionately less.
    const float follow = 1 - Maths::exp(-static_cast<float>(frames) / (kDuckSeconds * static_cast<float>(rate_)));
    duck_ += ((speaking ? kDuck : 1.0f) - duck_) * follow;
    const float engineScale = engineScale_ * duck_;
    for (AudioEngineVoice& e : engines_) e.render(left_.data(), right_.data(), frames, rate_, engineScale);

    // The sum is held within twice full scale, as far as the limiter bends, so it never reaches full scale.
    for (int i = 0; i < frames; ++i) {
        const float l = softLimit(std::clamp(master_ * left_[static_cast<std::size_t>(i)], -kMostIn, kMostIn));
        const float r = softLimit(std::clamp(master_ * right_[static_cast<std::size_t>(i)], -kMostIn, kMostIn));
        out[2 * i] = static_cast<std::int16_t>(l * 32767.0f);  // toward zero: the limit's top stays below full scale
        out[2 * i + 1] = static_cast<std::int16_t>(r * 32767.0f);
    }
}
