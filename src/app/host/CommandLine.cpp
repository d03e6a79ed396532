/*
 * Turns the arguments into HostOptions in two stages. CLI11 first writes the simple options
 * straight into the struct and the ones that need more work into local strings. The checks after
 * it refuse combinations that make no sense and convert those strings. The first check that fails
 * writes its message and returns, so their order decides which message the player sees, and later
 * checks may rely on earlier ones. After a failure the struct may be partly filled, so only a
 * return of -1 means that it can be used.
 */
#include "app/host/CommandLine.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>

#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "platform/services/DesktopSettings.h"

namespace {
// A whole number from 0 to 2^64 - 1, in decimal; signs and anything after the digits are refused.
bool parseSeed(const std::string& text, std::uint64_t& seed) {
    const char* end = text.data() + text.size();
    // For an unsigned target from_chars reports 18446744073709551616 as out of range instead of
    // wrapping it to 0, and the test of res.ec below turns that into a refusal.
    auto res = std::from_chars(text.data(), end, seed);
    return !text.empty() && res.ec == std::errc() && res.ptr == end;
}
}  // namespace

int CommandLine::parse(int argc, const char* const* argv, HostOptions& o, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Curbside: a 3D driving game. A plain run opens its window (2 when there is no display).\n"
        "Exit codes: 0 when the run did what it was asked, 1 when it did not (a failed expectation, a "
        "level not completed), 2 when it cannot start or a script is wrong."};
    app.add_flag("--headless", o.headless, "Run without a window: frames at 60 a second until quit or Ctrl-C");
    // The option is kept as well as its text, because count() tells "given with an empty name"
    // from "not given", which the string alone cannot.
    CLI::Option* scriptOption = app.add_option("--script", o.script,
                                               "Run a console script as fast as frames go; exit 0 (all held), 1 (an "
                                               "expectation failed) or 2 (a script error)")
                                    ->type_name("FILE");
    app.add_flag("--console", o.console,
                 "Read console commands from standard input ('help' lists them); exit at end of input "
                 "with 0, or the code of the first failure as --script would");
    app.add_option("--scene", o.scene,
                   "The scene to load at start (name, build index or file); default build "
                   "index 0, or none with --script (the script loads its own)")
        ->type_name("SCENE");
    // Read as text so that parseSeed decides what a seed may look like. CLI11 holds a reference to
    // this string, as to the other locals bound below, so they must live until app.parse has run.
    std::string seedText;
    CLI::Option* seedOption =
        app.add_option(
               "--seed", seedText,
               "Seed of the random generator, 0 to 18446744073709551615; default 1 with --script or --autoplay, "
               "else from the time")
            ->type_name("N");
    app.add_option("--prefs", o.prefsPath,
                   "The preferences store: a file, or \":memory:\" for one that is not kept. Default: the "
                   "player's save ($XDG_DATA_HOME/curbside/prefs.sqlite3) for a plain run; a memory store "
                   "with --script, --console, --demo and --autoplay, so they never touch the save. Only one "
                   "copy of the game at a time may use a file")
        ->type_name("PATH");
    // Each --assets takes exactly one folder, so several need the option repeated, and the word
    // after a folder is not swallowed as another. A folder that does not exist is refused while
    // parsing.
    app.add_option("--assets", o.assetRoots,
                   "Also look for scenes (DIR/scenes/NAME.json) and templates (DIR/templates/NAME.json) in "
                   "DIR, before the game's own; the scene list (build.json), the materials and the sounds "
                   "always come from the game's assets")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory)
        ->allow_extra_args(false);
    app.add_flag("--demo", o.demo,
                 "The headless demo: about 5 seconds of frames (the consent question answered, then the "
                 "autopilot driving career level 1), then a summary");
    // One text stands for three kinds of run that fill different fields, so it is taken apart
    // after parsing.
    std::string autoplay;
    CLI::Option* autoplayOption =
        app.add_option("--autoplay", autoplay,
                       "career:M:L: play level L (1-10) of mission mode M (1-3) in \"GamePlay\" "
                       "through the autopilot, as fast as frames go; exit 0 when it completes, "
                       "else 1. free:city, free:offroad, free:village: roam that map for two rides and a "
                       "refuel; exit 0 when both rides were paid. menu: play the front end from the "
                       "start-up through the main menu into career level 1, printing each screen, in the "
                       "window at a pace to watch (a second a screen) where there is a display, else "
                       "headless; exit 0 when the level runs")
            ->type_name("career:M:L|free:MAP|menu");
    CLI::Option* recordOption =
        app.add_option(
               "--record", o.record,
               "Write the run's seed, clock, starting store and every input (keys, touches, tilt, "
               "fingers, gamepad, console lines) to FILE, a small text file that --replay plays back: attach it to a "
               "bug report. Works with every kind of run")
            ->type_name("FILE");
    CLI::Option* replayOption =
        app.add_option("--replay", o.replay,
                       "Play a file written by --record back on a memory store set up as the recorded run found "
                       "its own: a recording made in the window in a window at its recorded pace (headless with "
                       "--headless or without a display), any other headless as fast as frames go; exit 0 when "
                       "it ends on the recorded state hash, 1 when this build ends elsewhere, 2 when the file is "
                       "malformed")
            ->type_name("FILE");
    app.add_flag("--verbose", o.verbose, "Echo debug log lines to standard error too");
    // Two flags feed one optional setting, so they are gathered here first; o.fullscreen must stay
    // unset when neither is given.
    bool fullscreenFlag = false, windowedFlag = false;
    CLI::Option* fullscreenOption =
        app.add_flag("--fullscreen", fullscreenFlag, "Open the window full screen, and keep doing so in later runs");
    CLI::Option* windowedOption =
        app.add_flag("--windowed", windowedFlag, "Open a window (not full screen), and keep doing so in later runs");
    std::string size;
    CLI::Option* sizeOption =
        app.add_option("--size", size, "The window's size in pixels, WxH; kept for later runs (first 1280x720)");
    app.add_option("--screenshot", o.screenshot,
                   "Open the window, run --frames frames, write what it shows to this PNG file and exit "
                   "(with a store that is not kept); exit 1 when the picture cannot be written whole");
    // The range is enforced while parsing, so a count of 0 ends in the ParseError handler.
    CLI::Option* framesOption =
        app.add_option("--frames", o.frames, "Frames to run before --screenshot; default 60")
            ->check(CLI::Range(1, 1000000));
    // The volumes, in SoundVolume's order.
    std::array<std::string, 3> volumeTexts;
    // The entries stay null in a build without audio, where the volume options do not exist, so
    // each use has to test the pointer first.
    std::array<CLI::Option*, 3> volumeOptions{};
    CLI::Option* audioWavOption = nullptr;
