/*
 * Records the host's input as events stamped with the frame they came before, counted from the
 * start of the recording. start() writes the header and makes this object the current listener;
 * the input callbacks then append to buffer_, which goes to the file at each frame start and each
 * recorded console line. finish() adds the end text and closes the file. Input that arrives during
 * a frame or a console command is left out, and a failed write stops the recording for good.
 */
#include "app/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "app/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLayout.h"

ReplayRecorder::~ReplayRecorder() { stop(); }

// Only the current recorder unhooks the listener, so destroying one that never started, or
// stopping twice, leaves another recorder's hook alone.
void ReplayRecorder::stop() {
    if (current_ != this) return;
    current_ = nullptr;
    HostInputListener::setCurrent(nullptr);
}

bool ReplayRecorder::start(const std::string& path, const ReplayFile& header, std::string& why) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    // Frames are counted from here: if 120 had run at the start, an event after 150 is stamped 30.
    firstFrame_ = FrameRunner::framesRun();
    buffer_ = header.headerText();
    // The header goes out before the listener is set, so a file that cannot be written fails the
    // start and nothing is hooked up.
    write();
    if (failed_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    current_ = this;
    HostInputListener::setCurrent(this);
    return true;
}

// Input raised inside a command or a frame comes from something the replay runs again itself;
// recording it too would apply it twice.
bool ReplayRecorder::listening() const {
    return current_ == this && !failed_ && commandDepth_ == 0 && hushDepth_ == 0 &&
           !(Engine::exists() && Engine::get().inFrame());
}

// Call only while listening(). The one event_ is reused and keeps fields from earlier kinds, so a
// caller fills in the fields its own kind needs and appends the event before asking for another. A
// changed screen size is appended first, under the same frame, so that the replay has it before
// the input that depends on it.
ReplayEvent& ReplayRecorder::event(ReplayEvent::Kind kind) {
    event_.frame = FrameRunner::framesRun() - firstFrame_;
    // The host keeps the window's size on the layout; what a finger lands on depends on it.
    if (UiLayout::screenWidth != screenWidth_ || UiLayout::screenHeight != screenHeight_) {
        screenWidth_ = UiLayout::screenWidth;
        screenHeight_ = UiLayout::screenHeight;
        event_.kind = ReplayEvent::Kind::Screen;
        event_.width = screenWidth_;
        event_.height = screenHeight_;
        ReplayFile::appendEvent(buffer_, event_);
    }
    event_.kind = kind;
    return event_;
}

void ReplayRecorder::write() {
    if (failed_ || buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    // Flushing each time brings a write error to light in the test below, and leaves the events so
    // far in the file if the program dies.
    out_.flush();
    buffer_.clear();
    if (!out_) {
        // This is never reset: listening() turns false, so no more events gather in buffer_ and
        // the error is logged once.
        failed_ = true;
        Log::errorf("replay: cannot write the recording {}: {}; it stops here", path_, std::strerror(errno));
    }
}

void ReplayRecorder::frameStarting(double unscaledSeconds) {
    if (!listening()) return;
    // Asked for even when the frame time is unchanged, because event() also notices a resized
    // screen.
    ReplayEvent& e = event(ReplayEvent::Kind::FrameTime);
    // Only a change is written, so a run at a steady frame time costs one line.
    if (unscaledSeconds != frameSeconds_) {
        frameSeconds_ = unscaledSeconds;
        e.seconds = unscaledSeconds;
        ReplayFile::appendEvent(buffer_, e);
    }
    // Carries out everything gathered since the last write, so input lands in the file ahead of
    // the frame that uses it.
    write();
}

void ReplayRecorder::commandStarting(std::string_view line) {
    // Blank and comment lines do nothing and are left out; every other line, even one that fails,
    // runs again in the replay as it ran here.
    Result<std::vector<ConsoleWord>> words = ConsoleLexer::split(line);
    if (listening() && (!words || !words->empty())) {
        event(ReplayEvent::Kind::Console).text.assign(line);
        ReplayFile::appendEvent(buffer_, event_);
        write();
    }
    // Raised after the line is recorded, as listening() needs a depth of 0, and raised for skipped
    // lines too, so that it pairs with commandEnded(). A command run by another command is not
    // recorded.
    ++commandDepth_;
}

void ReplayRecorder::commandEnded() {
    // A line that resized the screen (set UiLayout::screenWidth) does it again in the replay.
    if (--commandDepth_ > 0) return;
    screenWidth_ = UiLayout::screenWidth;
    screenHeight_ = UiLayout::screenHeight;
}

namespace {
// Tilt values count only when a sensor reading is present; leftovers without one make no
// difference.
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
        event(ReplayEvent::Kind::Controls).controls = held;
        ReplayFile::appendEvent(buffer_, event_);
        held_ = held;
        // With the presses cleared, a following frame without them compares equal, so no release
        // is written.
        held_.resetPressed = held_.pausePressed = held_.lightsPressed = false;
    }
    if (aspect > 0 && aspect != aspect_) {
        aspect_ = aspect;
        event(ReplayEvent::Kind::Aspect).values[0] = aspect;
        ReplayFile::appendEvent(buffer_, event_);
    }
}

