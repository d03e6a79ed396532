// The callback order the game relies on: creation and enabling inside activation calls, the
// load walk, onStart before the first fixed step and update, and what deactivation stops.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace {
// Records callbacks as "id:callback" strings in one global list and compares that list with the
// exact order expected. Tests build object trees outside the engine or create objects in it, hang
// hooks on their Recorders where a callback has to change the scene, and then load, run frames or
// destroy. The list is shared, so the fixture empties it before a test, and a test empties it
// again when the callbacks of its own setup are not under test.
std::vector<std::string> gCalls;

// Logs a callback first and runs its hook second, so whatever the hook sets off appears in the
// list after the callback's own entry. A hook may move or destroy its Recorder, and these methods
// touch no member after the hook returns.
class Recorder : public Behaviour {
public:
    Recorder() = default;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    std::string id;
    std::function<void(Recorder&)> whenCreated;
    std::function<void(Recorder&)> whenEnabled;
    std::function<void(Recorder&)> whenDisabled;
    std::function<void(Recorder&)> whenStarted;
    void onCreate() override {
        gCalls.push_back(id + ":create");
        if (whenCreated) whenCreated(*this);
    }
    void onEnable() override {
        gCalls.push_back(id + ":enable");
        if (whenEnabled) whenEnabled(*this);
    }
    void onDisable() override {
        gCalls.push_back(id + ":disable");
        if (whenDisabled) whenDisabled(*this);
    }
    void onStart() override {
        gCalls.push_back(id + ":start");
        if (whenStarted) whenStarted(*this);
    }
    void onUpdate() override { gCalls.push_back(id + ":update"); }
    void onFixedUpdate() override { gCalls.push_back(id + ":fixed"); }
    void onDestroy() override { gCalls.push_back(id + ":destroy"); }
};
REGISTER_CLASS(Recorder, Behaviour) { c.field("id", &Recorder::id); }

// Builds an object the engine does not know yet, so setting it active and attaching the Recorder
// logs nothing; its first callbacks come when installScene walks it. That leaves time to set the
// id through components().back(), the component just attached.
std::unique_ptr<SceneObject> offline(const std::string& name, const std::string& id, bool active = true) {
    auto o = std::make_unique<SceneObject>(name);
    o->setActive(active);
    o->attach(std::make_unique<Recorder>()).classInfo();
    static_cast<Recorder&>(*o->components().back()).id = id;
    return o;
}

// The cast is unchecked: the object's first component must be a Recorder, as it is for what
// offline builds.
Recorder& rec(SceneObject& o) { return static_cast<Recorder&>(*o.components().front()); }

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct CallbackOrder : ::testing::Test {
    Engine engine;
    CallbackOrder() { gCalls.clear(); }
};
}  // namespace

TEST_F(CallbackOrder, ObjectActivatedInsideOnCreateIsWokenBeforeItReturnsAndNotAgainByTheWalk) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    roots.push_back(offline("B", "b", /*active=*/false));
    roots.push_back(offline("C", "c"));
    SceneObject* b = roots[1].get();
    // Runs in the middle of the load walk, before B's turn. The marker pushed after setActive
    // proves that b:create and b:enable were complete when the call returned.
    rec(*roots[0]).whenCreated = [b](Recorder&) {
        b->setActive(true);
        gCalls.push_back("a:activated-b");
    };
    engine.installScene(std::move(roots), "Test", 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:create", "b:create", "b:enable", "a:activated-b", "a:enable",
                                                "c:create", "c:enable"}));
}

TEST_F(CallbackOrder, LoadWalkIsDepthFirstInFileOrder) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    roots[0]->adoptChild(offline("A1", "a1"));
    roots[0]->child(0)->adoptChild(offline("A11", "a11"));
    roots[0]->adoptChild(offline("A2", "a2"));
    roots.push_back(offline("B", "b"));
    engine.installScene(std::move(roots), "Test", 0);
    // A parent is created and enabled before its children, and a child's whole subtree is done
    // before the next sibling: a11 comes before a2.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:create", "a:enable", "a1:create", "a1:enable", "a11:create",
                                                "a11:enable", "a2:create", "a2:enable", "b:create", "b:enable"}));
}

