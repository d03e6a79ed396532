#include "frontend/WindowOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "app/DrivingControls.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AudioVolume.h"

namespace {
constexpr std::array<std::pair<int, int>, 3> kSizes{{{1280, 720}, {1600, 900}, {1920, 1080}}};

// Steps land on the step grid, so repeated presses never drift into values like 0.30000001.
float stepped(float value, int direction, float step, float lo, float hi) {
    const float next = (std::round(value / step) + (direction > 0 ? 1 : direction < 0 ? -1 : 0)) * step;
    return std::clamp(next, lo, hi);
}
}  // namespace

DesktopSettings::WindowShape WindowOptions::storedWindow() {
    Prefs& store = Prefs::current();
    DesktopSettings::WindowShape shape;
    const int w = store.getInt(DesktopSettings::kWidthKey, DesktopSettings::kDefaultWidth);
    const int h = store.getInt(DesktopSettings::kHeightKey, DesktopSettings::kDefaultHeight);
    auto fits = [](int side) { return side >= DesktopSettings::kMinSide && side <= DesktopSettings::kMaxSide; };
    if (fits(w) && fits(h)) {
        shape.width = w;
        shape.height = h;
    }
    shape.fullscreen = store.getInt(DesktopSettings::kFullscreenKey, 0) != 0;
    return shape;
}

void WindowOptions::cycleWindowSize() {
    const DesktopSettings::WindowShape shape = storedWindow();
    std::size_t next = 0;
    for (std::size_t k = 0; k < kSizes.size(); ++k)
        if (kSizes[k] == std::pair{shape.width, shape.height}) next = (k + 1) % kSizes.size();
    const auto [w, h] = kSizes[next];
    if (hooks().setWindowSize) {
        hooks().setWindowSize(w, h);
    } else {
        Prefs::Transaction resizing;
        Prefs::current().setInt(DesktopSettings::kWidthKey, w);
        Prefs::current().setInt(DesktopSettings::kHeightKey, h);
    }
}

void WindowOptions::toggleFullscreen() {
    const bool on = !storedWindow().fullscreen;
    if (hooks().setFullscreen)
        hooks().setFullscreen(on);
    else
        Prefs::current().setInt(DesktopSettings::kFullscreenKey, on ? 1 : 0);
}

void WindowOptions::stepTiltSensitivity(int direction) {
    const float v = stepped(DrivingControls::storedTiltSensitivity(), direction, kSensitivityStep,
                            DrivingControls::kMinTiltSensitivity, DrivingControls::kMaxTiltSensitivity);
    Prefs::current().setFloat(DrivingControls::kTiltSensitivityKey, v);
    DrivingControls::tiltSensitivity = v;
}

void WindowOptions::stepTiltDeadzone(int direction) {
    const float v =
        stepped(DrivingControls::storedTiltDeadzone(), direction, kDeadzoneStep, 0, DrivingControls::kMaxTiltDeadzone);
    Prefs::current().setFloat(DrivingControls::kTiltDeadzoneKey, v);
    DrivingControls::tiltDeadzone = v;
}

bool WindowOptions::fullscreen() { return storedWindow().fullscreen; }

float WindowOptions::volume() {
    const float v = Prefs::current().getFloat(AudioVolume::kKey, AudioVolume::kDefault);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : AudioVolume::kDefault;
}

void WindowOptions::stepVolume(int direction) {
    const float v = stepped(volume(), direction, kVolumeStep, 0, 1);
    if (hooks().setVolume)
        hooks().setVolume(v);
    else
        Prefs::current().setFloat(AudioVolume::kKey, v);
}

std::string WindowOptions::sizeText() {
    const DesktopSettings::WindowShape shape = storedWindow();
    return fmt::format("{}x{}", shape.width, shape.height);
}

std::string WindowOptions::sensitivityText() { return fmt::format("{:.1f}", DrivingControls::storedTiltSensitivity()); }

std::string WindowOptions::deadzoneText() { return fmt::format("{:.2f}", DrivingControls::storedTiltDeadzone()); }

std::string WindowOptions::volumeText() { return fmt::format("{}%", static_cast<int>(std::lround(volume() * 100))); }

REGISTER_CLASS(WindowOptions, void) {
    c.staticOp("cycleWindowSize", &WindowOptions::cycleWindowSize);
    c.staticOp("toggleFullscreen", &WindowOptions::toggleFullscreen);
    c.staticOp("stepTiltSensitivity", &WindowOptions::stepTiltSensitivity);
    c.staticOp("stepTiltDeadzone", &WindowOptions::stepTiltDeadzone);
    c.staticOp("stepVolume", &WindowOptions::stepVolume);
    c.staticOp("fullscreen", &WindowOptions::fullscreen);
    c.staticOp("volume", &WindowOptions::volume);
}