#if CURBSIDE_AUDIO
    struct VolumeFlag {
        SoundVolume which;
        const char* name;
        const char* help;
    };
    for (const VolumeFlag& flag : {
             VolumeFlag{SoundVolume::All, "--volume", "The sound volume over everything, 0 (silent) to 1 (full); kept "
                                                      "for later runs"},
             VolumeFlag{SoundVolume::Music, "--music-volume",
                        "The music's volume under --volume, 0 to 1 (first 1); kept for later runs"},
             VolumeFlag{SoundVolume::Effects, "--effects-volume",
                        "The effects' volume (the engines' too) under --volume, 0 to 1 (first 1); kept for later runs"},
         }) {
        // The enum's value is the index into both arrays, and the last loop of parse casts the
        // index back, so the values must fit the three entries.
        const auto k = static_cast<std::size_t>(flag.which);
        volumeOptions[k] = app.add_option(flag.name, volumeTexts[k], flag.help)
                               ->type_name("V")
                               ->check([which = flag.which](const std::string& text) {
                                   // The number is dropped here: this check only decides whether
                                   // the text passes, and the same text is read again for its
                                   // value once the whole line is accepted. The lambda copies
                                   // `which` because it runs in app.parse, after the loop's own
                                   // list is gone.
                                   float v = 0;
                                   return DesktopSettings::parseVolume(text, v, which);
                               });
    }
    audioWavOption =
        app.add_option("--audio-wav", o.audioWav,
                       "Write the sound of a run without a window (--headless, --script, --console, --demo, "
                       "--autoplay, a headless --replay) to FILE, a stereo WAV file, frame by frame as the game "
                       "makes it, to listen to or draw (tools/spectrogram)")
            ->type_name("FILE");
#endif
    std::string sensitivityText, deadzoneText;
    // Both stay null in a build without a window; the loop over window settings below allows for
    // that.
    CLI::Option* sensitivityOption = nullptr;
    CLI::Option* deadzoneOption = nullptr;
#if CURBSIDE_WINDOW
    sensitivityOption =
        app.add_option("--tilt-sensitivity", sensitivityText,
                       "Tilt the game reads at a full lean of a controller or a held steering key, 0.1 to 5 "
                       "(first 1); kept for later runs")
            ->type_name("S")
            ->check([](const std::string& text) {
                // As with the volumes, only the verdict counts here and the value is read again
                // later.
                float v = 0;
                return DesktopSettings::parseTiltSensitivity(text, v);
            });
    deadzoneOption =
        app.add_option("--tilt-deadzone", deadzoneText,
                       "Lean of a controller (in g, 0 to 0.5; first 0.05) that steers nothing, so a hand that is "
                       "never quite still drives straight; kept for later runs")
            ->type_name("D")
            ->check([](const std::string& text) {
                float v = 0;
                return DesktopSettings::parseTiltDeadzone(text, v);
            });
