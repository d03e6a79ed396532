#pragma once
// A recorded run as a small text file a person can read: how the run was set up (the seed, the
// device clock, the store's contents, what ran), every input with the number of frames run before
// it, and where the run ended (its frame count, exit code and state hash). The recorder writes it
// line by line; a replay reads it whole and refuses anything it cannot play exactly.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "app/console/LineReader.h"
#include "platform/input/HeldControls.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiLayout.h"

struct ReplayEvent {
    enum class Kind {
        Console,
        // Device input queued on Input.
        Key,
        Tilt,
        Touch,
        Clear,
        // Fingers and the mouse on the UI, menu keys and gamepad buttons.
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        FingersCancel,
        MenuKey,
        GamepadButton,
        // The host's frames and window.
        FrameTime,
        Screen,
        // The window's own: the desktop controls held for the frames from here on, the main
        // camera's aspect, and the app going to the background or coming back.
        Controls,
        Aspect,
        App
    };
    // Frames run before the input took effect: it is part of frame number `frame` + 1.
    std::int64_t frame = 0;
    Kind kind = Kind::Console;
    std::string text;             // the console line, or the key's or button's name
    float values[4] = {};         // tilt x y z, touch x y dx dy, a finger's x y, or the aspect
    HeldControls controls;        // what the keyboard and controllers held
    bool paused = false;          // the app went to the background (else it came back)
    std::int64_t finger = 0;      // the finger's id (the mouse is UiPointer::kMouse)
    int width = 0, height = 0;    // the window in pixels
    double seconds = 1.0 / 60.0;  // the unscaled time of every host frame from here on
    int line = 0;                 // where it stands in the file
};

class ReplayFile {
public:
    static constexpr const char* kMagic = "curbside-replay";
    static constexpr int kVersion = 1;
    // The unscaled time of each frame until a frame-time line says otherwise (the headless pace).
    static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
    // The window a replay starts on until a screen line says otherwise (the headless reference screen).
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;
    // A replay comes from anyone (players attach them to bug reports), so what one may ask for is
    // bounded the same on every machine, and the recorder stops a recording rather than write past
    // any of these. The longest run: 10 million frames, two days at 60 frames a second.
    static constexpr std::int64_t kMaxFrames = 10'000'000;
    static constexpr int kMaxScreenSide = UiLayout::kMaxScreenSide;
    static constexpr std::size_t kMaxInputs = 2'000'000;
    static constexpr std::size_t kMaxBytes = std::size_t{128} << 20;
    static constexpr std::size_t kMaxStoreValues = 100'000;
    // Room for the longest console line a script or the console takes, quoted, and for a stored
    // string at the store's limit.
    static constexpr std::size_t kMaxLineBytes = 2 * LineReader::kMaxLineBytes + 1024;
    static_assert(kMaxLineBytes > 2 * (Prefs::kMaxKeyBytes + Prefs::kMaxValueBytes) + 64);

    // What ran: a script's lines, the interactive console, the live game, the demo, an autoplay, or
    // the game in its window.
    enum class Run { Script, Console, Live, Demo, Autoplay, Window };

    std::uint64_t seed = 0;
    std::int64_t clockUtcMillis = 0;
    int clockOffsetMinutes = 0;
    // The store as the run found it: empty for a fresh one. Prefs::Entry's text is the value itself
    // (an int or float in its shortest exact form, a string unquoted).
    std::vector<Prefs::Entry> store;
    Run run = Run::Live;
    std::string autoplay;  // "career:M:L" for an autoplay run
    std::optional<std::string> scene;
    std::vector<std::string> assetRoots;
    std::vector<ReplayEvent> events;
    // A recording whose run did not finish (it crashed or was killed) has no end.
    bool ended = false;
    std::int64_t endFrame = 0;
    int exitCode = 0;
    std::string stateHash;  // 16 hex digits

    static const char* runName(Run run);

    // Everything before the inputs, as the recorder writes it first.
    std::string headerText() const;
    // One input's line, newline included, appended to `out` (a reused buffer).
    static void appendEvent(std::string& out, const ReplayEvent& event);
    // The last two lines: the frame count and exit code, then the state hash.
    static std::string endText(std::int64_t frames, int exitCode, const std::string& hashHex);

    // Why an input is past what a replay holds (a frame after kMaxFrames, a window larger than
    // kMaxScreenSide), for the reader and the recorder alike; empty when it is within.
    static std::string outOfBounds(const ReplayEvent& event);
    // The same for the end of a run after `frames` frames.
    static std::string endOutOfBounds(std::int64_t frames);

    // Reads a whole file; false with `why` (naming the line) when it is not a replay this build can
    // play exactly.
    static bool read(std::istream& in, ReplayFile& out, std::string& why);
    // Opens `path` and reads it once (a pipe or a FIFO has nothing left for a second read).
    static bool load(const std::string& path, ReplayFile& out, std::string& why);
};
