/*
 * Turns the options into one run. The start-up and the session may each end it with an exit code;
 * otherwise play() builds the Engine and hands it to a single mode. Modes step their frames
 * through FrameRunner, and all of them end through finishRun, which passes the exit code through
 * the session. Where a mode also calls appQuit, that comes after finishRun, so what the game does
 * on quitting cannot change the state the session closes on.
 */
#include "app/host/HeadlessHost.h"

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "app/autoplay/MenuTour.h"
#include "app/console/Console.h"
#include "app/console/ScriptRunner.h"
#include "app/host/FrameRunner.h"
#include "app/host/HeadlessDemo.h"
#include "app/replay/StateHash.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"

namespace {
// A signal handler may write a volatile sig_atomic_t, and little else, so the handler just sets
// this flag and runLive's loop looks at it between frames.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int) { gStopSignal = 1; }

constexpr double kFramesPerSecond = 60.0;
}  // namespace

// With no scene named and an empty build list there is nothing to load. That passes for the live
// game, the console and the demo, but not for the menu tour, which sets `required`.
bool HeadlessHost::loadStartScene(bool required) {
    if (options_.scene) return SceneManager::loadNow(*options_.scene).ok();
    if (SceneManager::buildList().empty()) return !required;
    return SceneManager::loadNow(0).ok();
}

int HeadlessHost::run() {
    // Any code from 0 up ends the run, so 0 is an exit code here and not a sign to go on. The
    // start-up comes first because it may fill options_ from a replay's file, and it makes the
    // seed that the session takes next.
    if (int code = startUp_.begin(options_, replay_); code >= 0) return code;
    if (int code = replay_.begin(options_, startUp_.seed()); code >= 0) return code;
    int code = play();
    // Comes after play() has returned and its Engine is gone, so store writes made while the game
    // was quitting are covered too.
    startUp_.warnIfUnsaved();
    return code;
}

int HeadlessHost::play() {
    Engine engine;
    // The order of these tests decides which mode wins when several are asked for: a script goes
    // before the console, and the console before the demo. A replayed script run is known by the
    // kind of run in its recording.
    if (!options_.script.empty() || (replay_.replaying() && replay_.run() == ReplayFile::Run::Script))
        return runScript(engine);
    if (options_.console) return runConsole(engine);
    if (options_.demo) return runDemo(engine);
    if (options_.autoplayMissionMode > 0) return runAutoplay(engine);
    if (!options_.autoplayFreeScene.empty()) return runFreeAutoplay(engine);
    if (options_.autoplayMenu) return runMenuTour(engine);
    return runLive(engine);
}

int HeadlessHost::runScript(Engine& engine) {
    // A script loads what it tests; only an explicit --scene is loaded first.
    if (options_.scene && !SceneManager::loadNow(*options_.scene)) return finishRun(ScriptRunner::kScriptError);
    // Counted like any other frame, so with --scene the script's first line finds one frame
    // already run.
    if (options_.scene) FrameRunner::runFrame(engine);
    Console console(std::cout);
    return finishRun(replay_.replaying() ? playReplay(engine, console)
                                         : ScriptRunner::runFile(console, options_.script, std::cerr));
}

int HeadlessHost::runConsole(Engine& engine) {
    if (!loadStartScene(false)) return finishRun(ScriptRunner::kScriptError);
    Console console(std::cout);
    if (replay_.replaying()) return finishRun(playReplay(engine, console));
    // The last argument is true when standard input is a terminal and false for a pipe or a file.
    return finishRun(ScriptRunner::runInteractive(console, std::cin, std::cerr, isatty(STDIN_FILENO) != 0));
}

