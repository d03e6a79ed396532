#pragma once
// Writes a run's replay file as the run goes: its set-up first, then every input where the hosts
// feed it (keys, touches, tilt and clears reaching Input; fingers, the mouse, menu keys and gamepad
// buttons reaching the UI; each console line as its text) and every change of a host frame's
// unscaled time or of the window's size, and the window's held controls, camera aspect and app
// pause, each with the number of frames run before it; the end of
// the run last. Lines reach the disk before the frame they belong to runs, so a run that crashes
// leaves a file that replays up to the crash.
//
// Input and frames inside a console line are that line's own (a replay runs the line again), and
// input the game itself feeds during a frame is the game's; neither is written.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/console/ConsoleLexer.h"
#include "app/replay/ReplayFile.h"
#include "platform/input/HeldControls.h"
#include "platform/input/HostInputListener.h"

class ReplayRecorder : public HostInputListener {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates (or empties) `path`, writes the set-up in `header` and starts listening; false with
    // `why` when the file cannot be written.
    bool start(const std::string& path, const ReplayFile& header, std::string& why);
    // The recorder listening now, if any.
    static ReplayRecorder* current() { return current_; }

    // The frame runner, before each frame.
    void frameStarting(double unscaledSeconds);
    // The console, around each line it runs.
    void commandStarting(std::string_view line);
    void commandEnded();
    // The window, before each frame: the desktop controls held (one line whenever they change, a
    // press always) and the main camera's aspect.
    void controlsHeld(const HeldControls& held, float aspect);
    // The window going to the background or coming back.
    void appPaused(bool paused);

    // While one lives, the input fed on the host's behalf is left unwritten: it follows from a
    // line already written (the controls held, the app pause) and is fed again by its replay.
    class Hush {
    public:
        explicit Hush(ReplayRecorder* recorder) : recorder_(recorder) {
            if (recorder_) ++recorder_->hushDepth_;
        }
        ~Hush() {
            if (recorder_) --recorder_->hushDepth_;
        }
        Hush(const Hush&) = delete;
        Hush& operator=(const Hush&) = delete;

    private:
        ReplayRecorder* recorder_;
    };

    // Writes where the run ended and stops listening; false with `why` when the file could not be
    // written (at any point of the run).
    bool finish(int exitCode, const std::string& hashHex, std::string& why);

    void tiltSet(Vec3 reading) override;
    void keyPressed(std::string_view name) override;
    void touchAdded(float x, float y, float dx, float dy) override;
    void cleared() override;
    void fingerDown(std::int64_t finger, float x, float y) override;
    void fingerMoved(std::int64_t finger, float x, float y) override;
    void fingerUp(std::int64_t finger, float x, float y) override;
    void fingerCancelled(std::int64_t finger) override;
    void fingersCancelled() override;
    void menuKey(std::string_view name) override;
    void gamepadButton(std::string_view name) override;

private:
    bool listening() const;
    // The event about to be written, after a line for the window's size if that changed.
    ReplayEvent& event(ReplayEvent::Kind kind);
    void finger(ReplayEvent::Kind kind, std::int64_t finger, float x, float y);
    void named(ReplayEvent::Kind kind, std::string_view name);
    // Adds one input's line, unless it would make a file a replay cannot read back (then the
    // recording stops there and says why).
    void append(const ReplayEvent& event);
    void full(const std::string& why);
    void write();
    void stop();

    static inline ReplayRecorder* current_ = nullptr;

    std::ofstream out_;
    std::string path_;
    std::string buffer_;           // lines waiting for the next write, reused
    ReplayEvent event_;            // the line being written, reused
    std::int64_t firstFrame_ = 0;  // frames the process had run when the recording started
    double frameSeconds_ = ReplayFile::kDefaultFrameSeconds;
    int screenWidth_ = ReplayFile::kDefaultScreenWidth;
    int screenHeight_ = ReplayFile::kDefaultScreenHeight;
    int commandDepth_ = 0;
    int hushDepth_ = 0;
    HeldControls held_;  // the controls as last written
    float aspect_ = 0;   // the aspect as last written (none yet)
    bool failed_ = false;
    std::string full_;         // the bound the recording stopped at, when it did
    std::size_t inputs_ = 0;   // input lines written
    std::size_t written_ = 0;  // bytes written
};
