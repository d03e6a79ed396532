/*
 * Tells the recorder what came in, then carries out the effects under a Hush, so that a replay,
 * which runs the same steps, does not get them twice.
 */
#include "app/replay/ReplayControls.h"

#include "app/replay/ReplayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/input/HeldControls.h"
#include "platform/media/Camera.h"
#include "platform/ui/UiPointer.h"

void ReplayControls::beforeFrame(Engine& engine, HeldControls& held, float seconds, float aspect) {
    ReplayRecorder* recorder = ReplayRecorder::current();
    // Comes before apply(), which uses up the one-shot presses in `held`: recorded any later, they
    // would be missing.
    if (recorder) recorder->controlsHeld(held, aspect);
    // The tilt and presses that follow from `held` are replayed from it, not from lines of their own.
    ReplayRecorder::Hush hush(recorder);
    driving_.apply(engine, held, seconds);
    if (Camera* cam = Camera::main().get(); cam && aspect > 0) cam->aspect = aspect;
}

void ReplayControls::appPause(Engine& engine, bool paused) {
    ReplayRecorder* recorder = ReplayRecorder::current();
    if (recorder) recorder->appPaused(paused);
    ReplayRecorder::Hush hush(recorder);
    if (paused) {
        driving_.releaseAll();
        UiPointer::cancelAll();
    }
    engine.appPause(paused);
}