int HeadlessHost::runLive(Engine& engine) {
    if (!loadStartScene(false)) return finishRun(1);
    // A replay returns before the signal handlers and the pacing below, so it runs as fast as its
    // frames go.
    if (replay_.replaying()) {
        Console console(std::cout);
        int code = finishRun(playReplay(engine, console));
        engine.appQuit();
        return code;
    }
    // From here on a stop signal ends the loop instead of the process, so finishRun and appQuit
    // still get their turn.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    using Clock = std::chrono::steady_clock;
    // The cast to the clock's own ticks is needed because a steady_clock time point does not take
    // a fractional duration. With nanosecond ticks, 1/60 s becomes 16,666,666 ns.
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    auto next = Clock::now();
    while (!gStopSignal && !AppServices::quitRequested) {
        FrameRunner::runFrame(engine);
        // Moving a deadline on, rather than sleeping a fixed time, keeps the rate steady: after 10
        // ms of work the sleep is about 6.7 ms.
        next += frame;
        // After a stall, start the pace again rather than racing to catch up.
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
    int code = finishRun(0);
    engine.appQuit();
    return code;
}

int HeadlessHost::runDemo(Engine& engine) {
    std::cout << "Curbside headless demo: running the game loop for about "
              << static_cast<double>(HeadlessDemo::kFrames) / kFramesPerSecond << " seconds\n";
    if (!loadStartScene(false)) return finishRun(1);
    const std::string startScene = engine.sceneName();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    auto next = start;
    // Paced like the live game; a frame that took long (a scene load) is caught up, not waited out.
    HeadlessDemo::FrameStep step = [&] {
        FrameRunner::runFrame(engine);
        // Here the deadline is not moved up to the present after a stall. If one frame takes 100
        // ms, its deadline was at 16.7 ms, so about five quick frames follow without a sleep.
        next += frame;
        // A replay goes as fast as frames go.
        if (!replay_.replaying()) std::this_thread::sleep_until(next);
    };
    HeadlessDemo demo;
    demo.run(std::cout, step, [] { return AppServices::quitRequested; });
    int code = 0;
    // By now the demo has played itself again, just as it does without a recording. playReplay
    // comes after it, and its result becomes the run's code.
    if (replay_.replaying()) {
        Console console(std::cout);
        code = playReplay(engine, console);
    }
    double real = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t objects = 0;
    engine.forEachObject([&](SceneObject&) { return ++objects, false; }, true);
    // Printed before finishRun and appQuit, so the scene and the object count are those the last
    // frame left.
    std::cout << "ran " << Time::frameCount() << " frames (" << Time::gameTime() << " s of game time, " << real
              << " s of real time); started in scene '" << (startScene.empty() ? "(none)" : startScene)
              << "', now in scene '" << (engine.sceneName().empty() ? "(none)" : engine.sceneName()) << "' with "
              << objects << " objects\n";
    code = finishRun(code);
    engine.appQuit();
    return code;
}

int HeadlessHost::runAutoplay(Engine& engine) {
    const int mode = options_.autoplayMissionMode;
    const int level = options_.autoplayLevel;
    const std::string scene = options_.scene ? *options_.scene : "GamePlay";
    std::cout << "Curbside autoplay: career level " << level << " of mission mode " << mode << " in scene '" << scene
              << "'\n";
    CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    if (Result<> loaded = CareerAutoplay::loadLevel(mode, level, scene, step); !loaded) {
        std::cerr << "curbside: " << loaded.why() << "\n";
        return finishRun(1);
    }
    CareerAutoplay player;
    CareerAutoplay::Outcome outcome = player.play(std::cout, step);
    // The autopilot is played again from the same state rather than from its recorded pedals: what
    // it does each frame follows from the state alone, so it drives the same way bit for bit.
    if (replay_.replaying()) {
        Console console(std::cout);
        playReplay(engine, console);
    }
    // Last, and before the quit's callbacks touch anything: where the run ended.
    int code = finishRun(outcome.completed ? 0 : 1, true);
    engine.appQuit();
    return code;
}

int HeadlessHost::runFreeAutoplay(Engine& engine) {
    const std::string scene = options_.autoplayFreeScene;
    std::cout << "Curbside autoplay: free roaming in scene '" << scene << "'\n";
    FreeRoamAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    if (Result<> loaded = FreeRoamAutoplay::load(scene, step); !loaded) {
        std::cerr << "curbside: " << loaded.why() << "\n";
        return finishRun(1);
    }
    FreeRoamAutoplay player;
    FreeRoamAutoplay::Outcome outcome = player.play(std::cout, step);
    int code = finishRun(outcome.completed ? 0 : 1, true);
    engine.appQuit();
    return code;
}

int HeadlessHost::runMenuTour(Engine& engine) {
    std::cout << MenuTour::kTitle << "\n";
    if (!loadStartScene(true)) return finishRun(1);
    MenuTour tour;
    bool reached = tour.run(std::cout, [&engine] {
        FrameRunner::runFrame(engine);
        return true;
    });
    if (!reached) std::cerr << "curbside: the front-end tour stopped: " << tour.failure() << "\n";
    int code = finishRun(reached ? 0 : 1);
    engine.appQuit();
    return code;
}

int HeadlessHost::playReplay(Engine& engine, Console& console) {
    // The session gives each frame's length, so a recording with uneven frame times does not run
    // at the fixed kFrameSeconds.
    return replay_.play(console, [&engine](double seconds) {
        FrameRunner::runFrame(engine, seconds);
        return true;
    });
}
