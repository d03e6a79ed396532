/*
 * Turns the host's inputs into replay lines while the run goes on. Each callback asks listening(),
 * fills the one reused event_ through event(), and hands it to append(), which encodes it into
 * buffer_ and checks the replay's bounds. write() moves the buffer to the file at frame starts, at
 * console lines and at the end. Once failed_ is set nothing more is written, so the file keeps
 * only what came before. start() has to succeed before any input is taken, and finish() adds the
 * end lines.
 */
#include "app/replay/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "app/host/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLayout.h"

// Only stops listening: a recording dropped without finish() gets no end lines.
ReplayRecorder::~ReplayRecorder() { stop(); }

void ReplayRecorder::stop() {
    // Another recorder may have started since and become the current one; its listener must stay
    // in place.
    if (current_ != this) return;
    current_ = nullptr;
    HostInputListener::setCurrent(nullptr);
}

namespace {
// Room kept for the end of a run (its frame count, exit code and state hash) under the file's bound.
constexpr std::size_t kEndBytes = 128;

// Why a recording's set-up would not replay: a store too large for a replay to hold.
std::string headerUnfit(const ReplayFile& header, const std::string& text) {
    if (header.store.size() > ReplayFile::kMaxStoreValues)
        return fmt::format("the store holds {} values, and a replay at most {}", header.store.size(),
                           ReplayFile::kMaxStoreValues);
    // Numbers pass an empty text, so for them only the key's size is checked.
    for (const Prefs::Entry& e : header.store)
        if (std::string why = Prefs::oversized(e.key, e.type == Prefs::Type::String ? e.text : ""); !why.empty())
            return "its store holds " + why + ", more than a replay takes";
    // Measures each header line without its newline, and a last line that lacks one as well.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end - at > ReplayFile::kMaxLineBytes)
            return fmt::format(
                "its set-up has a line of {} bytes (a stored value), and a replay's lines are at most {}", end - at,
                ReplayFile::kMaxLineBytes);
        at = end + 1;
    }
    return {};
}
}  // namespace

