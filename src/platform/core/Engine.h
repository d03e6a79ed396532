#pragma once
// The running world: every live object (kept ones first, then the current scene's, in file order),
// the start queue, the frame loop and the end-of-frame work. One engine exists at a time; game code
// reaches it through the static services of Object, SceneObject, Time and Scheduler.
//
// One frame (each 1/60 s of unscaled time headless):
//   0. Game time advances by round(scale x unscaled x 60000) ticks (none while held); the clock by
//      the unscaled time.
//   1. For every 1000 ticks accumulated: pending onStarts, onFixedUpdate, one physics step of
//      1/60 s, then its contact callbacks.
//   2. Pending onStarts (until none remain).
//   3. onUpdate of every enabled, started behaviour on an active object, in scene order.
//   4. Frame hooks of services (the ad network), then due delayed calls, repeating calls and
//      routines whose wait is over (Scheduler::runDue).
//   5. Routines waiting for the end of the frame; deferred destroys; the memory of everything
//      destroyed this frame is freed; then a requested scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/PhysicsStep.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

struct ClassInfo;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static bool exists();

    // Runs one frame of `unscaledSeconds`.
    void runFrame(double unscaledSeconds = 1.0 / 60.0);
    void runFrames(int n);

    // Objects. New objects join the current scene (or `parent`), active, and are woken at once.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Adds a tree built off-line (by the loader or in code) as roots of the current scene and runs
    // the load walk over it.
    void addRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    // Replaces the current scene: destroys every object not kept, then adds and walks `roots`.
    void installScene(std::vector<std::unique_ptr<SceneObject>> roots, std::string name, int buildIndex);
    // Destroys everything, kept objects too, and clears the start queue, scheduler and time.
    void clearAll();

    void destroyNow(SceneObject& object);
    void destroyAtEndOfFrame(SceneObject& object);
    void keepAcrossLoads(SceneObject& object);
    Ref<SceneObject> instantiate(const SceneObject& original, SceneObject* parent, bool worldStays,
                                 const Vec3* position, const Quat* rotation);

    // Runs `load` at the end of this frame (the last request wins).
    void requestAtEndOfFrame(std::function<void()> load) { pendingLoad_ = std::move(load); }
    bool loadPending() const { return static_cast<bool>(pendingLoad_); }

    // Lookups, in lookup order (kept objects first, then the scene's in file order).
    // `visit` returns true to stop.
    bool forEachObject(const std::function<bool(SceneObject&)>& visit, bool includeInactive = false) const;
    std::vector<Ref<SceneObject>> findWithTag(std::string_view tag) const;
    Ref<SceneObject> findWithTagFirst(std::string_view tag) const;
    // The first enabled behaviour (or component) of that class on an active object; with
    // `fallbackAny`, the first in lookup order, active or not, when none is.
    Ref<Component> findSingle(const ClassInfo& cls, bool fallbackAny = false) const;
    // The first component in lookup order that `match` accepts: an enabled one (when a behaviour) on
    // an active object, or with `anyState` the first whatever its state.
    Component* firstComponent(const std::function<bool(const Component&)>& match, bool anyState) const;
    // A root by name, kept scenes first (console paths).
    SceneObject* findRoot(std::string_view name) const;
    SceneObject* rootAt(std::size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& keptRoots() const { return kept_; }
    const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return scene_; }

    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }

    // App events.
    void appPause(bool paused);
    void appQuit();

    // The physics world lives as long as the engine (it is made on first use by the physics code).
    void setPhysics(std::unique_ptr<PhysicsStep> physics) { physics_ = std::move(physics); }
    PhysicsStep* physics() const { return physics_.get(); }
    // Services that keep their own time (the ad network) are ticked once a frame, at the start of
    // step 4, on the game thread. A hook is added once per name and lives as long as the engine.
    void addFrameHook(const std::string& name, std::function<void()> hook);
    bool inFrame() const { return inFrame_; }
    int currentStep() const { return step_; }
    std::size_t graveyardSize() const { return graveyard_.size(); }
    // List entries looked at while finding objects in their owner's list to move or destroy them: work
    // that has to stay linear in the number of objects (tests count it rather than time it).
    std::uint64_t listSearchSteps() const { return searchSteps_; }
    // Counts the frames run and the changes to the tree (objects shown, hidden, added, moved to
    // another parent or destroyed, components added, behaviours switched): a view kept of the scene,
    // such as the UI's layout, holds while it stands still.
    std::uint64_t changes() const { return changes_; }

    // Internal, called by SceneObject and Behaviour.
    void activeChanged(SceneObject& object);
    // A child put under a parent in a live tree (a new object or an off-line tree).
    void childAdded(SceneObject& child);
    void componentAttached(SceneObject& object, Component& component);
    void behaviourEnabledChanged(Behaviour& b);
    void reparent(SceneObject& object, SceneObject* parent, bool worldStays);
    void runPendingStarts();

private:
    // The walks (activation, deactivation, destroy) keep what they walk on one shared stack of refs,
    // so a callback may change the tree under them, and a walk allocates nothing once the stack has
    // grown. A walk takes the part above `base` and gives it back when it ends; nested walks stack.
    struct WalkScope {
        Engine& engine;
        std::size_t base;
        explicit WalkScope(Engine& e) : engine(e), base(e.walk_.size()) { ++e.walks_; }
        ~WalkScope() {
            engine.walk_.resize(base);
            --engine.walks_;
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    };

    void wake(SceneObject& object);
    void wakeBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void disableBehaviours(SceneObject& object);
    // Sets activeInHierarchy over the subtree; with `record`, pushes each object that changed.
    void setActiveFlags(SceneObject& object, bool parentActive, bool record);
    void markDying(SceneObject& object);
    void clearDying(SceneObject& object);
    void destroyRoots(std::vector<std::unique_ptr<SceneObject>>& roots);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    void rebuildOrder();
    void freeGraveyard();
    bool isLiveRoot(const SceneObject& root) const;

    std::vector<std::unique_ptr<SceneObject>> kept_;
    std::vector<std::unique_ptr<SceneObject>> scene_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Behaviour>> startsRunning_;
    std::vector<Behaviour*> order_;
    std::vector<Ref<SceneObject>> deferredDestroys_;
    std::vector<Ref<SceneObject>> walk_;
    int walks_ = 0;  // walks under way
    std::uint64_t searchSteps_ = 0;
    std::uint64_t changes_ = 0;
    std::function<void()> pendingLoad_;
    std::vector<std::pair<std::string, std::function<void()>>> frameHooks_;
    std::unique_ptr<PhysicsStep> physics_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    int sceneId_ = 1;
    int step_ = -1;
    bool orderDirty_ = true;
    bool inFrame_ = false;
};
