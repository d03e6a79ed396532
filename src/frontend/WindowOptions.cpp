/*
 * Changes the window settings one press at a time and formats them for the panel's labels. No
 * value is kept here: each operation reads the present one from DesktopSettings, works out the
 * next and writes it back. Tilt and volume share one stepping helper, while the window size cycles
 * through a fixed table limited by the display.
 */
#include "frontend/WindowOptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Reflect.h"
#include "platform/services/DesktopHost.h"
#include "platform/services/DesktopSettings.h"

namespace {
// Ordered from small to large; cycleWindowSize relies on this when it falls back to the first
// entry.
constexpr std::array<std::pair<int, int>, 3> kSizes{{{1280, 720}, {1600, 900}, {1920, 1080}}};

// Steps land on the step grid, so repeated presses never drift into values like 0.30000001.
float stepped(float value, int direction, float step, float lo, float hi) {
    // The value is turned into a whole number of steps before moving. With a step of 0.05, 0.07
    // rounds to 1 step, so up gives 0.10 and down gives 0. Direction 0 only snaps to the grid.
    const float next = (std::round(value / step) + (direction > 0 ? 1 : direction < 0 ? -1 : 0)) * step;
    return std::clamp(next, lo, hi);
}
}  // namespace

void WindowOptions::cycleWindowSize() {
    // Only the sizes the display has room for (the first always, fitted when even it is too big).
    int roomW = 0, roomH = 0;
    const DesktopHost* host = DesktopHost::current();
    // With no host or no known display size `room` is false, and every size counts as fitting.
    const bool room = host && host->displaySize(roomW, roomH);
    auto fits = [&](std::size_t k) { return !room || (kSizes[k].first <= roomW && kSizes[k].second <= roomH); };
    const DesktopSettings::WindowShape shape = DesktopSettings::window();
    // Starting at 0 gives the first size when the stored one is not in the table. 1280x720 leads
    // to 1600x900, and 1920x1080 wraps to 1280x720.
    std::size_t next = 0;
    for (std::size_t k = 0; k < kSizes.size(); ++k)
        if (kSizes[k] == std::pair{shape.width, shape.height}) next = (k + 1) % kSizes.size();
    // Later sizes are larger still, so when this one does not fit none after it can. On a 1600x900
    // display the press after 1600x900 returns to 1280x720.
    if (!fits(next)) next = 0;
    DesktopSettings::WindowShape size{kSizes[next].first, kSizes[next].second};
    if (room) size = DesktopSettings::fitted(size.width, size.height, roomW, roomH);
    DesktopSettings::setWindowSize(size.width, size.height);
}

void WindowOptions::toggleFullscreen() { DesktopSettings::setFullscreen(!DesktopSettings::fullscreen()); }

void WindowOptions::stepTiltSensitivity(int direction) {
    DesktopSettings::setTiltSensitivity(stepped(DesktopSettings::tiltSensitivity(), direction, kSensitivityStep,
                                                DesktopSettings::kMinTiltSensitivity,
                                                DesktopSettings::kMaxTiltSensitivity));
}

void WindowOptions::stepTiltDeadzone(int direction) {
    DesktopSettings::setTiltDeadzone(
        stepped(DesktopSettings::tiltDeadzone(), direction, kDeadzoneStep, 0, DesktopSettings::kMaxTiltDeadzone));
}

bool WindowOptions::fullscreen() { return DesktopSettings::fullscreen(); }

float WindowOptions::volume() { return DesktopSettings::volume(); }

void WindowOptions::stepVolume(SoundVolume which, int direction) {
    // Volumes are fractions from 0 to 1, so a step up from 1 stays at 1.
    DesktopSettings::setVolume(which, stepped(DesktopSettings::volume(which), direction, kVolumeStep, 0, 1));
}

std::string WindowOptions::sizeText() {
    const DesktopSettings::WindowShape shape = DesktopSettings::window();
    return fmt::format("{}x{}", shape.width, shape.height);
}

std::string WindowOptions::sensitivityText() { return fmt::format("{:.1f}", DesktopSettings::tiltSensitivity()); }

// Two decimals, because steps of 0.05 would not show correctly with one.
std::string WindowOptions::deadzoneText() { return fmt::format("{:.2f}", DesktopSettings::tiltDeadzone()); }

std::string WindowOptions::volumeText(SoundVolume which) {
    // Rounded rather than cut off by the cast: 0.296 shows as 30%, not 29%.
    return fmt::format("{}%", static_cast<int>(std::lround(DesktopSettings::volume(which) * 100)));
}

REGISTER_CLASS(WindowOptions, void) {
    c.staticOp("cycleWindowSize", &WindowOptions::cycleWindowSize);
    c.staticOp("toggleFullscreen", &WindowOptions::toggleFullscreen);
    c.staticOp("stepTiltSensitivity", &WindowOptions::stepTiltSensitivity);
    c.staticOp("stepTiltDeadzone", &WindowOptions::stepTiltDeadzone);
    // The cast picks the overload with one argument, since the name alone would be ambiguous.
    c.staticOp("stepVolume", static_cast<void (*)(int)>(&WindowOptions::stepVolume));
    c.staticOp("stepMusicVolume", &WindowOptions::stepMusicVolume);
    c.staticOp("stepEffectsVolume", &WindowOptions::stepEffectsVolume);
    c.staticOp("fullscreen", &WindowOptions::fullscreen);
    c.staticOp("volume", &WindowOptions::volume);
}
