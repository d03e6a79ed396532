#pragma once
// The window's own settings as the options panel changes them: size, full screen, tilt sensitivity
// and deadzone, and the volumes (over everything, music, effects). Each press sets its value through DesktopSettings, which keeps it and
// has a running window host apply it at once (headless the value is only kept).
//
// Console: `call WindowOptions::cycleWindowSize`, `call WindowOptions::stepVolume -1`, likewise
// toggleFullscreen, stepTiltSensitivity, stepTiltDeadzone, stepMusicVolume, stepEffectsVolume.
#include <string>

#include "platform/services/SoundVolume.h"

class WindowOptions {
public:
    static constexpr float kSensitivityStep = 0.1f, kDeadzoneStep = 0.05f, kVolumeStep = 0.1f;

    // The next of the offered sizes after the stored one (the first when the stored one is not offered).
    static void cycleWindowSize();
    static void toggleFullscreen();
    // One step up (`direction` > 0) or down, kept within the setting's range.
    static void stepTiltSensitivity(int direction);
    static void stepTiltDeadzone(int direction);
    static void stepVolume(SoundVolume which, int direction);
    static void stepVolume(int direction) { stepVolume(SoundVolume::All, direction); }
    static void stepMusicVolume(int direction) { stepVolume(SoundVolume::Music, direction); }
    static void stepEffectsVolume(int direction) { stepVolume(SoundVolume::Effects, direction); }

    static bool fullscreen();
    static float volume();
    // The values as the panel's labels show them ("1280x720", "1.0", "0.05", "80%").
    static std::string sizeText();
    static std::string sensitivityText();
    static std::string deadzoneText();
    static std::string volumeText(SoundVolume which = SoundVolume::All);
};
