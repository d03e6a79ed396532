/*
 * Reads and writes the player's window, tilt and volume settings through Prefs, and passes changes
 * on to what is running. Setters write the store first and then the live side: the current
 * DesktopHost for window and sound, tiltInUse for tilt; with no host the value is only stored.
 * Sizes and tilt values out of range are refused before anything is written, while volumes are
 * clamped. Readers check again what the store returns, so a bad stored value never reaches a
 * caller. The parse functions only turn text into a value and store nothing.
 */
#include "platform/services/DesktopSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopHost.h"

namespace {
// Shared by the setters' and the parsers' messages. The numbers are written out here, so they must
// change along with the limits in the header.
constexpr const char* kSensitivityRule = "the tilt sensitivity is a number from 0.1 to 5";
constexpr const char* kDeadzoneRule = "the tilt deadzone is a number from 0 to 0.5";
// Indexed by the value of SoundVolume, so the order must stay All, Music, Effects.
constexpr const char* kVolumeNames[] = {"the volume", "the music volume", "the effects volume"};

// A plain decimal number ("1.5", ".25"): no sign, exponent, spaces or words.
bool plainNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    // Parsing must end exactly at the end of the text: "1.5x" stops at the x and "1e1" at the e,
    // as the fixed format takes no exponent, so both are refused. from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    auto [stop, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(out);
}

// 1.7 becomes 1 and -0.2 becomes 0. NaN would pass through std::clamp unchanged, so it, like
// either infinity, gives the default instead.
float clampedVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : DesktopSettings::kDefaultVolume;
}
}  // namespace

DesktopSettings::WindowShape DesktopSettings::fitted(int width, int height, int roomWidth, int roomHeight) {
    WindowShape out;
    out.width = width, out.height = height;
    // Room smaller than kMinSide must return here, as std::clamp below needs its lower bound not
    // to exceed its upper one; the size test also keeps the divisions from dividing by zero.
    if (roomWidth < kMinSide || roomHeight < kMinSide || width <= 0 || height <= 0) return out;
    if (width <= roomWidth && height <= roomHeight) return out;
    // The tighter side sets the scale for both: 2560 x 1440 in a room of 1280 x 1000 gives
    // min(0.5, 0.69), so 1280 x 720. A very long shape gives up its proportions to the minimum:
    // 4000 x 100 in 1000 x 1000 scales to 1000 x 25, and the height is raised to 64.
    const double scale = std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    out.width = std::clamp(static_cast<int>(width * scale), kMinSide, roomWidth);
    out.height = std::clamp(static_cast<int>(height * scale), kMinSide, roomHeight);
    return out;
}

DesktopSettings::WindowShape DesktopSettings::window() {
    Prefs& store = Prefs::current();
    WindowShape shape;
    const int w = store.getInt(kWidthKey, kDefaultWidth);
    const int h = store.getInt(kHeightKey, kDefaultHeight);
    // Width and height are taken as a pair: a stored 1920 x 0 gives 1280 x 720, not a mix of the
    // stored width and the default height.
    if (sideFits(w) && sideFits(h)) {
        shape.width = w;
        shape.height = h;
    }
    shape.fullscreen = store.getInt(kFullscreenKey, 0) != 0;
    return shape;
}

bool DesktopSettings::setWindowSize(int width, int height) {
    if (!sideFits(width) || !sideFits(height)) {
        Log::errorf("window: the size is {} to {} pixels a side, not {} x {}; kept as it was", kMinSide, kMaxSide,
                    width, height);
        return false;
    }
    {
        // Both sides are written inside one transaction, whose scope ends before the host is told
        // to resize.
        Prefs::Transaction resizing;
        Prefs::current().setInt(kWidthKey, width);
        Prefs::current().setInt(kHeightKey, height);
    }
    if (DesktopHost* host = DesktopHost::current()) host->resizeWindow(width, height);
    return true;
}

void DesktopSettings::setFullscreen(bool on) {
    Prefs::current().setInt(kFullscreenKey, on ? 1 : 0);
    if (DesktopHost* host = DesktopHost::current()) host->setFullscreen(on);
}

// Empty means accepted; otherwise the text is the reason, which the setter puts in its error line.
// The parsers only test whether it is empty, as they quote the text typed instead of the number.
std::string DesktopSettings::checkTiltSensitivity(float value) {
    if (std::isfinite(value) && tiltSensitivityFits(value)) return {};
    return fmt::format("{}, not {}", kSensitivityRule, value);
}

std::string DesktopSettings::checkTiltDeadzone(float value) {
    if (std::isfinite(value) && tiltDeadzoneFits(value)) return {};
    return fmt::format("{}, not {}", kDeadzoneRule, value);
}

float DesktopSettings::tiltSensitivity() {
    const float v = Prefs::current().getFloat(kTiltSensitivityKey, kDefaultTiltSensitivity);
    // A stored NaN fails both comparisons of the range test, so it too gives the default.
    return tiltSensitivityFits(v) ? v : kDefaultTiltSensitivity;
}

