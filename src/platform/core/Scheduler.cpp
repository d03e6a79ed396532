/*
 * Runs delayed calls, delayed destroys and routine waits from one heap ordered by due tick. Each
 * heap entry carries a slot and its generation, and runDue skips an entry whose slot was freed or
 * reused meanwhile, so cancelling never searches the heap. A routine runs from resume() to its
 * next co_await, which queues a new wait that runDue or runEndOfFrame later turns into another
 * resume(). Time::frameCount() has to advance between runDue calls, because entries queued in the
 * current frame are held back.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

Scheduler& Scheduler::get() {
    static Scheduler s;
    return s;
}

void Scheduler::push(Kind kind, std::uint32_t slot, std::uint32_t gen, std::int64_t due) {
    heap_.push_back(Entry{due, seq_++, Time::frameCount(), slot, gen, kind});
    // Later orders the heap backwards, so the earliest entry sits at the front. Entries (due 50,
    // seq 2), (50, 1) and (40, 3) come out as 40, then 50 with seq 1, then 50 with seq 2.
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

// The generation rises on both allocation and release: a new slot is used as 1, freed as 2 and
// reused as 3, so a leftover entry with 1 matches nothing. The returned slot has its other fields
// at their cleared state except repeat, which invoke sets.
std::uint32_t Scheduler::allocCall() {
    std::uint32_t slot;
    if (!freeCalls_.empty()) {
        slot = freeCalls_.back();
        freeCalls_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(calls_.size());
        calls_.emplace_back();
    }
    CallSlot& c = calls_[slot];
    c.used = true;
    ++c.gen;
    return slot;
}

void Scheduler::freeCall(std::uint32_t slot) {
    CallSlot& c = calls_[slot];
    // A second release must do nothing, or the slot would enter the free list twice and be given
    // to two calls.
    if (!c.used) return;
    c.used = false;
    ++c.gen;
    c.owner = {};
    c.target = {};
    c.handler = nullptr;
    freeCalls_.push_back(slot);
}

// The handler is looked up now, so an unknown name is logged and refused here, not when it falls
// due. Repeated requests for the same handler are not merged; each gets its own slot.
bool Scheduler::invoke(Behaviour& b, std::string_view handler, float delaySeconds, float repeatSeconds,
                       bool repeating) {
    const ClassInfo& cls = b.classInfo();
    const HandlerInfo* h = cls.findHandler(handler, 0);
    if (!h) {
        Log::errorf("{} has no handler '{}' to call later", cls.name, handler);
        return false;
    }
    std::uint32_t slot = allocCall();
    CallSlot& c = calls_[slot];
    c.owner = Ref<Behaviour>(&b);
    c.handler = h;
    // A negative interval becomes 0, which still means repeating; only -1 marks a single call.
    c.repeat = repeating ? std::max<std::int64_t>(0, Time::toTicks(repeatSeconds)) : -1;
    push(Kind::Call, slot, c.gen, Time::ticks() + std::max<std::int64_t>(0, Time::toTicks(delaySeconds)));
    return true;
}

// Frees every matching call but leaves its heap entry, which counts in pendingCount() until it
// falls due and is dropped. Delayed destroys have no handler, so they are not touched.
void Scheduler::cancel(const Behaviour& b, std::string_view handler) {
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        CallSlot& c = calls_[i];
        if (c.used && c.handler && c.owner.get() == &b && c.handler->name == handler) freeCall(i);
    }
}

void Scheduler::cancelAll(const Behaviour& b) {
    for (std::uint32_t i = 0; i < calls_.size(); ++i) {
        CallSlot& c = calls_[i];
        if (c.used && c.handler && c.owner.get() == &b) freeCall(i);
    }
}

bool Scheduler::isInvoking(const Behaviour& b, std::string_view handler) const {
    for (const CallSlot& c : calls_)
        if (c.used && c.handler && c.owner.get() == &b && c.handler->name == handler) return true;
    return false;
}

void Scheduler::destroyLater(SceneObject& object, float delaySeconds) {
    std::uint32_t slot = allocCall();
    CallSlot& c = calls_[slot];
    // Held as a Ref, so runDue can tell that the object has gone in the meantime and skip the
    // destroy.
    c.target = Ref<SceneObject>(&object);
    push(Kind::Destroy, slot, c.gen, Time::ticks() + std::max<std::int64_t>(0, Time::toTicks(delaySeconds)));
}

// --- routines --------------------------------------------------------------------------------

RoutineHandle Scheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    // An empty Routine, such as one already released, gives the null handle.
    if (!h) return {};
    std::uint32_t slot;
    if (!freeRoutines_.empty()) {
        slot = freeRoutines_.back();
        freeRoutines_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(routines_.size());
        routines_.emplace_back();
    }
    RoutineSlot& r = routines_[slot];
    r.h = h;
    r.owner = Ref<Behaviour>(&owner);
    r.used = true;
    r.stopped = false;
    r.waiting = false;
    r.running = false;
    ++r.gen;
    RoutineHandle handle{slot, r.gen};
    // Must be set before the first resume: the wait functions find the slot through it, and a wait
    // that finds no slot is never queued.
    h.promise().self = handle;
    auto& list = owner.routines_;
    // Prunes finished handles once the owner's list reaches 8, so a behaviour that starts many
    // short routines does not grow it without limit.
    if (list.size() >= 8) std::erase_if(list, [this](RoutineHandle x) { return !isRunning(x); });
    list.push_back(handle);
    // The body runs up to its first wait inside this call, so the routine may already have ended
    // when start returns.
    resume(slot);
    return isRunning(handle) ? handle : RoutineHandle{slot, handle.gen};
}

bool Scheduler::isRunning(RoutineHandle h) const {
    return h.slot < routines_.size() && routines_[h.slot].used && routines_[h.slot].gen == h.gen &&
           !routines_[h.slot].stopped;
}

std::size_t Scheduler::routineCount() const {
    std::size_t n = 0;
    for (const RoutineSlot& r : routines_) n += r.used && !r.stopped;
    return n;
}

void Scheduler::stop(RoutineHandle h) {
    if (h.slot >= routines_.size()) return;
    RoutineSlot& r = routines_[h.slot];
    if (!r.used || r.gen != h.gen) return;
    r.stopped = true;
    // A routine stopping itself (directly or through what it calls) finishes its step first; the
    // frame is freed when control is back in resume().
    if (!r.running) destroyRoutine(h.slot);
}

// The slot is fully released before the frame is destroyed, because destroying it runs the
// destructors of the routine's locals, and those may call back into the scheduler.
void Scheduler::destroyRoutine(std::uint32_t slot) {
    RoutineSlot& r = routines_[slot];
    if (!r.used) return;
    Routine::Handle h = r.h;
    r.h = {};
    r.used = false;
    r.owner = {};
    ++r.gen;  // waits still queued for it are stale now
    freeRoutines_.push_back(slot);
    if (h) h.destroy();
}

void Scheduler::resume(std::uint32_t slot) {
    RoutineSlot& r0 = routines_[slot];
    if (!r0.used || r0.stopped) return;
    // While this is set, stop() only marks the routine, since destroying a frame that is executing
    // is undefined behaviour.
    r0.running = true;
    r0.waiting = false;
    Routine::Handle h = r0.h;
    h.resume();
    // routines_ may have grown while the routine ran: index again.
    RoutineSlot& r = routines_[slot];
    r.running = false;
    if (r.stopped || h.done()) destroyRoutine(slot);
}

// Gives null when the slot has been released or reused since this routine started. The pointer is
// good only until routines_ next grows.
Scheduler::RoutineSlot* Scheduler::slotOf(Routine::Handle h) {
    RoutineHandle self = h.promise().self;
    if (self.slot >= routines_.size()) return nullptr;
    RoutineSlot& r = routines_[self.slot];
    return r.used && r.gen == self.gen ? &r : nullptr;
}

void Scheduler::waitSeconds(Routine::Handle h, float seconds) {
    RoutineSlot* r = slotOf(h);
    // A routine stopped during its step queues no further wait; resume() destroys it once it has
    // suspended.
    if (!r || r->stopped) return;
    r->waiting = true;
    RoutineHandle self = h.promise().self;
    // Negative waits count as 0, and even a wait of 0 passes to a later frame, because runDue
    // holds back entries made in the current one.
    push(Kind::Routine, self.slot, self.gen, Time::ticks() + std::max<std::int64_t>(0, Time::toTicks(seconds)));
}

void Scheduler::waitNextFrame(Routine::Handle h) {
    RoutineSlot* r = slotOf(h);
    if (!r || r->stopped) return;
    r->waiting = true;
    RoutineHandle self = h.promise().self;
    // Already due by tick, so the frame check alone delays it; it resumes next frame even if game
    // time stands still.
    push(Kind::Routine, self.slot, self.gen, Time::ticks());
}

void Scheduler::waitEndOfFrame(Routine::Handle h) {
    RoutineSlot* r = slotOf(h);
    if (!r || r->stopped) return;
    r->waiting = true;
    endOfFrame_.push_back(h.promise().self);
}

// --- frame steps -----------------------------------------------------------------------------

void Scheduler::runDue() {
    const std::int64_t now = Time::ticks();
    const std::int64_t frame = Time::frameCount();
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = heap_.back();
        heap_.pop_back();
        // Holding these entries outside the heap lets the loop end; put back at once, they would
        // be popped again and again.
        if (e.frame >= frame) {
            // Scheduled during this frame: never inside the frame that asked for it.
            deferred_.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Kind::Routine: {
                if (e.slot < routines_.size() && routines_[e.slot].used && routines_[e.slot].gen == e.gen &&
                    routines_[e.slot].waiting)
                    resume(e.slot);
                break;
            }
            case Kind::Destroy: {
                if (e.slot >= calls_.size() || calls_[e.slot].gen != e.gen || !calls_[e.slot].used) break;
                // Copied out first, because freeCall clears the slot's target.
                Ref<SceneObject> target = calls_[e.slot].target;
                freeCall(e.slot);
                if (SceneObject* o = target.get()) Engine::get().destroyAtEndOfFrame(*o);
                break;
            }
            case Kind::Call: {
                if (e.slot >= calls_.size() || calls_[e.slot].gen != e.gen || !calls_[e.slot].used) break;
                CallSlot& c = calls_[e.slot];
                Behaviour* b = c.owner.get();
                // The owner is gone, so a repeating call ends here too.
                if (!b) {
                    freeCall(e.slot);
                    break;
                }
                const HandlerInfo* h = c.handler;
                // The next due tick counts from the last due tick, not from now, so late frames
                // cause no drift: due 100 with repeat 30, run at 107, gives 130 and not 137. After
                // a long frame the missed calls come one per frame until caught up. An interval of
                // 0 is raised to 1 tick.
                if (c.repeat >= 0) {
                    // Re-arm before the call, so the handler may cancel itself.
                    push(Kind::Call, e.slot, c.gen, e.due + std::max<std::int64_t>(c.repeat, 1));
                } else {
                    freeCall(e.slot);
                }
                // Uses the copied h and b, not c, because the handler may schedule calls and so
                // move calls_.
                h->call(b, {});
                break;
            }
        }
    }
    // Entries return with their original seq and frame, so ties still resolve in order of
    // scheduling.
    for (const Entry& e : deferred_) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    deferred_.clear();
}

void Scheduler::runEndOfFrame() {
    // Routines that start waiting during this step resume in the next frame's step 5.
    endOfFrameRunning_.swap(endOfFrame_);
    // A handle whose routine was stopped after it began waiting fails the generation check and is
    // passed over.
    for (std::size_t i = 0; i < endOfFrameRunning_.size(); ++i) {
        RoutineHandle h = endOfFrameRunning_[i];
        if (h.slot < routines_.size() && routines_[h.slot].used && routines_[h.slot].gen == h.gen &&
            routines_[h.slot].waiting)
            resume(h.slot);
    }
    endOfFrameRunning_.clear();
}

// Destroys the remaining frames but keeps routines_ itself, so generations go on rising and
// handles held by behaviours cannot match a later routine. Call slots can restart from zero
// because the heap entries that refer to them are dropped as well.
void Scheduler::clear() {
    for (std::uint32_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].used) destroyRoutine(i);
    heap_.clear();
    deferred_.clear();
    calls_.clear();
    freeCalls_.clear();
    endOfFrame_.clear();
    endOfFrameRunning_.clear();
    seq_ = 0;
}
