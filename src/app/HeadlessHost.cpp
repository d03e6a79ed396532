/*
 * Runs the game without a window as a script, a console, a demo, an autoplay or a live loop, and
 * can record or replay such a run. The replay file is read first because it overwrites options
 * that setUp goes by; recording or replaying starts once the store is open and before the engine
 * exists. These preparing steps return -1 to go on, or the exit code to leave with. Each mode then
 * ends through finishRun, which closes the recording or judges the replay.
 */
#include "app/HeadlessHost.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/CareerAutoplay.h"
#include "app/Console.h"
#include "app/FrameRunner.h"
#include "app/HeadlessDemo.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScriptRunner.h"
#include "app/StateHash.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppServices.h"

namespace {
// A signal can arrive in the middle of anything, so the handler does no more than set this flag,
// whose type may be written from a handler; the live loop looks at it between frames.
volatile std::sig_atomic_t gStopSignal = 0;

void onStopSignal(int) { gStopSignal = 1; }

constexpr double kFramesPerSecond = 60.0;
}  // namespace

HeadlessHost::HeadlessHost(HostOptions options) : options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() {
    // The store closes before the lock goes, so the next copy of the game never meets it half-open.
    if (saveLock_.held()) Prefs::setCurrent(nullptr);
}

int HeadlessHost::setUp() {
    // Error lines go to stderr; debug lines only when asked for. Secrets never reach the log.
    Log::setEcho(true, options_.verbose);
    for (const std::string& root : options_.assetRoots) SceneManager::addAssetRoot(root);
    // Without its scene list the game is not there at all; the list's error line says why.
    if (!SceneManager::buildListError().empty()) return CommandLine::kCannotStart;
    if (int code = openStore(); code >= 0) return code;
    bool scripted = !options_.script.empty() || options_.autoplayMissionMode > 0;
    // A given seed wins, including one that readReplay took from the file. Scripts and autoplay
    // otherwise get a fixed seed so that they repeat, and other runs get one from the clock.
    std::uint64_t seed = options_.seed ? *options_.seed
                         : scripted
                             ? CommandLine::kScriptSeed
                             : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::seed(seed);
    // Kept for the header of a recording, which needs the seed that was used even when it came
    // from the clock.
    seed_ = seed;
    return -1;
}

int HeadlessHost::openStore() {
    // Scripts, the console, the demo and the autoplay never touch the player's save unless asked to.
    std::string path = options_.prefsPath      ? *options_.prefsPath
                       : options_.unattended() ? std::string(PrefsStore::kMemoryPath)
                                               : PrefsStore::defaultPath();
    // The memory store has no file that another copy could open, so it needs no lock. For a file,
    // a lock held elsewhere ends the start, while a lock that cannot be had at all is logged and
    // the run goes on without it.
    if (path != PrefsStore::kMemoryPath) {
        std::string why;
        switch (saveLock_.acquire(path, why)) {
            case SaveLock::Status::Held: break;
            case SaveLock::Status::InUse: std::cerr << "curbside: " << why << "\n"; return CommandLine::kCannotStart;
            case SaveLock::Status::Unavailable:
                Log::errorf("prefs: {}; nothing keeps another copy of the game off this save", why);
                break;
        }
    }
    Prefs::setCurrent(PrefsStore::open(path));
    return -1;
}

// A scene that was asked for comes before build index 0. With an empty build list there is nothing
// to load, which counts as success unless `required` is set.
bool HeadlessHost::loadStartScene(bool required) {
    if (options_.scene) return SceneManager::loadNow(*options_.scene);
    if (SceneManager::buildList().empty()) return !required;
    return SceneManager::loadNow(0);
}

int HeadlessHost::run() {
    if (int code = readReplay(); code >= 0) return code;
    if (int code = setUp(); code >= 0) return code;
    if (int code = startRecordingOrReplay(); code >= 0) return code;
    Engine engine;
    // readReplay sets no script path, so a replayed script run is recognised by the kind written
    // in its file.
    if (!options_.script.empty() || (replay_ && replay_->run == ReplayFile::Run::Script)) return runScript(engine);
    if (options_.console) return runConsole(engine);
    if (options_.demo) return runDemo(engine);
    if (options_.autoplayMissionMode > 0) return runAutoplay(engine);
    return runLive(engine);
}

