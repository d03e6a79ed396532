/*
 * Brackets each engine frame with Input::beginFrame and endFrame; a count of zero or less runs
 * none.
 */
#include "app/FrameRunner.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

void FrameRunner::runFrame(Engine& engine) {
    Input::beginFrame();
    engine.runFrame();
    Input::endFrame();
}

void FrameRunner::runFrames(Engine& engine, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) runFrame(engine);
}