float DesktopSettings::tiltDeadzone() {
    const float v = Prefs::current().getFloat(kTiltDeadzoneKey, kDefaultTiltDeadzone);
    return tiltDeadzoneFits(v) ? v : kDefaultTiltDeadzone;
}

bool DesktopSettings::setTiltSensitivity(float value) {
    if (std::string why = checkTiltSensitivity(value); !why.empty()) {
        Log::errorf("window: {}; kept at {}", why, tiltInUse.sensitivity);
        return false;
    }
    // Store and tiltInUse change together; updating only the store would leave the steering on the
    // old value until the next applyStoredTilt.
    Prefs::current().setFloat(kTiltSensitivityKey, value);
    tiltInUse.sensitivity = value;
    return true;
}

bool DesktopSettings::setTiltDeadzone(float value) {
    if (std::string why = checkTiltDeadzone(value); !why.empty()) {
        Log::errorf("window: {}; kept at {}", why, tiltInUse.deadzone);
        return false;
    }
    Prefs::current().setFloat(kTiltDeadzoneKey, value);
    tiltInUse.deadzone = value;
    return true;
}

void DesktopSettings::applyStoredTilt() {
    tiltInUse.sensitivity = tiltSensitivity();
    tiltInUse.deadzone = tiltDeadzone();
}

const char* DesktopSettings::volumeKey(SoundVolume which) {
    switch (which) {
        case SoundVolume::Music: return kMusicVolumeKey;
        case SoundVolume::Effects: return kEffectsVolumeKey;
        case SoundVolume::All: break;
    }
    // All leaves the switch to arrive here, as would a value outside the enum.
    return kVolumeKey;
}

float DesktopSettings::volume(SoundVolume which) {
    return clampedVolume(Prefs::current().getFloat(volumeKey(which), kDefaultVolume));
}

void DesktopSettings::setVolume(SoundVolume which, float volume) {
    // The store and the host get the same clamped value, so what is heard now matches what a later
    // start reads back.
    const float v = clampedVolume(volume);
    Prefs::current().setFloat(volumeKey(which), v);
    if (DesktopHost* host = DesktopHost::current()) host->setVolume(which, v);
}

std::string DesktopSettings::parseTiltSensitivity(std::string_view text, float& out) {
    // Parsed into a local because plainNumber may already have written a number when it refuses,
    // as for "1.5x"; the caller's out changes only on success.
    float v = 0;
    if (!plainNumber(text, v) || !checkTiltSensitivity(v).empty())
        return fmt::format("{}, not '{}'", kSensitivityRule, text);
    out = v;
    return {};
}

std::string DesktopSettings::parseTiltDeadzone(std::string_view text, float& out) {
    float v = 0;
    if (!plainNumber(text, v) || !checkTiltDeadzone(v).empty()) return fmt::format("{}, not '{}'", kDeadzoneRule, text);
    out = v;
    return {};
}

std::string DesktopSettings::parseVolume(std::string_view text, float& out, SoundVolume which) {
    float v = 0;
    // Unlike setVolume, text out of range is refused, not clamped: "1.5" gives an error, while "0"
    // and "1" are both accepted.
    if (!plainNumber(text, v) || v < 0 || v > 1)
        return fmt::format("{} is a number from 0 to 1, not '{}'", kVolumeNames[static_cast<int>(which)], text);
    out = v;
    return {};
}

REGISTER_CLASS(DesktopSettings, void) {
    // A restart is an app start: the kept tilt comes back, not the defaults.
    c.onAppStart(&DesktopSettings::applyStoredTilt);
    c.staticOp("tiltSensitivity", &DesktopSettings::tiltSensitivity);
    c.staticOp("setTiltSensitivity", &DesktopSettings::setTiltSensitivity);
    c.staticOp("tiltDeadzone", &DesktopSettings::tiltDeadzone);
    c.staticOp("setTiltDeadzone", &DesktopSettings::setTiltDeadzone);
    // The casts choose the overloads without a SoundVolume, which act on the volume over
    // everything.
    c.staticOp("volume", static_cast<float (*)()>(&DesktopSettings::volume));
    c.staticOp("setVolume", static_cast<void (*)(float)>(&DesktopSettings::setVolume));
    c.staticOp("musicVolume", &DesktopSettings::musicVolume);
    c.staticOp("setMusicVolume", &DesktopSettings::setMusicVolume);
    c.staticOp("effectsVolume", &DesktopSettings::effectsVolume);
    c.staticOp("setEffectsVolume", &DesktopSettings::setEffectsVolume);
    c.staticOp("windowWidth", &DesktopSettings::windowWidth);
    c.staticOp("windowHeight", &DesktopSettings::windowHeight);
    c.staticOp("setWindowSize", &DesktopSettings::setWindowSize);
    c.staticOp("fullscreen", &DesktopSettings::fullscreen);
    c.staticOp("setFullscreen", &DesktopSettings::setFullscreen);
}
