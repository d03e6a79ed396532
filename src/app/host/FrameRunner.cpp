/*
 * Keeps the input open just around the engine's step.
 */
#include "app/host/FrameRunner.h"

#include "app/replay/ReplayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

void FrameRunner::runFrame(Engine& engine, double unscaledSeconds) {
    // Told before the count goes up, so framesRun() still gives the number of frames run before
    // this one.
    if (ReplayRecorder* recorder = ReplayRecorder::current()) recorder->frameStarting(unscaledSeconds);
    ++framesRun_;
    Input::beginFrame();
    engine.runFrame(unscaledSeconds);
    Input::endFrame();
    if (afterFrame_) afterFrame_(unscaledSeconds);
}

void FrameRunner::runFrames(Engine& engine, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) runFrame(engine);
}
