#pragma once
// The command line of the curbside executable: which host runs and how it is set up.
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/SoundVolume.h"

struct HostOptions {
    bool headless = false;
    std::string script;
    bool console = false;
    bool demo = false;
    // --autoplay career:M:L: mission mode and level to play (0 when not asked for).
    int autoplayMissionMode = 0;
    int autoplayLevel = 0;
    // --autoplay free:MAP: the scene of the map to roam (empty when not asked for).
    std::string autoplayFreeScene;
    // --autoplay menu: play the front end from the start-up scene into a career level.
    bool autoplayMenu = false;
    bool verbose = false;
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    // Unset: the player's own save for a live run, a memory store for every other run.
    std::optional<std::string> prefsPath;
    std::vector<std::string> assetRoots;
    // --record FILE: the run's replay file; --replay FILE: a replay file to play back.
    std::string record;
    std::string replay;
    // --audio-wav FILE: the sound of a run without a window, written there as a WAV file.
    std::string audioWav;
    // The window: full screen (--fullscreen, or --windowed) and the window's size; each unset is as
    // the store keeps it (a 1280 x 720 window at first), each given is kept for later runs.
    // --screenshot runs `frames` frames, writes the picture there and quits.
    std::optional<bool> fullscreen;
    std::optional<int> windowWidth, windowHeight;  // given together
    std::string screenshot;
    int frames = 60;
    // --volume V, --music-volume V, --effects-volume V: the sound volumes (0..1, by SoundVolume) to
    // keep in the store; each unset keeps what is stored.
    std::array<std::optional<float>, 3> volumes;
    // --tilt-sensitivity S, --tilt-deadzone D: how tilt is read, kept; unset keeps what is stored.
    std::optional<float> tiltSensitivity, tiltDeadzone;

    // A script, the console, the demo, the autoplay or a replay: runs that play no part in the player's own game.
    bool unattended() const { return !script.empty() || console || demo || autoplaying() || !replay.empty(); }
    bool autoplaying() const { return autoplayMissionMode > 0 || !autoplayFreeScene.empty() || autoplayMenu; }
};

class CommandLine {
public:
    static constexpr std::uint64_t kScriptSeed = 1;
    // The exit code of a run that cannot start: a bad command line, bad game content, a save in use.
    static constexpr int kCannotStart = 2;

    // Fills `options`; returns -1 to go on, else the exit code to leave with (0 after --help, 2 on a
    // bad command line, with the message written to `out` or `err`).
    static int parse(int argc, const char* const* argv, HostOptions& options, std::ostream& out, std::ostream& err);
    // "1280x720": a window size, each side within the desktop settings' range.
    static bool parseSize(std::string_view text, int& width, int& height);
};
