// Transforms in the engine's left-handed frame, hierarchy edits and template copies.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ExpectNear.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace {
// A reference wrapped in a record, so that the template copy test can ask whether references are
// followed into a list of records and not only into plain fields.
struct LinkStop {
    Ref<SceneObject> at;
    int order = 0;
};
}  // namespace
// The specialization has to stand in the global namespace beside ValueTraits, and before the first
// use that would instantiate the general template, so the unnamed namespace closes above and opens
// again below.
template <>
struct ValueTraits<LinkStop> : RecordTraits<LinkStop> {};

namespace {
REGISTER_RECORD(LinkStop) {
    r.field("at", &LinkStop::at);
    r.field("order", &LinkStop::order);
}

// Holds references in several shapes: to an object, to another component, in a list and inside
// records. It also notes what it sees on waking, so a test can tell when that happened.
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
    // The position is taken at the moment of waking, because reading it after the copy call could
    // not show whether the pose was set before or after onCreate ran.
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
    // Negative angles read back with a full turn added: -10 comes out as 350 and -90 as 270.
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
    // The parent's scale makes the offset (0, 0, 2), its yaw of 90 turns that to (2, 0, 0), and
    // its position brings it to x = 12.
    expectNear(child.position(), {12, 0, 0});
    child.setPosition({10, 0, -4});
    // The same steps undone: the offset from the parent is (0, 0, -4), turning it back by 90
    // degrees gives (4, 0, 0), and dividing by the scale of 2 leaves (2, 0, 0).
    expectNear(child.localPosition(), {2, 0, 0});
    // Re-parenting keeps the world pose unless told otherwise.
    child.setParent(nullptr, true);
    expectNear(child.position(), {10, 0, -4});
    child.setParent(&parent, false);
    // At the top level the local position equals the world one, (10, 0, -4); with the world pose
    // not kept, those numbers stay and are now read in the parent's frame.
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
    // A quarter turn about up carries +x to -z, and the object itself turns with its orbit, hence
    // the yaw of 90 below.
    expectNear(o.position(), {0, 0, -1});
    EXPECT_NEAR(o.eulerAngles().y, 90, 1e-3f);
}

TEST(SceneObject, ChildLookupsByIndexNamePathAndRoot) {
    Engine engine;
    auto& a = engine.createObject("A");
    auto& b = engine.createObject("B", &a);
    auto& c = engine.createObject("C", &b);
    // A second child of the same name: lookup by name has to give the first, and the count at the
    // end takes in both but not the grandchild.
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
    // off is already above child by way of o, so the call is refused and off remains a root.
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
    // One reference into the tree and one out of it, so the copy must redirect the first and leave
    // the second alone.
    l.list = {Ref<SceneObject>(&wheel), outside};
    l.stops = {LinkStop{Ref<SceneObject>(&wheel), 1}, LinkStop{outside, 2}};
    l.value = 7;
    EXPECT_EQ(l.createdCount, 0);  // templates never wake

    auto& parent = engine.createObject("Parent");
    parent.setPosition({100, 0, 0});
    Ref<SceneObject> copy = Object::instantiate(*tmpl, Vec3{5, 1, 5}, Quat::euler({0, 90, 0}), &parent);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), &parent);
    // The pose given is a world pose: under a parent at x = 100 the copy still stands at x = 5, so
    // its local x is -95.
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
    // The template's own inactive flag carries over, so the copy starts out asleep.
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
    // A frame runs between the destruction and the new object, so any clearing up left to the
    // frame is done before B is created.
    engine.runFrame();
    auto& b = engine.createObject("B");  // may reuse A's slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<SceneObject>(&b));
    Ref<Linker> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
}

namespace {
// The world pose walked down from the root with the engine's own arithmetic, asked for afresh.
SceneObject::Pose walkedPose(const SceneObject& o) {
    if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
    SceneObject::Pose p = walkedPose(*o.parent());
    // Scale first, then rotation, then translation, all by the parent's pose. The order of
    // operations has to match the engine's, because floating point rounds differently in another
    // order and the caller compares exactly.
    return {p.position + p.rotation * o.localPosition().scaled(p.scale), p.rotation * o.localRotation(),
            p.scale.scaled(o.localScale())};
}

void expectSamePose(const SceneObject& o) {
    const SceneObject::Pose kept = o.worldPose(), walked = walkedPose(o);
    EXPECT_EQ(kept.position, walked.position);
    const Quat a = kept.rotation, b = walked.rotation;
    // Compared part by part with no tolerance: a quaternion of opposite sign is the same rotation
    // but would still fail, since the kept value must come from the same arithmetic.
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
    EXPECT_EQ(kept.scale, walked.scale);
}
}  // namespace