TEST_F(CallbackOrder, OnStartRunsOnceBeforeFirstFixedStepAndUpdate) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    engine.installScene(std::move(roots), "Test", 0);
    gCalls.clear();
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:fixed", "a:update"}));
}

TEST_F(CallbackOrder, BehaviourEnabledDuringUpdateStartsAtTheNextPoint) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    roots.push_back(offline("B", "b", false));
    SceneObject* b = roots[1].get();
    engine.installScene(std::move(roots), "Test", 0);
    engine.runFrame();
    gCalls.clear();
    // Activated between frames (as a console command or a handler would): its onStart runs before the
    // next fixed step, and it is updated that frame.
    b->setActive(true);
    engine.runFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:create", "b:enable", "b:start", "a:fixed", "b:fixed", "a:update",
                                                "b:update"}));
}

TEST_F(CallbackOrder, StartEnablingAnotherRunsThatStartInTheSamePass) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    roots.push_back(offline("B", "b", false));
    SceneObject* b = roots[1].get();
    rec(*roots[0]).whenStarted = [b](Recorder&) { b->setActive(true); };
    engine.installScene(std::move(roots), "Test", 0);
    gCalls.clear();
    engine.runFrame();
    // b was inactive when the start pass began, yet its onStart runs before a:fixed, so the pass
    // must also pick up behaviours that become pending while it runs.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:start", "b:create", "b:enable", "b:start", "a:fixed", "b:fixed",
                                                "a:update", "b:update"}));
}

TEST_F(CallbackOrder, NoFixedStepsAtTimeScaleZeroButUpdatesGoOn) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    engine.installScene(std::move(roots), "Test", 0);
    Time::setTimeScale(0);
    gCalls.clear();
    engine.runFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:start", "a:update"}));
    Time::setTimeScale(0.5f);
    gCalls.clear();
    engine.runFrames(2);
    // At half speed a frame adds half a fixed step of game time: the first frame has just its
    // update, the second reaches a whole step and runs a:fixed first. The frame at scale 0 added
    // nothing to that sum.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:update", "a:fixed", "a:update"}));
}

TEST_F(CallbackOrder, DeactivationDisablesSubtreeAndReactivationDoesNotCreateAgain) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    roots[0]->adoptChild(offline("A1", "a1"));
    roots[0]->child(0)->setActive(true);
    SceneObject* a = roots[0].get();
    engine.installScene(std::move(roots), "Test", 0);
    gCalls.clear();
    a->setActive(false);
    EXPECT_FALSE(a->child(0)->activeInHierarchy());
    a->setActive(true);
    // Turning the parent off leaves A1's own active flag set, so turning it on again brings A1
    // back. The create calls belong to the first waking and are not repeated.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:disable", "a1:disable", "a:enable", "a1:enable"}));
}

TEST_F(CallbackOrder, DisabledBehaviourIsCreatedButNotEnabledNorUpdated) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    // Creation needs an active object, enabling also needs the behaviour's own flag. onStart waits
    // for enabling too, so the first frame logs nothing.
    rec(*roots[0]).setEnabled(false);
    SceneObject* a = roots[0].get();
    engine.installScene(std::move(roots), "Test", 0);
    engine.runFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:create"}));
    rec(*a).setEnabled(true);
    engine.runFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:fixed", "a:update"}));
}

TEST_F(CallbackOrder, DestroyNowDisablesThenDestroysAndRefsReadEmpty) {
    auto& o = engine.createObject("A");
    auto& r = o.addComponent<Recorder>();
    r.id = "a";
    // addComponent on a live object wakes it at once, so its create and enable were logged while
    // the id was still empty; those entries are dropped here.
    gCalls.clear();
    Ref<SceneObject> ref(&o);
    Ref<Recorder> rr(&r);
    Object::destroyNow(o);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rr);
    engine.runFrame();
    EXPECT_EQ(engine.graveyardSize(), 0u);
}

TEST_F(CallbackOrder, DeferredDestroyHappensAtFrameEndAndHidesFromLookups) {
    auto& o = engine.createObject("A");
    o.tag = "Player";
    o.addComponent<Recorder>().id = "a";
    Ref<SceneObject> ref(&o);
    Object::destroy(o);
    // Until the frame ends the object still exists for a holder of a ref, but lookups by tag and
    // by type already pass over it.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(engine.findWithTag("Player").empty());
    EXPECT_FALSE(Object::findSingle<Recorder>());
    engine.runFrame();
    EXPECT_FALSE(ref);
}

