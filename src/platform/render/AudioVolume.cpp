/*
 * Keeps one volume in the preferences store. Reads are forced into 0..1, writes go to the store
 * and then to the open device, and typed text is refused rather than clamped.
 */
#include "platform/render/AudioVolume.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AudioDevice.h"

float AudioVolume::get() {
    float v = Prefs::current().getFloat(kKey, kDefault);
    // std::clamp passes NaN through, so finiteness is tested first; an infinity also gives
    // kDefault, not the nearest bound.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : kDefault;
}

void AudioVolume::set(float volume) {
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kDefault;
    Prefs::current().setFloat(kKey, v);
    if (AudioDevice* device = AudioDevice::current()) device->setVolume(v);
}

std::string AudioVolume::parse(std::string_view text, float& out) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    // Requiring `stop` to reach `end` refuses trailing characters, so "0.5x" fails although 0.5
    // was read.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(v) || v < 0 || v > 1)
        return "the volume is a number from 0 to 1, not '" + std::string(text) + "'";
    out = v;
    return {};
}

// `call AudioVolume::set 0.5` from the console, heard at once and kept for the next run.
REGISTER_CLASS(AudioVolume, void) {
    c.staticOp("get", &AudioVolume::get);
    c.staticOp("set", &AudioVolume::set);
}
