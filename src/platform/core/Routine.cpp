/*
 * Frees the coroutine frame a Routine still owns, and hands each suspending wait to the scheduler
 * singleton, which decides when that handle resumes.
 */
#include "platform/core/Routine.h"

#include "platform/core/Scheduler.h"

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Overwriting h_ alone would leak the frame held so far.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void SecondsWait::await_suspend(Routine::Handle h) const { Scheduler::get().waitSeconds(h, duration); }
void NextFrameWait::await_suspend(Routine::Handle h) const { Scheduler::get().waitNextFrame(h); }
void EndOfFrameWait::await_suspend(Routine::Handle h) const { Scheduler::get().waitEndOfFrame(h); }