bool ReplayRecorder::start(const std::string& path, const ReplayFile& header, std::string& why) {
    // The header is built and checked before the file is opened, since opening truncates: a
    // refused set-up leaves an existing file at `path` untouched.
    const std::string text = header.headerText();
    if (std::string unfit = headerUnfit(header, text); !unfit.empty()) {
        why = "cannot record " + path + ": " + unfit;
        return false;
    }
    // Binary mode keeps newlines as single bytes, so written_ matches the file's size on every
    // platform.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    firstFrame_ = FrameRunner::framesRun();
    buffer_ = text;
    write();
    if (failed_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // Listening begins only once the header is in the file, so no input line can come ahead of it.
    current_ = this;
    HostInputListener::setCurrent(this);
    return true;
}

// Inputs made by a running console line or inside an engine frame are left out, because the replay
// makes them again when it runs that line or frame; recording them would apply them twice.
bool ReplayRecorder::listening() const {
    return current_ == this && !failed_ && commandDepth_ == 0 && hushDepth_ == 0 &&
           !(Engine::exists() && Engine::get().inFrame());
}

// Prepares event_ for an input, first appending a Screen line if the window's size has changed.
// Fields set for earlier inputs keep their values, so a caller must set every field its kind uses.
ReplayEvent& ReplayRecorder::event(ReplayEvent::Kind kind) {
    // Counted from start(): with firstFrame_ at 500 and 740 frames run this gives 240, and the
    // input belongs to the recording's frame 241.
    event_.frame = FrameRunner::framesRun() - firstFrame_;
    // The host keeps the window's size on the layout; what a finger lands on depends on it.
    if (UiLayout::screenWidth != screenWidth_ || UiLayout::screenHeight != screenHeight_) {
        screenWidth_ = UiLayout::screenWidth;
        screenHeight_ = UiLayout::screenHeight;
        event_.kind = ReplayEvent::Kind::Screen;
        event_.width = screenWidth_;
        event_.height = screenHeight_;
        append(event_);
    }
    event_.kind = kind;
    return event_;
}

// Encodes the input straight into buffer_ and measures it there, taking it out again if it breaks
// a bound. Screen lines count towards inputs_ like any other. The size check leaves kEndBytes
// spare, so input lines may fill the file up to 134,217,600 of its 134,217,728 bytes.
void ReplayRecorder::append(const ReplayEvent& e) {
    if (failed_) return;
    std::string unfit = ReplayFile::outOfBounds(e);
    const std::size_t before = buffer_.size();
    if (unfit.empty()) {
        ReplayFile::appendEvent(buffer_, e);
        // Less one for the newline, which the line limit does not count.
        const std::size_t line = buffer_.size() - before - 1;
        if (line > ReplayFile::kMaxLineBytes)
            unfit =
                fmt::format("a line of {} bytes, and a replay's lines are at most {}", line, ReplayFile::kMaxLineBytes);
        else if (inputs_ == ReplayFile::kMaxInputs)
            unfit = fmt::format("a replay holds at most {} inputs", ReplayFile::kMaxInputs);
        else if (written_ + buffer_.size() + kEndBytes > ReplayFile::kMaxBytes)
            unfit = fmt::format("a replay holds at most {} bytes", ReplayFile::kMaxBytes);
    }
    if (unfit.empty()) {
        ++inputs_;
        return;
    }
    // Cuts the refused line off, so that full() writes only whole lines that fit.
    buffer_.resize(before);
    full(unfit);
}

void ReplayRecorder::full(const std::string& why) {
    // Has to come before failed_ is set, as write() does nothing after that. If this write fails,
    // full_ stays empty and finish() reports the write error instead.
    write();
    if (failed_) return;
    failed_ = true;
    full_ = why;
    Log::errorf("replay: the recording {} stops here: {}", path_, why);
}

void ReplayRecorder::write() {
    if (failed_ || buffer_.empty()) return;
    written_ += buffer_.size();
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    // Flushed every time, so a run that crashes later still leaves these lines in the file.
    out_.flush();
    buffer_.clear();
    if (!out_) {
        failed_ = true;
        Log::errorf("replay: cannot write the recording {}: {}; it stops here", path_, std::strerror(errno));
    }
}

void ReplayRecorder::frameStarting(double unscaledSeconds) {
    if (!listening()) return;
    // Called even when the frame time is unchanged, because event() is what notices a resized
    // window.
    ReplayEvent& e = event(ReplayEvent::Kind::FrameTime);
    if (unscaledSeconds != frameSeconds_) {
        frameSeconds_ = unscaledSeconds;
        e.seconds = unscaledSeconds;
        append(e);
    }
    // The inputs gathered since the last write go out before the frame runs, so a crash inside it
    // leaves them to replay.
    write();
}

void ReplayRecorder::commandStarting(std::string_view line) {
    // Blank and comment lines do nothing and are left out; every other line, even one that fails,
    // runs again in the replay as it ran here.
    Result<std::vector<ConsoleWord>> words = ConsoleLexer::split(line);
    if (listening() && (!words || !words->empty())) {
        event(ReplayEvent::Kind::Console).text.assign(line);
        append(event_);
        // Written before the line runs, so the file holds the line even if running it crashes.
        write();
    }
    // Raised after the listening() check, or the line would silence itself. It is raised for
    // unrecorded lines too, to stay paired with commandEnded().
    ++commandDepth_;
}

void ReplayRecorder::commandEnded() {
    // A line that resized the screen (set UiLayout::screenWidth) does it again in the replay.
    if (--commandDepth_ > 0) return;
    // Takes over the size the outermost line left, so event() sees no change. If a line sets the
    // width from 1280 to 800, the next input gets no Screen line of its own.
    screenWidth_ = UiLayout::screenWidth;
    screenHeight_ = UiLayout::screenHeight;
}

namespace {
// Exact comparison, so the smallest change in steering counts. The tilt values matter only when a
// sensor gave them.
bool sameControls(const HeldControls& a, const HeldControls& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handBrake == b.handBrake &&
           a.resetPressed == b.resetPressed && a.pausePressed == b.pausePressed && a.lightsPressed == b.lightsPressed &&
           a.hasSensorTilt == b.hasSensorTilt &&
           (!a.hasSensorTilt ||
            (a.sensorTilt.x == b.sensorTilt.x && a.sensorTilt.y == b.sensorTilt.y && a.sensorTilt.z == b.sensorTilt.z));
}
}  // namespace

void ReplayRecorder::controlsHeld(const HeldControls& held, float aspect) {
    if (!listening()) return;
    // held_ is what a replay holds after this frame: the presses are used up by then, so a press
    // is always written, and a second one the frame after is written again.
    if (!sameControls(held, held_)) {
        // Throttle held steady for 60 frames costs one line, and letting it go costs another.
        event(ReplayEvent::Kind::Controls).controls = held;
        append(event_);
        held_ = held;
        held_.resetPressed = held_.pausePressed = held_.lightsPressed = false;
    }
    // An aspect of zero or less is ignored, and the last one stays in force.
    if (aspect > 0 && aspect != aspect_) {
        aspect_ = aspect;
        event(ReplayEvent::Kind::Aspect).values[0] = aspect;
        append(event_);
    }
}

void ReplayRecorder::appPaused(bool paused) {
    if (!listening()) return;
    event(ReplayEvent::Kind::App).paused = paused;
    append(event_);
}

// Compares with Input's current tilt, so it must be called before Input stores the new reading;
// afterwards every reading would look unchanged.
void ReplayRecorder::tiltSet(Vec3 reading) {
    // A host that reports the same reading every frame costs no lines.
    if (!listening() || (reading.x == Input::tilt.x && reading.y == Input::tilt.y && reading.z == Input::tilt.z))
        return;
    ReplayEvent& e = event(ReplayEvent::Kind::Tilt);
    e.values[0] = reading.x;
    e.values[1] = reading.y;
    e.values[2] = reading.z;
    append(e);
}

void ReplayRecorder::named(ReplayEvent::Kind kind, std::string_view name) {
    if (!listening()) return;
    event(kind).text.assign(name);
    append(event_);
}

void ReplayRecorder::keyPressed(std::string_view name) { named(ReplayEvent::Kind::Key, name); }
void ReplayRecorder::menuKey(std::string_view name) { named(ReplayEvent::Kind::MenuKey, name); }
void ReplayRecorder::gamepadButton(std::string_view name) { named(ReplayEvent::Kind::GamepadButton, name); }

void ReplayRecorder::finger(ReplayEvent::Kind kind, std::int64_t finger, float x, float y) {
    if (!listening()) return;
    ReplayEvent& e = event(kind);
    e.finger = finger;
    e.values[0] = x;
    e.values[1] = y;
    append(e);
}

void ReplayRecorder::fingerDown(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerDown, id, x, y); }
void ReplayRecorder::fingerMoved(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerMove, id, x, y); }
void ReplayRecorder::fingerUp(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerUp, id, x, y); }
// A cancel has no position; the zeros keep the last finger's place from lingering in event_.
void ReplayRecorder::fingerCancelled(std::int64_t id) { finger(ReplayEvent::Kind::FingerCancel, id, 0, 0); }

