#pragma once
// The headless host: sets up the store, asset roots, random seed and log echo from the command
// line, then runs the game live (60 frames a second of real time), a script, the interactive
// console, the short demo or a career level played by the autopilot.
#include "app/CommandLine.h"
#include "platform/prefs/SaveLock.h"

class Engine;

class HeadlessHost {
public:
    explicit HeadlessHost(HostOptions options) : options_(std::move(options)) {}
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Returns the process exit code.
    int run();

private:
    // -1 to go on, else the exit code of a run that cannot start (the message is written).
    int setUp();
    int openStore();
    bool loadStartScene(bool required);
    int runLive(Engine& engine);
    int runScript(Engine& engine);
    int runConsole(Engine& engine);
    int runDemo(Engine& engine);
    int runAutoplay(Engine& engine);

    HostOptions options_;
    SaveLock saveLock_;
};
