#pragma once
// The headless host: sets up the store, asset roots, random seed and log echo from the command
// line, then runs the game live (60 frames a second of real time), a script, the interactive
// console, the short demo or a career level played by the autopilot; records any of them, or plays
// a recording back.
#include <cstdint>

#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SaveLock.h"

class Console;
class Engine;

class HeadlessHost {
public:
    explicit HeadlessHost(HostOptions options) : options_(std::move(options)) {}
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Returns the process exit code.
    int run();

    // Takes `lock` on the store at `path` (unless it is the memory store) and makes it the current
    // one: -1 to go on, else the exit code when another copy of the game holds the save. Shared
    // with the window host.
    static int openStoreAt(const std::string& path, SaveLock& lock);

private:
    // -1 to go on, else the exit code of a run that cannot start (the message is written).
    int setUp();
    // Runs the mode the options ask for; returns the exit code.
    int play();
    int openStore();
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
    SaveLock saveLock_;
    std::uint64_t seed_ = 0;
    ReplaySession replay_;
    std::string storePath_{PrefsStore::kMemoryPath};
};