int HeadlessHost::runScript(Engine& engine) {
    // A script loads what it tests; only an explicit --scene is loaded first.
    if (options_.scene && !SceneManager::loadNow(*options_.scene)) return finishRun(ScriptRunner::kScriptError);
    if (options_.scene) FrameRunner::runFrame(engine);
    Console console(std::cout);
    return finishRun(player_ ? playReplay(engine, console)
                             : ScriptRunner::runFile(console, options_.script, std::cerr));
}

int HeadlessHost::runConsole(Engine& engine) {
    if (!loadStartScene(false)) return finishRun(ScriptRunner::kScriptError);
    Console console(std::cout);
    if (player_) return finishRun(playReplay(engine, console));
    return finishRun(ScriptRunner::runInteractive(console, std::cin, std::cerr, isatty(STDIN_FILENO) != 0));
}

int HeadlessHost::runLive(Engine& engine) {
    if (!loadStartScene(false)) return finishRun(1);
    if (player_) {
        Console console(std::cout);
        int code = finishRun(playReplay(engine, console));
        engine.appQuit();
        return code;
    }
    // Caught only for the loop below: a stop then lets the current frame end and goes on through
    // finishRun and appQuit, so that a recording still gets its end.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    using Clock = std::chrono::steady_clock;
    // The cast rounds down to whole clock ticks: on a nanosecond clock a frame is 16,666,666 ns.
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    auto next = Clock::now();
    while (!gStopSignal && !AppServices::quitRequested) {
        FrameRunner::runFrame(engine);
        // The deadline moves on from the last deadline, not from now, so small oversleeps don't
        // add up. A frame of 5 ms leaves about 11.7 ms to sleep; one of 50 ms is past its
        // deadline, so the pace restarts from now and the sleep returns at once.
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
    std::cout << "Curbside headless demo (no window yet): running the game loop for about "
              << static_cast<double>(HeadlessDemo::kFrames) / kFramesPerSecond << " seconds\n";
    if (!loadStartScene(false)) return finishRun(1);
    // Copied now, since the demo may change the scene before the summary names both.
    const std::string startScene = engine.sceneName();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    auto next = start;
    // Paced like the live game; a frame that took long (a scene load) is caught up, not waited out.
    HeadlessDemo::FrameStep step = [&] {
        FrameRunner::runFrame(engine);
        next += frame;
        // A replay goes as fast as frames go.
        if (!player_) std::this_thread::sleep_until(next);
    };
    HeadlessDemo demo;
    demo.run(std::cout, step, [] { return AppServices::quitRequested; });
    int code = 0;
    if (player_) {
        Console console(std::cout);
        code = playReplay(engine, console);
    }
    double real = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t objects = 0;
    // The comma makes the lambda return false for each object, not the count.
    engine.forEachObject([&](SceneObject&) { return ++objects, false; }, true);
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
    // No sleep here, unlike the live loop: frames follow each other as fast as they can be run.
    CareerAutoplay::FrameStep step = [&engine] { FrameRunner::runFrame(engine); };
    std::string why;
    if (!CareerAutoplay::loadLevel(mode, level, scene, step, why)) {
        std::cerr << "curbside: " << why << "\n";
        return finishRun(1);
    }
    CareerAutoplay player;
    CareerAutoplay::Outcome outcome = player.play(std::cout, step);
    // The autopilot is played again from the same state rather than from its recorded pedals: what
    // it does each frame follows from the state alone, so it drives the same way bit for bit.
    if (player_) {
        Console console(std::cout);
        // The returned code is not used: the outcome of the play gives the code, and finishRun
        // then replaces it with the verdict on the replay.
        playReplay(engine, console);
    }
    // Last, and before the quit's callbacks touch anything: where the run ended.
    int code = finishRun(outcome.completed ? 0 : 1, true);
    engine.appQuit();
    return code;
}

int HeadlessHost::readReplay() {
    if (options_.replay.empty()) return -1;
    auto file = std::make_unique<ReplayFile>();
    std::string why;
    if (!ReplayFile::load(options_.replay, *file, why)) {
        std::cerr << "curbside: cannot replay " << options_.replay << ": " << why << "\n";
        return CommandLine::kCannotStart;
    }
    // What the file says takes the place of the command line, so that the run starts from the
    // recorded seed, scene and asset roots. The recorded store has to wait for
    // startRecordingOrReplay, as no store is open yet.
    options_.seed = file->seed;
    options_.scene = file->scene;
    options_.assetRoots = file->assetRoots;
    options_.console = file->run == ReplayFile::Run::Console;
    options_.demo = file->run == ReplayFile::Run::Demo;
    if (file->run == ReplayFile::Run::Autoplay)
        CareerAutoplay::parseSpec(file->autoplay, options_.autoplayMissionMode, options_.autoplayLevel);
    for (const std::string& root : options_.assetRoots) {
        std::error_code ec;
        // With an error code passed in, a folder that cannot be examined gives false instead of
        // throwing, and is reported like one that is absent.
        if (!std::filesystem::is_directory(root, ec)) {
            std::cerr << "curbside: cannot replay " << options_.replay << ": its asset folder " << root
                      << " is not here\n";
            return CommandLine::kCannotStart;
        }
    }
    // Set only once the checks above have passed, because a non-null replay_ is what marks the run
    // as a replay from here on.
    replay_ = std::move(file);
    return -1;
}

// Needs the store and seed that setUp put in place. A replay returns before the recording part, so
// recorder_ and player_ are not both set.
int HeadlessHost::startRecordingOrReplay() {
    if (replay_) {
        // The store as the recorded run found it, on the memory store a replay plays on.
        Prefs& store = Prefs::current();
        for (const Prefs::Entry& e : replay_->store) {
            const char* end = e.text.data() + e.text.size();
            if (e.type == Prefs::Type::Int) {
                int v = 0;
                std::from_chars(e.text.data(), end, v);
                store.setInt(e.key, v);
            } else if (e.type == Prefs::Type::Float) {
                // from_chars pays no heed to the locale, so a decimal point reads the same
                // everywhere; text that is not a number leaves the 0.
                float v = 0;
                std::from_chars(e.text.data(), end, v);
                store.setFloat(e.key, v);
            } else {
                store.setString(e.key, e.text);
            }
        }
        Clock::setUtc(replay_->clockUtcMillis, replay_->clockOffsetMinutes);
        player_ = std::make_unique<ReplayPlayer>(*replay_);
        return -1;
    }
    if (options_.record.empty()) return -1;
    // Opening the recording empties it: never on the script being run or the store being played on.
    for (const std::string* other : {&options_.script, options_.prefsPath ? &*options_.prefsPath : nullptr}) {
        std::error_code ec;
        // This compares the files themselves and not the spelling of their paths, so "run.txt" and
        // "./run.txt" are caught as one. A recording that does not exist yet gives false and may
        // go ahead.
        if (other && !other->empty() && std::filesystem::equivalent(options_.record, *other, ec)) {
            std::cerr << "curbside: --record " << options_.record << " would overwrite " << *other
                      << ", which the run reads; record to another file\n";
            return CommandLine::kCannotStart;
        }
    }
    // The header is a snapshot of what the run starts from, so it must be filled before the first
    // frame can change the store or move the clock on.
    ReplayFile header;
    header.seed = seed_;
    header.clockUtcMillis = Clock::utcMillis();
    header.clockOffsetMinutes = Clock::utcOffsetMinutes();
    header.store = Prefs::current().entries();
    header.scene = options_.scene;
    for (const std::string& root : options_.assetRoots) {
        std::error_code ec;
        // Stored as an absolute path so that a replay started from another working directory finds
        // the same folder; if the path cannot be resolved, it is kept as given.
        std::filesystem::path absolute = std::filesystem::absolute(root, ec);
        header.assetRoots.push_back(ec ? root : absolute.lexically_normal().string());
    }
    // Tested in the same order as in run, so the header names the mode that will really run. A
    // live run matches none of these and keeps the header's default.
    if (!options_.script.empty()) {
        header.run = ReplayFile::Run::Script;
    } else if (options_.console) {
        header.run = ReplayFile::Run::Console;
    } else if (options_.demo) {
        header.run = ReplayFile::Run::Demo;
    } else if (options_.autoplayMissionMode > 0) {
        header.run = ReplayFile::Run::Autoplay;
        // Written back in the form that readReplay passes to parseSpec: mode 2 and level 7 give
        // "career:2:7".
        header.autoplay =
            "career:" + std::to_string(options_.autoplayMissionMode) + ":" + std::to_string(options_.autoplayLevel);
    }
    recorder_ = std::make_unique<ReplayRecorder>();
    std::string why;
    if (!recorder_->start(options_.record, header, why)) {
        std::cerr << "curbside: " << why << "\n";
        return CommandLine::kCannotStart;
    }
    return -1;
}

int HeadlessHost::playReplay(Engine& engine, Console& console) {
    return player_->play(
        console, [&engine](double seconds) { FrameRunner::runFrame(engine, seconds); }, std::cerr);
}

// Call it after the last frame and before appQuit, whose callbacks could change the state being
// hashed. A run that is neither recorded nor replayed keeps its code, and prints the hash only if
// `printHash` is set.
int HeadlessHost::finishRun(int code, bool printHash) {
    if (!recorder_ && !player_) {
        if (printHash) std::cout << StateHash::line() << "\n";
        return code;
    }
    // Taken once, so that the printed line, the recording and the verdict all use the same value.
    const std::string hash = StateHash::currentHex();
    std::cout << StateHash::kLinePrefix << hash << std::endl;
    if (recorder_) {
        std::string why;
        if (!recorder_->finish(code, hash, why)) {
            std::cerr << "curbside: " << why << "\n";
            // A recording that could not be finished spoils a run that went well, but an earlier
            // failure keeps its own code: 0 becomes 1, while 2 stays 2.
            if (code == 0) code = 1;
        }
        recorder_.reset();
    }
    if (player_) code = replayVerdict(hash, code);
    return code;
}

// The checks go from the most telling to the least: a run that left the recorded path would most
// likely end on another hash too, so where it parted is reported first. The result says whether
// the replay matched, not whether the run succeeded.
int HeadlessHost::replayVerdict(const std::string& hashHex, int code) {
    const ReplayFile& f = *replay_;
    const std::string& name = options_.replay;
    if (!player_->inStep()) {
        std::cerr << "curbside: the replay " << name << " went another way: " << player_->divergence() << "\n";
        return 1;
    }
    // Without an end there is no final hash to compare with, so such a replay cannot count as a
    // match even if it kept in step.
    if (!f.ended) {
        std::cerr << "curbside: the replay " << name << " has no end (the recorded run did not finish): played to "
                  << "its last input, " << player_->frames() << " frames in\n";
        return 1;
    }
    if (hashHex != f.stateHash) {
        std::cerr << "curbside: the replay " << name << " ends on state hash " << hashHex << " after "
                  << player_->frames() << " frames, where the recorded run ended on " << f.stateHash
                  << ": this build plays the run another way\n";
        return 1;
    }
    std::cerr << "replay: " << name << " ended as recorded, " << f.endFrame << " frames in, on state hash " << hashHex;
    // A differing exit code is mentioned but does not fail the replay. An autoplay that exited 1
    // when recorded and does so again gives 0 here.
    if (code != f.exitCode) std::cerr << " (the run exited " << f.exitCode << " when recorded and " << code << " now)";
    std::cerr << "\n";
    return 0;
}