void ReplayRecorder::appPaused(bool paused) {
    if (!listening()) return;
    event(ReplayEvent::Kind::App).paused = paused;
    ReplayFile::appendEvent(buffer_, event_);
}

// Compares with the tilt now in Input, so it has to be called before the new reading is stored
// there.
void ReplayRecorder::tiltSet(Vec3 reading) {
    // A host that reports the same reading every frame costs no lines.
    if (!listening() || (reading.x == Input::tilt.x && reading.y == Input::tilt.y && reading.z == Input::tilt.z))
        return;
    ReplayEvent& e = event(ReplayEvent::Kind::Tilt);
    e.values[0] = reading.x;
    e.values[1] = reading.y;
    e.values[2] = reading.z;
    ReplayFile::appendEvent(buffer_, e);
}

void ReplayRecorder::named(ReplayEvent::Kind kind, std::string_view name) {
    if (!listening()) return;
    event(kind).text.assign(name);
    ReplayFile::appendEvent(buffer_, event_);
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
    ReplayFile::appendEvent(buffer_, e);
}

void ReplayRecorder::fingerDown(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerDown, id, x, y); }
void ReplayRecorder::fingerMoved(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerMove, id, x, y); }
void ReplayRecorder::fingerUp(std::int64_t id, float x, float y) { finger(ReplayEvent::Kind::FingerUp, id, x, y); }
void ReplayRecorder::fingerCancelled(std::int64_t id) { finger(ReplayEvent::Kind::FingerCancel, id, 0, 0); }

void ReplayRecorder::fingersCancelled() {
    if (!listening()) return;
    // event() may append a screen event to buffer_ first; it has returned by the time this one is
    // appended.
    ReplayFile::appendEvent(buffer_, event(ReplayEvent::Kind::FingersCancel));
}

void ReplayRecorder::touchAdded(float x, float y, float dx, float dy) {
    if (!listening()) return;
    ReplayEvent& e = event(ReplayEvent::Kind::Touch);
    e.values[0] = x;
    e.values[1] = y;
    e.values[2] = dx;
    e.values[3] = dy;
    ReplayFile::appendEvent(buffer_, e);
}

void ReplayRecorder::cleared() {
    if (!listening()) return;
    ReplayFile::appendEvent(buffer_, event(ReplayEvent::Kind::Clear));
}

// Needs a start() that succeeded: closing a file that is not open sets the stream's fail bit and
// is reported as a failure. The end text is added only while this is still the current recorder.
bool ReplayRecorder::finish(int exitCode, const std::string& hashHex, std::string& why) {
    if (current_ == this) {
        buffer_ += ReplayFile::endText(FrameRunner::framesRun() - firstFrame_, exitCode, hashHex);
        write();
    }
    stop();
    // Closed before the last test, so an error that shows only on closing counts as well.
    out_.close();
    if (!failed_ && !out_) failed_ = true;
    if (failed_) why = "the recording " + path_ + " could not be written whole";
    return !failed_;
}
