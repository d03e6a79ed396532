// The curbside executable: reads the command line and runs the window host, or the headless host
// when asked for (or for scripts, the console, the demo, autoplay and the replays of those). The
// front-end tour plays in the window when there is a display.
#include <iostream>

#include "app/host/CommandLine.h"
#include "app/host/FrameRunner.h"
#include "app/host/HeadlessHost.h"
#include "app/replay/ReplaySession.h"
#ifdef CURBSIDE_WINDOW
#include "app/window/WindowHost.h"
#endif
#if CURBSIDE_AUDIO
#include "platform/desktop/audio/AudioRecorder.h"
#endif

namespace {
// A run without a window, its sound written to a file when asked for.
int runHeadless(HostOptions options) {
#if CURBSIDE_AUDIO
    if (!options.audioWav.empty()) {
        AudioRecorder recorder(options.audioWav);
        FrameRunner::setAfterFrame([&recorder](double seconds) { recorder.frame(seconds); });
        const int code = HeadlessHost(std::move(options)).run();
        FrameRunner::setAfterFrame({});
        const bool written = recorder.finish();
        return code != 0 ? code : written ? 0 : 1;
    }
#endif
    return HeadlessHost(std::move(options)).run();
}
}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int code = CommandLine::parse(argc, argv, options, std::cout, std::cerr);
    if (code >= 0) return code;
    bool windowed =
        !options.headless && options.script.empty() && !options.console && !options.demo && !options.autoplaying();
#if defined(__EMSCRIPTEN__) && defined(CURBSIDE_WINDOW)
    // A page has no terminal to watch a headless run in: its career autoplay plays in the canvas.
    windowed = windowed || (!options.headless && options.autoplayMissionMode > 0);
#endif
#ifdef CURBSIDE_WINDOW
    // The front-end tour is there to be watched: in a window where there is a display, else headless.
    if (options.autoplayMenu && !options.headless) {
        if (WindowHost::displayAvailable()) return WindowHost(std::move(options)).run();
        std::cerr << "curbside: no display for the window; the front-end tour runs headless\n";
        return runHeadless(std::move(options));
    }
    // A window's recording plays back in a window where there is a display, else headless.
    if (windowed && !options.replay.empty()) {
        // Its sound written to a file, it plays headless.
        if (ReplaySession::recordedInWindow(options.replay) && options.audioWav.empty()) {
            if (WindowHost::displayAvailable()) return WindowHost(std::move(options)).run();
            std::cerr << "curbside: no display for the window; the replay runs headless\n";
        }
        return runHeadless(std::move(options));
    }
    if (windowed) return WindowHost(std::move(options)).run();
#else
    if (windowed && options.replay.empty()) {
        std::cerr << "curbside: this build has no window (SDL2 and epoxy were not found); to play without a "
                     "window run: curbside --headless (or --demo)\n";
        return 2;
    }
#endif
    return runHeadless(std::move(options));
}
