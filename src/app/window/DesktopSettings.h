#pragma once
// What a desktop player sets once and expects to find again: the window's size and full screen, and
// how the tilt the game reads is made from a controller's accelerometer or the steering keys
// (sensitivity and deadzone). Kept in the store under the window's own keys, set from the command
// line (whose values are kept) and from the console, and applied at once to the open window and the
// driving controls.
//
// Console: `call DesktopSettings::tiltSensitivity`, `call DesktopSettings::setTiltSensitivity 1.5`,
// likewise tiltDeadzone, windowWidth / windowHeight / setWindowSize W H, fullscreen / setFullscreen.
#include <string>
#include <string_view>

#include "platform/ui/UiLayout.h"

class SdlWindow;

class DesktopSettings {
public:
    static constexpr std::string_view kWidthKey = "window.width";
    static constexpr std::string_view kHeightKey = "window.height";
    static constexpr std::string_view kFullscreenKey = "window.fullscreen";

    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    static constexpr int kMinSide = 64, kMaxSide = UiLayout::kMaxScreenSide;  // window pixels

    struct WindowShape {
        int width = kDefaultWidth, height = kDefaultHeight;
        bool fullscreen = false;
    };

    // The stored window (the default one where nothing valid is stored).
    static WindowShape window();
    static int windowWidth() { return window().width; }
    static int windowHeight() { return window().height; }
    static bool fullscreen() { return window().fullscreen; }
    // Keep and apply to the open window. A size out of range is refused with an error line.
    static bool setWindowSize(int width, int height);
    static void setFullscreen(bool on);

    // The stored tilt settings (the driving controls' keys; their defaults where nothing valid is kept).
    static float tiltSensitivity();
    static float tiltDeadzone();
    // Keep and apply to the driving controls; a value out of range is refused with an error line.
    static bool setTiltSensitivity(float value);
    static bool setTiltDeadzone(float value);

    // A value as written on a command line ("1.5"): empty on success, else why it is refused.
    static std::string parseTiltSensitivity(std::string_view text, float& out);
    static std::string parseTiltDeadzone(std::string_view text, float& out);

    // The window that size and full-screen changes apply to at once; null when none is open.
    static void attach(SdlWindow* window) { window_ = window; }

private:
    static std::string checkTiltSensitivity(float value);
    static std::string checkTiltDeadzone(float value);
    static inline SdlWindow* window_ = nullptr;
};
