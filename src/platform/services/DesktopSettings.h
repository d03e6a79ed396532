#pragma once
// What a desktop player sets once and expects to find again: the window's size and full screen, the
// sound volumes (over everything, the music's and the effects'), and how the tilt the game reads is made from a controller's accelerometer or the
// steering keys (sensitivity and deadzone). The one place that knows their keys, ranges and
// defaults: each is kept in the store under the window's own keys, read back as its default where
// the store holds nothing that fits, set from the command line, the options panel and the console,
// and applied at once to the running desktop host (DesktopHost) and to the tilt in use.
//
// Console: `call DesktopSettings::tiltSensitivity`, `call DesktopSettings::setTiltSensitivity 1.5`,
// likewise tiltDeadzone, volume / setVolume, musicVolume / setMusicVolume, effectsVolume /
// setEffectsVolume, windowWidth / windowHeight / setWindowSize W H,
// fullscreen / setFullscreen.
#include <string>
#include <string_view>

#include "platform/services/SoundVolume.h"
#include "platform/ui/UiLayout.h"

class DesktopSettings {
public:
    static constexpr const char* kWidthKey = "window.width";
    static constexpr const char* kHeightKey = "window.height";
    static constexpr const char* kFullscreenKey = "window.fullscreen";
    static constexpr const char* kTiltSensitivityKey = "window.tiltSensitivity";
    static constexpr const char* kTiltDeadzoneKey = "window.tiltDeadzone";
    static constexpr const char* kVolumeKey = "window.volume";
    static constexpr const char* kMusicVolumeKey = "window.musicVolume";
    static constexpr const char* kEffectsVolumeKey = "window.effectsVolume";

    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;
    // Window pixels; the largest side is the largest screen a replay may name.
    static constexpr int kMinSide = 64, kMaxSide = UiLayout::kMaxScreenSide;
    // A hand is never still, but past half a g of deadzone the car would hardly steer.
    static constexpr float kDefaultTiltSensitivity = 1.0f, kDefaultTiltDeadzone = 0.05f;
    static constexpr float kMinTiltSensitivity = 0.1f, kMaxTiltSensitivity = 5;
    static constexpr float kMaxTiltDeadzone = 0.5f;
    static constexpr float kDefaultVolume = 1;  // each volume: 0 silent to 1 full

    static bool sideFits(int side) { return side >= kMinSide && side <= kMaxSide; }
    static bool tiltSensitivityFits(float v) { return v >= kMinTiltSensitivity && v <= kMaxTiltSensitivity; }
    static bool tiltDeadzoneFits(float v) { return v >= 0 && v <= kMaxTiltDeadzone; }

    struct WindowShape {
        int width = kDefaultWidth, height = kDefaultHeight;
        bool fullscreen = false;
    };

    // `width` x `height` shrunk, its shape kept, to fit within `roomWidth` x `roomHeight`; as it is
    // when it fits already or there is no room to speak of.
    static WindowShape fitted(int width, int height, int roomWidth, int roomHeight);

    // The stored window (the default one where nothing valid is stored).
    static WindowShape window();
    static int windowWidth() { return window().width; }
    static int windowHeight() { return window().height; }
    static bool fullscreen() { return window().fullscreen; }
    // Keep and apply to the open window. A size out of range is refused with an error line.
    static bool setWindowSize(int width, int height);
    static void setFullscreen(bool on);

    // The stored tilt settings (their defaults where nothing valid is kept).
    static float tiltSensitivity();
    static float tiltDeadzone();
    // Keep and apply to the tilt in use; a value out of range is refused with an error line.
    static bool setTiltSensitivity(float value);
    static bool setTiltDeadzone(float value);

    // A stored volume (the default where none is stored), within 0..1 whatever the store holds.
    static float volume(SoundVolume which);
    static float volume() { return volume(SoundVolume::All); }
    static float musicVolume() { return volume(SoundVolume::Music); }
    static float effectsVolume() { return volume(SoundVolume::Effects); }
    // Keeps `volume` (clamped to 0..1) and applies it to the sound device.
    static void setVolume(SoundVolume which, float volume);
    static void setVolume(float v) { setVolume(SoundVolume::All, v); }
    static void setMusicVolume(float v) { setVolume(SoundVolume::Music, v); }
    static void setEffectsVolume(float v) { setVolume(SoundVolume::Effects, v); }
    // The key each volume is kept under.
    static const char* volumeKey(SoundVolume which);

    // A value as written on a command line ("1.5"): empty on success, else why it is refused
    // (usable as a CLI11 check).
    static std::string parseTiltSensitivity(std::string_view text, float& out);
    static std::string parseTiltDeadzone(std::string_view text, float& out);
    static std::string parseVolume(std::string_view text, float& out, SoundVolume which = SoundVolume::All);

    // The tilt the driving controls steer by now: the stored settings, taken at every app start,
    // once a replay has put its recorded store in place, and at each change.
    struct Tilt {
        float sensitivity;  // tilt (g) at a full key or a full device lean
        float deadzone;     // g of device lean ignored (hands are never still)
    };
    static inline Tilt tiltInUse{kDefaultTiltSensitivity, kDefaultTiltDeadzone};
    static void applyStoredTilt();

private:
    static std::string checkTiltSensitivity(float value);
    static std::string checkTiltDeadzone(float value);
};