#endif
    app.get_formatter()->column_width(24);
    // CallForHelp is itself a kind of ParseError, so its handler has to come first; otherwise
    // --help would be reported as an error with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "curbside: " << e.what() << "\n(run curbside --help for the options)\n";
        return kCannotStart;
    }
    // Testing count() rather than the text sends an empty seed to parseSeed too, which refuses it.
    // o.seed stays unset when the option is absent, so the default can be chosen elsewhere.
    if (seedOption->count() > 0) {
        std::uint64_t seed = 0;
        if (!parseSeed(seedText, seed)) {
            err << "curbside: --seed takes a whole number from 0 to 18446744073709551615, not '" << seedText << "'\n";
            return kCannotStart;
        }
        o.seed = seed;
    }
    if (o.prefsPath && o.prefsPath->empty()) {
        err << "curbside: --prefs needs a file (or \":memory:\"), not an empty name\n";
        return kCannotStart;
    }
    // An empty name must stop here, because HostOptions::unattended and several checks below take
    // an empty script to mean that none was asked for.
    if (scriptOption->count() > 0 && o.script.empty()) {
        err << "curbside: --script needs a file, not an empty name\n";
        return kCannotStart;
    }
    // The same holds for these two: an empty name would otherwise pass for an option that was not
    // given.
    if ((recordOption->count() > 0 && o.record.empty()) || (replayOption->count() > 0 && o.replay.empty())) {
        err << "curbside: --record and --replay need a file, not an empty name\n";
        return kCannotStart;
    }
    // --headless is not in this list, since it only chooses whether the replay gets a window. The
    // window and volume settings are not refused either.
    if (!o.replay.empty() &&
        (!o.record.empty() || scriptOption->count() > 0 || o.console || o.demo || autoplayOption->count() > 0 ||
         seedOption->count() > 0 || o.scene || o.prefsPath || !o.assetRoots.empty() || !o.screenshot.empty())) {
        err << "curbside: --replay takes the run, seed, scene, store and asset folders from its file, so it "
               "cannot be used with --record, --script, --console, --demo, --autoplay, --seed, --scene, --prefs, "
               "--assets or --screenshot\n";
        return kCannotStart;
    }
    if (!o.script.empty() && o.console) {
        err << "curbside: --script and --console cannot be used together\n";
        return kCannotStart;
    }
    if (o.demo && (scriptOption->count() > 0 || o.console)) {
        // --script with --console was refused just above, so only one of the two can be in use
        // here and the message can name it.
        err << "curbside: --demo and " << (o.console ? "--console" : "--script") << " cannot be used together\n";
        return kCannotStart;
    }
    // "menu" is settled first, as neither parseSpec below is asked about it.
    o.autoplayMenu = autoplayOption->count() > 0 && autoplay == "menu";
    // The tests run left to right and stop at the first parser that accepts the text, so
    // "free:city" is offered to the career parser and then to the free roaming one. The error is
    // reached only when both refuse.
    if (autoplayOption->count() > 0 && !o.autoplayMenu &&
        !CareerAutoplay::parseSpec(autoplay, o.autoplayMissionMode, o.autoplayLevel) &&
        !FreeRoamAutoplay::parseSpec(autoplay, o.autoplayFreeScene)) {
        err << "curbside: --autoplay takes career:M:L with M 1 to 3 and L 1 to 10, free:city, free:offroad, "
               "free:village or menu, not '"
            << autoplay << "'\n";
        return kCannotStart;
    }
    if (o.autoplayMenu && (!o.record.empty() || o.scene)) {
        err << "curbside: --autoplay menu starts from the start-up scene and is not recorded, so it cannot be "
               "used with --record or --scene\n";
        return kCannotStart;
    }
    // A scene name here is the mark of a free roaming run, since only that form of --autoplay
    // fills it.
    if (!o.autoplayFreeScene.empty() && !o.record.empty()) {
        err << "curbside: --record works with career autoplay runs, not free roaming yet\n";
        return kCannotStart;
    }
    if (autoplayOption->count() > 0 && (!o.script.empty() || o.console || o.demo)) {
        err << "curbside: --autoplay cannot be used with --script, --console or --demo\n";
        return kCannotStart;
    }
    // What only the window does, refused for a run that has none rather than silently dropped.
    const char* headlessRun = o.headless                             ? "--headless"
                              : scriptOption->count() > 0           ? "--script"
                              : o.console                           ? "--console"
                              : o.demo                              ? "--demo"
                              : autoplayOption->count() > 0 && !o.autoplayMenu ? "--autoplay"
                                                                               : nullptr;
    // headlessRun serves both as the condition and as the name to print. It leaves out the menu
    // autoplay, which may open a window, so that run is tested separately and named by the
    // fallback.
    if (!o.screenshot.empty() && (headlessRun || o.autoplayMenu)) {
        err << "curbside: --screenshot pictures the window's start scene, so it cannot be used with "
            << (headlessRun ? headlessRun : "--autoplay") << "\n";
        return kCannotStart;
    }
    // o.frames holds 60 even when nobody asked for it, so only count() shows that the option was
    // given.
    if (framesOption->count() > 0 && o.screenshot.empty()) {
        err << "curbside: --frames counts the frames run before --screenshot, so it needs --screenshot\n";
        return kCannotStart;
    }
    // "--headless --size 800x600" ends here with a message naming both options. A replay or the
    // menu autoplay leaves headlessRun null, so the window settings are allowed with them.
    if (headlessRun) {
        for (CLI::Option* setting :
             {sizeOption, fullscreenOption, windowedOption, sensitivityOption, deadzoneOption, volumeOptions[0],
              volumeOptions[1], volumeOptions[2]}) {
            // Options that this build does not have are null in the list and are passed over.
            if (!setting || setting->count() == 0) continue;
            err << "curbside: " << setting->get_name() << " sets up the window, so it cannot be used with "
                << headlessRun << "\n";
            return kCannotStart;
        }
    }
    if (audioWavOption && audioWavOption->count() > 0) {
        if (o.audioWav.empty()) {
            err << "curbside: --audio-wav needs a file, not an empty name\n";
            return kCannotStart;
        }
        // Refuses a plain run and the menu autoplay. A replay is let through, because whether it
        // opens a window depends on its recording and on the display, which are not known here.
        if (!headlessRun && o.replay.empty()) {
            err << "curbside: --audio-wav records a run without a window; the window plays its sound aloud\n";
            return kCannotStart;
        }
    }
    if (sizeOption->count() > 0) {
        int w = 0, h = 0;
        // Read into locals, so the two optional sides are set together or not at all.
        if (!parseSize(size, w, h)) {
            err << "curbside: --size takes WxH (each " << DesktopSettings::kMinSide << " to " << DesktopSettings::kMaxSide
                << "), not '" << size << "'\n";
            return kCannotStart;
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    if (fullscreenOption->count() > 0 && windowedOption->count() > 0) {
        err << "curbside: --fullscreen and --windowed cannot be used together\n";
        return kCannotStart;
    }
    // With neither flag o.fullscreen stays unset, which leaves the stored choice in force. The
    // check above has ruled out both at once, so the order of these two lines does not matter.
    if (fullscreenOption->count() > 0) o.fullscreen = true;
    if (windowedOption->count() > 0) o.fullscreen = false;
#if CURBSIDE_WINDOW
    // The pointer needs no null test here, because the option is created under the same build
    // condition. The result of the parser is ignored since this very text already passed it as the
    // option's check.
    if (sensitivityOption->count() > 0) {
        float v = 0;
        (void)DesktopSettings::parseTiltSensitivity(sensitivityText, v);
        o.tiltSensitivity = v;
    }
    // Handled like the sensitivity: set only when given, so an absent option keeps the stored
    // deadzone.
    if (deadzoneOption->count() > 0) {
        float v = 0;
        (void)DesktopSettings::parseTiltDeadzone(deadzoneText, v);
        o.tiltDeadzone = v;
    }
#endif
    // This loop sits outside any build condition; without audio the three pointers are null and
    // nothing is set.
    for (std::size_t k = 0; k < volumeOptions.size(); ++k) {
        if (!volumeOptions[k] || volumeOptions[k]->count() == 0) continue;
        float v = 0;
        (void)DesktopSettings::parseVolume(volumeTexts[k], v, static_cast<SoundVolume>(k));
        o.volumes[k] = v;
    }
    // Any value from 0 up would be taken as an exit code, so "go on" has to be negative.
    return -1;
}

// Splits at the first x of either case, so "1280x720" gives "1280" and "720". In "12x34x56" the
// second part is "34x56", which the digit test refuses.
bool CommandLine::parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view digits, int& out) {
        // At most five digits keeps v at 99999 or below, so the sum cannot overflow an int. An
        // empty side, as in "x720" or "1280x", is refused here too.
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') return false;
            v = v * 10 + (ch - '0');
        }
        // The range is asked of DesktopSettings, the same class whose kMinSide and kMaxSide the
        // error message in parse prints.
        if (!DesktopSettings::sideFits(v)) return false;
        out = v;
        return true;
    };
    int w = 0, h = 0;
    // Both sides must pass before either output is written, so a failure leaves the caller's
    // values as they were.
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}