TEST_F(CallbackOrder, DelayedDestroyCountsGameTime) {
    auto& o = engine.createObject("A");
    Ref<SceneObject> ref(&o);
    Object::destroy(o, 4.0f);
    // 4 s at 60 frames a second is 240 frames: still there after 239, gone after the 240th.
    engine.runFrames(239);
    EXPECT_TRUE(ref);
    engine.runFrame();
    EXPECT_FALSE(ref);
}

TEST_F(CallbackOrder, StaticInstanceReadsEmptyAfterItsSceneWasReplaced) {
    // A static needs no capture in the hook below and outlives the scene. It must read empty once
    // installScene has replaced the scene, with no code here clearing it.
    static Ref<Recorder> instance;
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    rec(*roots[0]).whenCreated = [](Recorder& r) { instance = Ref<Recorder>(&r); };
    engine.installScene(std::move(roots), "First", 0);
    ASSERT_TRUE(instance);
    engine.installScene({}, "Second", 1);
    EXPECT_FALSE(instance);
    EXPECT_EQ(engine.sceneName(), "Second");
}

TEST_F(CallbackOrder, KeptObjectsSurviveLoadsAndAreFoundFirst) {
    auto& kept = engine.createObject("Kept");
    kept.addComponent<Recorder>().id = "kept";
    Object::keepAcrossLoads(kept);
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(offline("A", "a"));
    engine.installScene(std::move(roots), "Next", 1);
    Ref<Recorder> found = Object::findSingle<Recorder>();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "kept");
    // The kept object is the first root, ahead of the new scene's A, which is why findSingle
    // returns it although both Recorders match.
    EXPECT_EQ(engine.rootAt(0), &kept);
}

TEST_F(CallbackOrder, LookupsSkipDisabledAndInactiveAndFindDerived) {
    auto& a = engine.createObject("A");
    a.addComponent<Recorder>().setEnabled(false);
    auto& b = engine.createObject("B");
    b.addComponent<Recorder>().id = "b";
    b.setActive(false);
    auto& c = engine.createObject("C");
    c.addComponent<Recorder>().id = "c";
    EXPECT_EQ(Object::findSingle<Recorder>()->id, "c");
    EXPECT_EQ(Object::findSingle<Behaviour>().get(), c.getComponent<Recorder>().get());
    const ClassInfo* cls = Reflect::find("Recorder");
    ASSERT_TRUE(cls);
    c.setActive(false);
    EXPECT_FALSE(engine.findSingle(*cls));
    // The console falls back to the first in lookup order, active or not.
    EXPECT_EQ(engine.findSingle(*cls, true).get(), a.getComponent<Recorder>().get());
}

