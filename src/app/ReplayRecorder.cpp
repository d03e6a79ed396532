#include "app/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "app/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

ReplayRecorder::~ReplayRecorder() { stop(); }

void ReplayRecorder::stop() {
    if (active_ != this) return;
    active_ = nullptr;
    Input::setListener(nullptr);
}

bool ReplayRecorder::start(const std::string& path, const ReplayFile& header, std::string& why) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    firstFrame_ = FrameRunner::framesRun();
    buffer_ = header.headerText();
    write();
    if (failed_) {
        why = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    active_ = this;
    Input::setListener(this);
    return true;
}

bool ReplayRecorder::listening() const {
    return active_ == this && !failed_ && commandDepth_ == 0 && !(Engine::exists() && Engine::get().inFrame());
}

ReplayEvent& ReplayRecorder::event(ReplayEvent::Kind kind) {
    event_.kind = kind;
    event_.frame = FrameRunner::framesRun() - firstFrame_;
    return event_;
}

void ReplayRecorder::write() {
    if (failed_ || buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
    if (!out_) {
        failed_ = true;
        Log::errorf("replay: cannot write the recording {}: {}; it stops here", path_, std::strerror(errno));
    }
}

void ReplayRecorder::frameStarting(double unscaledSeconds) {
    if (!listening()) return;
    if (unscaledSeconds != frameSeconds_) {
        frameSeconds_ = unscaledSeconds;
        event(ReplayEvent::Kind::FrameTime).seconds = unscaledSeconds;
        ReplayFile::appendEvent(buffer_, event_);
    }
    write();
}

void ReplayRecorder::commandStarting(std::string_view line) {
    // Blank and comment lines do nothing and are left out; every other line, even one that fails,
    // runs again in the replay as it ran here.
    std::string error;
    bool split = ConsoleLexer::split(line, words_, error);
    if (listening() && (!split || !words_.empty())) {
        event(ReplayEvent::Kind::Console).text.assign(line);
        ReplayFile::appendEvent(buffer_, event_);
        write();
    }
    ++commandDepth_;
}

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

void ReplayRecorder::keyPressed(std::string_view name) {
    if (!listening()) return;
    event(ReplayEvent::Kind::Key).text.assign(name);
    ReplayFile::appendEvent(buffer_, event_);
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

bool ReplayRecorder::finish(int exitCode, const std::string& hashHex, std::string& why) {
    if (active_ == this) {
        buffer_ += ReplayFile::endText(FrameRunner::framesRun() - firstFrame_, exitCode, hashHex);
        write();
    }
    stop();
    out_.close();
    if (!failed_ && !out_) failed_ = true;
    if (failed_) why = "the recording " + path_ + " could not be written whole";
    return !failed_;
}
