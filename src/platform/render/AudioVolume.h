#pragma once
// The player's sound volume, 0 (silent) to 1 (full), kept in the store under the window's own key
// and set from the command line or the console; setting it is heard at once when a device is open.
#include <string>
#include <string_view>

class AudioVolume {
public:
    static constexpr std::string_view kKey = "window.volume";
    static constexpr float kDefault = 1;

    // The stored volume (kDefault when none is stored), within 0..1 whatever the store holds.
    static float get();
    // Stores `volume` (clamped to 0..1) and applies it to the open device.
    static void set(float volume);
    // A volume as written on a command line: a number from 0 to 1 ("0.5", "1"). Empty on
    // success, else why the text is refused (usable as a CLI11 check).
    static std::string parse(std::string_view text, float& out);
};