// World poses are kept between reads: every way an ancestor can change must reach the leaf, and a
// kept answer is the same, bit for bit, as one walked from the root.
TEST(SceneObject, KeptWorldPosesFollowEveryChangeAboveThem) {
    Engine engine;
    auto& root = engine.createObject("Root");
    auto& mid = engine.createObject("Mid", &root);
    auto& leaf = engine.createObject("Leaf", &mid);
    auto& other = engine.createObject("Other");
    root.setPosition({3, 1, -2});
    root.setEulerAngles({0, 30, 0});
    mid.setLocalPosition({0.3f, 0, 7});
    mid.setLocalScale({2, 1, 2});
    leaf.setLocalPosition({1, 2, 3});
    other.setPosition({-40, 0, 9});
    other.setEulerAngles({10, 0, 5});

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on one tree and build on each other: mid goes under other,
    // back under root, to the top and under root again, so reordering them changes what the later
    // ones test.
    const std::vector<Change> changes = {
        {"root moved",
         [&] {
             root.setPosition({100.25f, 0, 3});
         }},
        {"root turned",
         [&] {
             root.setEulerAngles({0, 271, 4});
         }},
        {"root scaled",
         [&] {
             root.setLocalScale({0.5f, 3, 1});
         }},
        {"mid moved and turned",
         [&] {
             mid.setPositionAndRotation({9, 9, 9}, Quat::euler({45, 0, 0}));
         }},
        {"mid rotated about a point",
         [&] {
             mid.rotateAround({0, 0, 0}, Vec3::up(), 33);
         }},
        {"mid under another, world kept", [&] { mid.setParent(&other, true); }},
        {"mid back, local kept", [&] { mid.setParent(&root, false); }},
        {"mid to the top", [&] { mid.setParent(nullptr, true); }},
        {"top-level mid under the root", [&] { mid.setParent(&root, false); }},
        {"the leaf itself",
         [&] {
             leaf.setLocalEulerAngles({0, 0, 90});
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        expectSamePose(leaf);  // read, so the change has a kept answer to make stale
        c.apply();
        expectSamePose(leaf);
        expectSamePose(mid);
    }

    // A copy of the tree made under another object, which then moves.
    Ref<SceneObject> copy = Object::instantiate(root, &other, false);
    ASSERT_TRUE(copy);
    // The last change left mid under root, so this path exists in the copy.
    SceneObject& copiedLeaf = *copy->findChild("Mid/Leaf");
    expectSamePose(copiedLeaf);
    // The leaf's pose was just read, so moving the new parent has to reach a kept pose three
    // levels below it.
    other.setPosition({1, 2, 3});
    expectSamePose(copiedLeaf);
}

TEST(SceneObject, ComesBeforeInTheOrderTheSceneIsWalked) {
    Engine engine;
    SceneObject& a = engine.createObject("A");
    SceneObject& a1 = engine.createObject("A1", &a);
    SceneObject& a2 = engine.createObject("A2", &a);
    SceneObject& a11 = engine.createObject("A11", &a1);
    SceneObject& b = engine.createObject("B");
    SceneObject& kept = engine.createObject("Kept");
    // Created last, yet expected first in the table below: being kept counts for more than the
    // order of creation.
    engine.keepAcrossLoads(kept);
    struct Case {
        const SceneObject* x;
        const SceneObject* y;
        bool before;
    };
    // The last row pins the order as strict: an object does not come before itself.
    const Case cases[] = {
        {&a, &b, true},    {&b, &a, false},     // roots
        {&a, &a11, true},  {&a11, &a, false},   // an ancestor first
        {&a1, &a2, true},  {&a2, &a1, false},   // siblings
        {&a11, &a2, true}, {&a2, &a11, false},  // a child before its parent's later sibling
        {&a11, &b, true},  {&b, &a11, false},   // and before a later root
        {&kept, &a, true}, {&a11, &kept, false},  // the kept objects come first
        {&a, &a, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.x->comesBefore(*c.y), c.before) << c.x->name << " before " << c.y->name;
    // The order the engine's own walk takes.
    std::vector<const SceneObject*> walked;
    engine.forEachObject([&](SceneObject& o) {
        walked.push_back(&o);
        return false;
    });
    // Neighbours are enough to check if the order is transitive. Writing i + 1 < size() rather
    // than subtracting keeps an empty walk from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < walked.size(); ++i) EXPECT_TRUE(walked[i]->comesBefore(*walked[i + 1])) << i;
}
