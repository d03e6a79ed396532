/*
 * Forwards a behaviour's delayed calls and routines to the shared Scheduler, and its enabled
 * changes to the Engine, which runs the callbacks. The routine handles in routines_ are the only
 * scheduling state read here. Starting a routine needs an owner object that is active in the
 * hierarchy.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, because the engine reads it to choose between waking and
    // disabling. Before onCreate or on an inactive object the engine does nothing, and waking the
    // object later reads the flag.
    if (Engine::exists() && owner_) Engine::get().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_ && object().activeInHierarchy(); }

void Behaviour::invoke(std::string_view handler, float delaySeconds) {
    Scheduler::get().invoke(*this, handler, delaySeconds, 0, false);
}

void Behaviour::invokeRepeating(std::string_view handler, float firstSeconds, float everySeconds) {
    Scheduler::get().invoke(*this, handler, firstSeconds, everySeconds, true);
}

void Behaviour::cancelInvoke(std::string_view handler) { Scheduler::get().cancel(*this, handler); }
void Behaviour::cancelInvoke() { Scheduler::get().cancelAll(*this); }
bool Behaviour::isInvoking(std::string_view handler) const { return Scheduler::get().isInvoking(*this, handler); }

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // enabled_ is not checked, so a disabled behaviour on an active object can still start a
    // routine.
    if (!owner_ || !object().activeInHierarchy() || isDestroyed()) {
        Log::errorf("cannot start a routine on {} of '{}': the object is inactive", classInfo().name,
                    owner_ ? object().name : std::string("?"));
        return {};
    }
    return Scheduler::get().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle h) { Scheduler::get().stop(h); }

void Behaviour::stopAllRoutines() {
    // Stopping may free slots; take the list first.
    auto list = std::move(routines_);
    // A moved-from vector is only guaranteed to be valid, so it is emptied explicitly.
    routines_.clear();
    for (RoutineHandle h : list) Scheduler::get().stop(h);
}

int Behaviour::runningRoutineCount() const {
    int n = 0;
    for (RoutineHandle h : routines_) n += Scheduler::get().isRunning(h);
    return n;
}

REGISTER_CLASS(Behaviour, Component) { c.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled); }
