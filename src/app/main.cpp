// The curbside executable: reads the command line and runs the window host, or the headless host
// when asked for (or for scripts, the console, the demo and autoplay).
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"
#ifdef CURBSIDE_WINDOW
#include "app/window/WindowHost.h"
#endif

int main(int argc, char** argv) {
    HostOptions options;
    int code = CommandLine::parse(argc, argv, options, std::cout, std::cerr);
    if (code >= 0) return code;
    const bool windowed = !options.headless && options.script.empty() && !options.console && !options.demo &&
                          options.autoplayMissionMode == 0 && options.replay.empty();
    if (windowed) {
        if (!options.record.empty()) {
            // The window host does not feed the recorder yet; a recording that silently missed the
            // player's input would be worse than none.
            std::cerr << "curbside: --record works with --headless, --script, --console, --demo and --autoplay; "
                         "the window does not record yet\n";
            return 2;
        }
#ifdef CURBSIDE_WINDOW
        return WindowHost(std::move(options)).run();
#else
        std::cerr << "curbside: this build has no window (SDL2 and epoxy were not found); to play without a "
                     "window run: curbside --headless (or --demo)\n";
        return 2;
#endif
    }
    return HeadlessHost(std::move(options)).run();
}
