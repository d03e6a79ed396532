#pragma once
// The headless host: makes the hosts' start-up from the command line (HostStartUp), then runs the game live (60 frames a second of real time), a script, the interactive
// console, the short demo or a career level played by the autopilot; records any of them, or plays
// a recording back.
#include <cstdint>

#include "app/host/CommandLine.h"
#include "app/host/HostStartUp.h"
#include "app/replay/ReplaySession.h"

class Console;
class Engine;

class HeadlessHost {
public:
    explicit HeadlessHost(HostOptions options) : options_(std::move(options)) {}
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Returns the process exit code.
    int run();

private:
    // Runs the mode the options ask for; returns the exit code.
    int play();
    bool loadStartScene(bool required);
    int runLive(Engine& engine);
    int runScript(Engine& engine);
    int runConsole(Engine& engine);
    int runDemo(Engine& engine);
    int runAutoplay(Engine& engine);
    int runFreeAutoplay(Engine& engine);
    int runMenuTour(Engine& engine);

    int playReplay(Engine& engine, Console& console);
    int finishRun(int code, bool printHash = false) { return replay_.finish(code, printHash); }

    HostOptions options_;
    ReplaySession replay_;
    // Last, so the store closes before the recording or replay is gone.
    HostStartUp startUp_;
};