// A callback of the first of three children changes the tree while a walk is going over it. Every
// object still in the walked tree gets each of its callbacks exactly once; one that left the tree
// lives on where it went.
TEST_F(CallbackOrder, WalksSurviveTreeChangesFromTheirOwnCallbacks) {
    // During picks the callback of a that makes the change, Change what it does. For the two
    // disable cases a normal load comes first, and the walk under test is a deactivation or
    // destroyNow of the parent.
    enum class During { Create, Enable, DisableByDeactivation, DisableByDestroy };
    enum class Change { ReparentSelf, DestroySelf, DestroySibling, AddChild };
    struct Case {
        During during;
        Change change;
        const char* calls;
    };
    // Destroying b from a's onCreate or onEnable removes it before its turn, so b logs nothing. In
    // a deactivation walk b is still enabled, so destroyNow gives it b:disable and b:destroy on
    // the spot, before c:disable. Destroying the parent runs in two passes, the disables and then
    // the destroys, and a nested destroyNow of a or b adds no second entry. A reparented a becomes
    // an active root, hence a:enable inside its own disable; a child added under a parent being
    // switched off or destroyed logs nothing.
    const Case cases[] = {
        {During::Create, Change::ReparentSelf, "a:create a:enable b:create b:enable c:create c:enable"},
        {During::Create, Change::DestroySelf, "a:create a:destroy b:create b:enable c:create c:enable"},
        {During::Create, Change::DestroySibling, "a:create a:enable c:create c:enable"},
        {During::Create, Change::AddChild, "a:create n:create n:enable a:enable b:create b:enable c:create c:enable"},
        {During::Enable, Change::ReparentSelf, "a:create a:enable b:create b:enable c:create c:enable"},
        {During::Enable, Change::DestroySelf,
         "a:create a:enable a:disable a:destroy b:create b:enable c:create c:enable"},
        {During::Enable, Change::DestroySibling, "a:create a:enable c:create c:enable"},
        {During::Enable, Change::AddChild, "a:create a:enable n:create n:enable b:create b:enable c:create c:enable"},
        {During::DisableByDeactivation, Change::ReparentSelf, "a:disable a:enable b:disable c:disable"},
        {During::DisableByDeactivation, Change::DestroySelf, "a:disable a:destroy b:disable c:disable"},
        {During::DisableByDeactivation, Change::DestroySibling, "a:disable b:disable b:destroy c:disable"},
        {During::DisableByDeactivation, Change::AddChild, "a:disable b:disable c:disable"},
        {During::DisableByDestroy, Change::ReparentSelf, "a:disable a:enable b:disable c:disable b:destroy c:destroy"},
        {During::DisableByDestroy, Change::DestroySelf, "a:disable b:disable c:disable a:destroy b:destroy c:destroy"},
        {During::DisableByDestroy, Change::DestroySibling,
         "a:disable b:disable c:disable a:destroy b:destroy c:destroy"},
        {During::DisableByDestroy, Change::AddChild, "a:disable b:disable c:disable a:destroy b:destroy c:destroy"},
    };
    for (const Case& k : cases) {
        // Failures name the case by enum position: during 2, change 1 is DisableByDeactivation
        // with DestroySelf.
        SCOPED_TRACE(::testing::Message()
                     << "during " << static_cast<int>(k.during) << ", change " << static_cast<int>(k.change));
        auto root = std::make_unique<SceneObject>("P");
        root->adoptChild(offline("A", "a"));
        root->adoptChild(offline("B", "b"));
        root->adoptChild(offline("C", "c"));
        SceneObject* parent = root.get();
        SceneObject* sibling = root->child(1);
        // The hook stays attached after the change; a reparented a, enabled again, can be disabled
        // a second time by the cleanup, and this flag keeps the change from being repeated.
        bool done = false;
        auto change = [&, k](Recorder& r) {
            if (done) return;
            done = true;
            switch (k.change) {
                case Change::ReparentSelf: r.object().setParent(nullptr); break;
                case Change::DestroySelf: Object::destroyNow(r.object()); break;
                case Change::DestroySibling: Object::destroyNow(*sibling); break;
                // The id goes through the constructor because adding the component to a live
                // object can wake it at once; set afterwards, it would be too late for n:create.
                case Change::AddChild: engine.createObject("N", parent).addComponent<Recorder>("n"); break;
            }
        };
        Recorder& a = rec(*root->child(0));
        // a is a plain reference; this Ref tells whether its object still exists before a is read
        // at the end.
        Ref<SceneObject> aObject(root->child(0));
        if (k.during == During::Create) a.whenCreated = change;
        if (k.during == During::Enable) a.whenEnabled = change;
        if (k.during == During::DisableByDeactivation || k.during == During::DisableByDestroy) a.whenDisabled = change;
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(root));
        gCalls.clear();
        engine.installScene(std::move(roots), "Test", 0);
        if (k.during == During::DisableByDeactivation) {
            gCalls.clear();
            parent->setActive(false);
        } else if (k.during == During::DisableByDestroy) {
            gCalls.clear();
            Object::destroyNow(*parent);
        }
        EXPECT_EQ(gCalls, words(k.calls));
        // What moved itself out lives on, awake, whatever happened to the tree it left.
        if (k.change == Change::ReparentSelf) {
            ASSERT_TRUE(aObject);
            EXPECT_TRUE(a.isActiveAndEnabled());
        }
        engine.runFrame();
        engine.clearAll();  // while the hooks' captures live
    }
}
