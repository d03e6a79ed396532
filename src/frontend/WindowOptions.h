#pragma once
// The window's own settings as the options panel changes them: size, full screen, tilt sensitivity
// and deadzone, and volume. They are kept under the window's keys, so a window host finds them at its
// next start; a running host applies them at once through the hooks it sets (headless there are none,
// and the values are only stored).
//
// Console: `call WindowOptions::cycleWindowSize`, `call WindowOptions::stepVolume -1`, likewise
// toggleFullscreen, stepTiltSensitivity, stepTiltDeadzone.
#include <functional>
#include <string>

#include "app/window/DesktopSettings.h"

class WindowOptions {
public:
    // Set by the window host while it runs; each stores the value and applies it to the open window
    // or sound device.
    struct Hooks {
        std::function<void(int width, int height)> setWindowSize;
        std::function<void(bool on)> setFullscreen;
        std::function<void(float volume)> setVolume;
    };
    static Hooks& hooks() {
        static Hooks h;
        return h;
    }

    static constexpr float kSensitivityStep = 0.1f, kDeadzoneStep = 0.05f, kVolumeStep = 0.1f;

    // The next of the offered sizes after the stored one (the first when the stored one is not offered).
    static void cycleWindowSize();
    static void toggleFullscreen();
    // One step up (`direction` > 0) or down, kept within the setting's range.
    static void stepTiltSensitivity(int direction);
    static void stepTiltDeadzone(int direction);
    static void stepVolume(int direction);

    // The stored window (the default one where nothing valid is stored); read here, as DesktopSettings'
    // code is only built with the window.
    static DesktopSettings::WindowShape storedWindow();
    static bool fullscreen();
    static float volume();
    // The values as the panel's labels show them ("1280x720", "1.0", "0.05", "80%").
    static std::string sizeText();
    static std::string sensitivityText();
    static std::string deadzoneText();
    static std::string volumeText();
};
