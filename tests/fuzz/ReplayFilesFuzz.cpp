// A replay file of any bytes, as a player might attach one to a bug report: it is refused with a
// reason, or it is read, written back the way the recorder writes it, and read again to the same
// run, and writing that again gives the same text. Nothing is played.
#include <sstream>
#include <string>

#include "FuzzTargets.h"
#include "app/replay/ReplayFile.h"

namespace {
bool sameControls(const HeldControls& a, const HeldControls& b) {
    return a.throttle == b.throttle && a.brake == b.brake && a.steer == b.steer && a.handBrake == b.handBrake &&
           a.resetPressed == b.resetPressed && a.pausePressed == b.pausePressed && a.lightsPressed == b.lightsPressed &&
           a.hasSensorTilt == b.hasSensorTilt && a.sensorTilt.x == b.sensorTilt.x && a.sensorTilt.y == b.sensorTilt.y &&
           a.sensorTilt.z == b.sensorTilt.z;
}

bool sameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    for (int i = 0; i < 4; ++i)
        if (a.values[i] != b.values[i]) return false;
    return a.frame == b.frame && a.kind == b.kind && a.text == b.text && sameControls(a.controls, b.controls) &&
           a.paused == b.paused && a.finger == b.finger && a.width == b.width && a.height == b.height &&
           a.seconds == b.seconds;
}

bool sameFile(const ReplayFile& a, const ReplayFile& b) {
    if (a.seed != b.seed || a.clockUtcMillis != b.clockUtcMillis || a.clockOffsetMinutes != b.clockOffsetMinutes ||
        a.run != b.run || a.autoplay != b.autoplay || a.scene != b.scene || a.assetRoots != b.assetRoots ||
        a.ended != b.ended || a.endFrame != b.endFrame || a.exitCode != b.exitCode || a.stateHash != b.stateHash ||
        a.store.size() != b.store.size() || a.events.size() != b.events.size())
        return false;
    for (std::size_t i = 0; i < a.store.size(); ++i)
        if (a.store[i].key != b.store[i].key || a.store[i].type != b.store[i].type ||
            a.store[i].text != b.store[i].text)
            return false;
    for (std::size_t i = 0; i < a.events.size(); ++i)
        if (!sameEvent(a.events[i], b.events[i])) return false;
    return true;
}

// The file as the recorder would have written that run.
std::string written(const ReplayFile& f) {
    std::string text = f.headerText();
    for (const ReplayEvent& e : f.events) ReplayFile::appendEvent(text, e);
    if (f.ended) text += ReplayFile::endText(f.endFrame, f.exitCode, f.stateHash);
    return text;
}

void run(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReplayFile first;
    std::string why;
    const bool ok = ReplayFile::read(in, first, why);
    if (ok == !why.empty()) FuzzTargets::broken("a replay reports a reason exactly when it is refused");
    if (!ok) return;

    const std::string text = written(first);
    std::istringstream again(text);
    ReplayFile second;
    if (!ReplayFile::read(again, second, why)) FuzzTargets::broken("a replay written back reads again (" + why + ")");
    if (!sameFile(first, second)) FuzzTargets::broken("a replay written back reads as the same run");
    if (written(second) != text) FuzzTargets::broken("a replay written back twice is the same text");
}

FuzzTargets::Add add("replay_files", run);
}  // namespace
