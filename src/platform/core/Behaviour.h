#pragma once
// A component with an enabled flag and the engine's callbacks; the game's classes derive from it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool isBehaviour() const final { return true; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Callbacks, in the order design of the frame (see Engine.h).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppQuit() {}
    virtual void onDestroy() {}

    // Delayed and repeating calls of a registered handler (no arguments), on game time.
    void invoke(std::string_view handler, float delaySeconds);
    void invokeRepeating(std::string_view handler, float firstSeconds, float everySeconds);
    void cancelInvoke(std::string_view handler);
    void cancelInvoke();
    bool isInvoking(std::string_view handler) const;

    // Starts a stepped routine owned by this behaviour: it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    int runningRoutineCount() const;

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class Engine;
    friend class Scheduler;
    bool enabled_ = true;
    bool created_ = false;  // onCreate has run
    bool live_ = false;     // onEnable has run without a matching onDisable
    bool started_ = false;  // onStart has run
    bool startQueued_ = false;
    std::vector<RoutineHandle> routines_;
};