void ReplayRecorder::fingersCancelled() {
    if (!listening()) return;
    append(event(ReplayEvent::Kind::FingersCancel));
}

void ReplayRecorder::touchAdded(float x, float y, float dx, float dy) {
    if (!listening()) return;
    ReplayEvent& e = event(ReplayEvent::Kind::Touch);
    e.values[0] = x;
    e.values[1] = y;
    e.values[2] = dx;
    e.values[3] = dy;
    append(e);
}

void ReplayRecorder::cleared() {
    if (!listening()) return;
    append(event(ReplayEvent::Kind::Clear));
}

// Ends the recording and returns whether it is whole. A run too long for a replay gets no end
// lines and is treated like a full recording.
bool ReplayRecorder::finish(int exitCode, const std::string& hashHex, std::string& why) {
    if (current_ == this && !failed_) {
        const std::int64_t frames = FrameRunner::framesRun() - firstFrame_;
        if (std::string unfit = ReplayFile::endOutOfBounds(frames); !unfit.empty()) {
            full(unfit);
        } else {
            // Joins any inputs still waiting in buffer_, so they reach the file ahead of the end
            // lines.
            buffer_ += ReplayFile::endText(frames, exitCode, hashHex);
            write();
        }
    }
    // Stops listening before the file closes, so that no later input is taken for it.
    stop();
    out_.close();
    // Closing can fail as well, and then the file may be incomplete.
    if (!failed_ && !out_) failed_ = true;
    // Tested first because a full recording has failed_ set too, and its reason is the more exact
    // one.
    if (!full_.empty())
        why = "the recording " + path_ + " stops before the run's end: " + full_;
    else if (failed_)
        why = "the recording " + path_ + " could not be written whole";
    return !failed_;
}
