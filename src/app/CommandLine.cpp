/*
 * Binds the options to the fields of HostOptions, lets CLI11 fill them, and then turns away
 * combinations that CLI11 was not told about. Fields whose option is not given keep their
 * defaults, so a host can tell an absent scene or seed from a given one.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "app/CareerAutoplay.h"

int CommandLine::parse(int argc, const char* const* argv, HostOptions& o, std::ostream& out, std::ostream& err) {
    CLI::App app{"Curbside: a 3D driving game. Without a window yet, every run is headless."};
    app.add_flag("--headless", o.headless, "Run without a window: frames at 60 a second until quit or Ctrl-C");
    app.add_option("--script", o.script,
                   "Run a console script as fast as frames go; exit 0 (all held), 1 (an "
                   "expectation failed) or 2 (a script error)");
    app.add_flag("--console", o.console, "Read console commands from standard input; exit at end of input");
    app.add_option("--scene", o.scene,
                   "The scene to load at start (name, build index or file); default build "
                   "index 0, or none with --script (the script loads its own)");
    app.add_option("--seed", o.seed,
                   "Seed of the random generator; default 1 with --script or --autoplay, else from the time");
    app.add_option("--prefs", o.prefsPath,
                   "The preferences store (\":memory:\" for one that is not kept); default "
                   "$XDG_DATA_HOME/curbside/prefs.sqlite3");
    // Each --assets takes one value, so a word after it is not swallowed as a second root; for
    // more roots the option is repeated.
    app.add_option("--assets", o.assetRoots, "An extra asset root, searched before the game's own")
        ->allow_extra_args(false);
    app.add_flag("--demo", o.demo, "The headless demo: about 5 seconds of frames, then a summary");
    std::string autoplay;
    CLI::Option* autoplayOption =
        app.add_option("--autoplay", autoplay,
                       "career:M:L: play level L (1-10) of mission mode M (1-3) in \"GamePlay\" "
                       "through the autopilot, as fast as frames go; exit 0 when it completes, "
                       "else 1");
    app.add_flag("--verbose", o.verbose, "Echo debug log lines to standard error too");
    app.get_formatter()->column_width(24);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Asking for help is also a ParseError in CLI11, so this handler has to stand before the
        // general one, or --help would end as a bad command line with code 2.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "curbside: " << e.what() << "\n(run curbside --help for the options)\n";
        return 2;
    }
    if (!o.script.empty() && o.console) {
        err << "curbside: --script and --console cannot be used together\n";
        return 2;
    }
    // The text is split into two numbers only when the option was given; otherwise the mission
    // mode stays 0, which the host reads as no autoplay.
    if (autoplayOption->count() > 0 && !CareerAutoplay::parseSpec(autoplay, o.autoplayMissionMode, o.autoplayLevel)) {
        err << "curbside: --autoplay takes career:M:L with M 1 to 3 and L 1 to 10, not '" << autoplay << "'\n";
        return 2;
    }
    // The host tests script, console and demo before autoplay, so the autoplay would be passed
    // over without a word.
    if (autoplayOption->count() > 0 && (!o.script.empty() || o.console || o.demo)) {
        err << "curbside: --autoplay cannot be used with --script, --console or --demo\n";
        return 2;
    }
    return -1;
}
