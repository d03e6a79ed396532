// Transforms in the engine's left-handed frame, hierarchy edits and template copies.
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace {
struct LinkStop {
    Ref<SceneObject> at;
    int order = 0;
};
}  // namespace
template <>
struct ValueTraits<LinkStop> : RecordTraits<LinkStop> {};

namespace {
REGISTER_RECORD(LinkStop) {
    r.field("at", &LinkStop::at);
    r.field("order", &LinkStop::order);
}

class Linker : public Behaviour {
public:
    Ref<SceneObject> target;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> list;
    std::vector<LinkStop> stops;
    int value = 0;
    int createdCount = 0;
    bool positionAtCreate = false;
    Vec3 seenPosition;
    void onCreate() override {
        ++createdCount;
        seenPosition = object().position();
    }
};
REGISTER_CLASS(Linker, Behaviour) {
    c.field("target", &Linker::target);
    c.field("peer", &Linker::peer);
    c.field("list", &Linker::list);
    c.field("stops", &Linker::stops);
    c.field("value", &Linker::value);
}
}  // namespace

TEST(SceneObject, YawTurnsForwardTowardPlusXAndEulerRoundTrips) {
    Engine engine;
    auto& o = engine.createObject("O");
    o.setEulerAngles({0, 90, 0});
    expectNear(o.forward(), {1, 0, 0});
    expectNear(o.backward(), {-1, 0, 0});
    o.setEulerAngles({30, 200, 10});
    expectNear(o.eulerAngles(), {30, 200, 10}, 1e-3f);
    o.setEulerAngles({-10, -90, 0});
    expectNear(o.eulerAngles(), {350, 270, 0}, 1e-3f);
}

TEST(SceneObject, WorldAndLocalPoseThroughParents) {
    Engine engine;
    auto& parent = engine.createObject("P");
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    auto& child = engine.createObject("C", &parent);
    child.setLocalPosition({0, 0, 1});
    expectNear(child.position(), {12, 0, 0});
    child.setPosition({10, 0, -4});
    expectNear(child.localPosition(), {2, 0, 0});
    // Re-parenting keeps the world pose unless told otherwise.
    child.setParent(nullptr, true);
    expectNear(child.position(), {10, 0, -4});
    child.setParent(&parent, false);
    expectNear(child.localPosition(), {10, 0, -4});
}

TEST(SceneObject, LookAtAndRotateAround) {
    Engine engine;
    auto& o = engine.createObject("O");
    o.setPosition({0, 0, 0});
    o.lookAt({5, 0, 5});
    expectNear(o.forward(), Vec3{1, 0, 1}.normalized());
    o.setPosition({1, 0, 0});
    o.setEulerAngles({0, 0, 0});
    o.rotateAround({0, 0, 0}, Vec3::up(), 90);
    expectNear(o.position(), {0, 0, -1});
    EXPECT_NEAR(o.eulerAngles().y, 90, 1e-3f);
}

TEST(SceneObject, ChildLookupsByIndexNamePathAndRoot) {
    Engine engine;
    auto& a = engine.createObject("A");
    auto& b = engine.createObject("B", &a);
    auto& c = engine.createObject("C", &b);
    engine.createObject("B", &a);
    EXPECT_EQ(a.child(0), &b);
    EXPECT_EQ(a.child(5), nullptr);
    EXPECT_EQ(a.findChild("B"), &b);
    EXPECT_EQ(a.findChild("B/C"), &c);
    EXPECT_EQ(a.findChild("X"), nullptr);
    EXPECT_EQ(&c.root(), &a);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.childCount(), 2u);
}

TEST(SceneObject, ParentingUnderInactiveParentDisablesAndCycleIsRefused) {
    Engine engine;
    auto& off = engine.createObject("Off");
    off.setActive(false);
    auto& o = engine.createObject("O");
    auto& child = engine.createObject("Child", &o);
    o.setParent(&off);
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_TRUE(o.activeSelf());
    off.setParent(&child);  // would make a cycle
    EXPECT_EQ(off.parent(), nullptr);
}

TEST(SceneObject, TemplateCopyAtPoseUnderParentRemapsInnerReferences) {
    Engine engine;
    // A template: inactive-in-the-world tree with references inside it and one outside.
    auto outside = Ref<SceneObject>(&engine.createObject("Outside"));
    auto tmpl = std::make_unique<SceneObject>("Car");
    tmpl->markTemplateAsset();
    auto& wheel = tmpl->adoptChild(std::make_unique<SceneObject>("Wheel"));
    auto& l = static_cast<Linker&>(tmpl->attach(std::make_unique<Linker>()));
    auto& wl = static_cast<Linker&>(wheel.attach(std::make_unique<Linker>()));
    l.target = Ref<SceneObject>(&wheel);
    l.peer = Ref<Linker>(&wl);
    l.list = {Ref<SceneObject>(&wheel), outside};
    l.stops = {LinkStop{Ref<SceneObject>(&wheel), 1}, LinkStop{outside, 2}};
    l.value = 7;
    EXPECT_EQ(l.createdCount, 0);  // templates never wake

    auto& parent = engine.createObject("Parent");
    parent.setPosition({100, 0, 0});
    Ref<SceneObject> copy = Object::instantiate(*tmpl, Vec3{5, 1, 5}, Quat::euler({0, 90, 0}), &parent);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), &parent);
    expectNear(copy->position(), {5, 1, 5});
    auto cl = copy->getComponent<Linker>();
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->createdCount, 1);           // created inside the copy call
    expectNear(cl->seenPosition, {5, 1, 5});  // already at its pose when woken
    EXPECT_EQ(cl->value, 7);
    EXPECT_EQ(cl->target.get(), copy->child(0));
    EXPECT_EQ(cl->peer.get(), copy->child(0)->getComponent<Linker>().get());
    EXPECT_EQ(cl->list[0].get(), copy->child(0));
    EXPECT_EQ(cl->list[1], outside);
    // References inside records are pointed at the copy too.
    ASSERT_EQ(cl->stops.size(), 2u);
    EXPECT_EQ(cl->stops[0].at.get(), copy->child(0));
    EXPECT_EQ(cl->stops[0].order, 1);
    EXPECT_EQ(cl->stops[1].at, outside);
    EXPECT_EQ(l.target.get(), &wheel);  // the template is untouched
}

TEST(SceneObject, InactiveTemplateCopyStaysAsleepUntilActivated) {
    Engine engine;
    auto tmpl = std::make_unique<SceneObject>("T");
    tmpl->setActive(false);
    tmpl->attach(std::make_unique<Linker>());
    Ref<SceneObject> copy = Object::instantiate(*tmpl);
    EXPECT_EQ(copy->getComponent<Linker>()->createdCount, 0);
    copy->setActive(true);
    EXPECT_EQ(copy->getComponent<Linker>()->createdCount, 1);
}

TEST(SceneObject, RefsReadEmptyOnlyOnceDestroyedAndSlotsAreNotConfused) {
    Engine engine;
    auto& a = engine.createObject("A");
    Ref<SceneObject> ra(&a);
    Object::destroyNow(a);
    engine.runFrame();
    auto& b = engine.createObject("B");  // may reuse A's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<SceneObject>(&b));
    Ref<Linker> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
}
