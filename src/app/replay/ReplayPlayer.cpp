/*
 * Replays a recording by running frames up to each input's frame number, then applying that input
 * and moving to the next. Both the inputs and the recorded end go through catchUp(), which alone
 * calls `step` and alone records a divergence or a stop. Frame time, held controls and aspect are
 * only stored when their lines come up, and they shape the frames catchUp() runs afterwards.
 */
#include "app/replay/ReplayPlayer.h"

#include "app/console/Console.h"
#include "app/console/ScriptRunner.h"
#include "app/host/FrameRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

ReplayPlayer::ReplayPlayer(const ReplayFile& file) : file_(file), firstFrame_(FrameRunner::framesRun()) {}

std::int64_t ReplayPlayer::frames() const { return FrameRunner::framesRun() - firstFrame_; }

// Leaves exactly `frame` frames run, or returns false. For an input at frame 120 with 118 run, it
// steps twice, and the input becomes part of frame 121. With 121 already run it is too late, as a
// frame cannot be taken back. A `line` of 0 stands for the recorded end.
bool ReplayPlayer::catchUp(std::int64_t frame, int line, const FrameStep& step) {
    if (frames() > frame) {
        divergence_ = (line > 0 ? "at line " + std::to_string(line) : std::string("at the end")) +
                      " the recording had run " + std::to_string(frame) + " frames, and this build has run " +
                      std::to_string(frames());
        return false;
    }
    const bool window = file_.run == ReplayFile::Run::Window;
    while (frames() < frame) {
        if (window) controls_.beforeFrame(Engine::get(), held_, static_cast<float>(frameSeconds_), aspect_);
        if (!step(frameSeconds_)) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

int ReplayPlayer::play(Console& console, const FrameStep& step, std::ostream& report) {
    int code = ScriptRunner::kAllHeld;
    // A call after a divergence or a stop plays nothing and still returns kAllHeld, so the code
    // alone does not show that the replay got through.
    if (!inStep() || stopped_) return code;
    for (; next_ < file_.events.size(); ++next_) {
        const ReplayEvent& e = file_.events[next_];
        if (!catchUp(e.frame, e.line, step)) return code;
        switch (e.kind) {
            case ReplayEvent::Kind::Console: {
                Console::Result r = console.run(e.text);
                if (r.held()) break;
                // Flushed first so that the line's own output comes before the report where both
                // end up in one place.
                console.out().flush();
                report << ScriptRunner::describe(r, e.line) << std::endl;
                // Later failures are reported but leave the first one's code, and playback goes
                // on, as the recording did.
                if (code == ScriptRunner::kAllHeld)
                    code = r.outcome == Console::Result::Outcome::Failed ? ScriptRunner::kExpectationFailed
                                                                         : ScriptRunner::kScriptError;
                break;
            }
            case ReplayEvent::Kind::Key: Input::pressKey(e.text); break;
            case ReplayEvent::Kind::Tilt: Input::setTilt({e.values[0], e.values[1], e.values[2]}); break;
            case ReplayEvent::Kind::Touch: Input::addTouch(e.values[0], e.values[1], e.values[2], e.values[3]); break;
            case ReplayEvent::Kind::Clear: Input::clear(); break;
            case ReplayEvent::Kind::FingerDown: UiPointer::down(e.finger, e.values[0], e.values[1]); break;
            case ReplayEvent::Kind::FingerMove: UiPointer::move(e.finger, e.values[0], e.values[1]); break;
            case ReplayEvent::Kind::FingerUp: UiPointer::up(e.finger, e.values[0], e.values[1]); break;
            case ReplayEvent::Kind::FingerCancel: UiPointer::cancel(e.finger); break;
            case ReplayEvent::Kind::FingersCancel: UiPointer::cancelAll(); break;
            case ReplayEvent::Kind::MenuKey: UiNavigator::key(e.text); break;
            case ReplayEvent::Kind::GamepadButton: UiNavigator::gamepadButton(e.text); break;
            case ReplayEvent::Kind::FrameTime: frameSeconds_ = e.seconds; break;
            case ReplayEvent::Kind::Controls: held_ = e.controls; break;
            case ReplayEvent::Kind::Aspect: aspect_ = e.values[0]; break;
            case ReplayEvent::Kind::App: controls_.appPause(Engine::get(), e.paused); break;
            case ReplayEvent::Kind::Screen:
                UiLayout::screenWidth = e.width;
                UiLayout::screenHeight = e.height;
                break;
        }
    }
    // The result can be dropped: a divergence or stop stays in the members, and no input is left
    // to hold back.
    if (file_.ended) catchUp(file_.endFrame, 0, step);
    return code;
}
