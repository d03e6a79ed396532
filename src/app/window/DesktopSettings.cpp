/*
 * Checks desktop settings, writes them to the preference store and pushes them into the running
 * game. Each setter that can refuse a value does so before it writes, so a refused value leaves
 * both the store and the live state as they were. Accepted window changes then go to the attached
 * window, if there is one, and accepted tilt changes to the static values in DrivingControls. The
 * getters read back through WindowOptions and DrivingControls, not from a copy held here. The
 * parse functions only turn text into a checked number; storing it is a separate call.
 */
#include "app/window/DesktopSettings.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/DrivingControls.h"
#include "frontend/WindowOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SdlWindow.h"

namespace {
constexpr const char* kSensitivityRule = "the tilt sensitivity is a number from 0.1 to 5";
constexpr const char* kDeadzoneRule = "the tilt deadzone is a number from 0 to 0.5";

// A plain decimal number ("1.5", ".25"): no sign, exponent, spaces or words.
bool plainNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that doesn't fit, so "1.5x" writes 1.5 to out and still
    // fails the stop == end test below. Callers therefore parse into a local and copy it out only
    // on success.
    auto [stop, ec] = std::from_chars(text.data(), end, out, std::chars_format::fixed);
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(out);
}

bool sideFits(int side) { return side >= DesktopSettings::kMinSide && side <= DesktopSettings::kMaxSide; }
}  // namespace

DesktopSettings::WindowShape DesktopSettings::window() { return WindowOptions::storedWindow(); }

bool DesktopSettings::setWindowSize(int width, int height) {
    // Both sides are checked before either is written, so 1280 x 10 doesn't leave a new width
    // beside the old height.
    if (!sideFits(width) || !sideFits(height)) {
        Log::errorf("window: the size is {} to {} pixels a side, not {} x {}; kept as it was", kMinSide, kMaxSide,
                    width, height);
        return false;
    }
    {
        // The inner block ends the transaction once both sides are set, before the window is
        // resized.
        Prefs::Transaction resizing;
        Prefs::current().setInt(kWidthKey, width);
        Prefs::current().setInt(kHeightKey, height);
    }
    if (window_) window_->resize(width, height);
    return true;
}

void DesktopSettings::setFullscreen(bool on) {
    Prefs::current().setInt(kFullscreenKey, on ? 1 : 0);
    if (window_) window_->setFullscreen(on);
}

std::string DesktopSettings::checkTiltSensitivity(float value) {
    if (std::isfinite(value) && DrivingControls::tiltSensitivityFits(value)) return {};
    return fmt::format("{}, not {}", kSensitivityRule, value);
}

std::string DesktopSettings::checkTiltDeadzone(float value) {
    if (std::isfinite(value) && DrivingControls::tiltDeadzoneFits(value)) return {};
    return fmt::format("{}, not {}", kDeadzoneRule, value);
}

float DesktopSettings::tiltSensitivity() { return DrivingControls::storedTiltSensitivity(); }

float DesktopSettings::tiltDeadzone() { return DrivingControls::storedTiltDeadzone(); }

bool DesktopSettings::setTiltSensitivity(float value) {
    if (std::string why = checkTiltSensitivity(value); !why.empty()) {
        // The value reported as kept is the live one the controls are using, not one read back
        // from the store.
        Log::errorf("window: {}; kept at {}", why, DrivingControls::tiltSensitivity);
        return false;
    }
    Prefs::current().setFloat(DrivingControls::kTiltSensitivityKey, value);
    DrivingControls::tiltSensitivity = value;
    return true;
}

bool DesktopSettings::setTiltDeadzone(float value) {
    if (std::string why = checkTiltDeadzone(value); !why.empty()) {
        Log::errorf("window: {}; kept at {}", why, DrivingControls::tiltDeadzone);
        return false;
    }
    Prefs::current().setFloat(DrivingControls::kTiltDeadzoneKey, value);
    DrivingControls::tiltDeadzone = value;
    return true;
}

std::string DesktopSettings::parseTiltSensitivity(std::string_view text, float& out) {
    float v = 0;
    // The range check's own message is dropped for one that quotes the text as typed: "9" gives
    // "the tilt sensitivity is a number from 0.1 to 5, not '9'".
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

REGISTER_CLASS(DesktopSettings, void) {
    c.staticOp("tiltSensitivity", &DesktopSettings::tiltSensitivity);
    c.staticOp("setTiltSensitivity", &DesktopSettings::setTiltSensitivity);
    c.staticOp("tiltDeadzone", &DesktopSettings::tiltDeadzone);
    c.staticOp("setTiltDeadzone", &DesktopSettings::setTiltDeadzone);
    c.staticOp("windowWidth", &DesktopSettings::windowWidth);
    c.staticOp("windowHeight", &DesktopSettings::windowHeight);
    c.staticOp("setWindowSize", &DesktopSettings::setWindowSize);
    c.staticOp("fullscreen", &DesktopSettings::fullscreen);
    c.staticOp("setFullscreen", &DesktopSettings::setFullscreen);
}
