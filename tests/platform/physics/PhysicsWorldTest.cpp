// The world as a whole: the same seed and inputs give the same world, bit for bit (a scripted drive
// among traffic, run twice in one process with fresh engines), and its tables name each entry once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Records a scripted drive as a list of floats, so that two runs can be compared byte by byte.
// ContactTrace components append contacts to the list while frames run, then scriptedDrive adds
// the final pose of the objects and the car's speed and engine state. This counter is shared by
// both runs and is not reset, so it must be read between them. The remaining tests follow handles
// across a destroyed object and a replaced world, where a slot index can return but an old handle
// must stay dead.
int gContacts = 0;

// Folds every contact heard into a running trace.
class ContactTrace : public Behaviour {
public:
    // Has to be set before the first frame runs, since the callbacks use it without a null check.
    std::vector<float>* trace = nullptr;
    void onTriggerEnter(Collider& other) override { note(1, other); }
    void onTriggerExit(Collider& other) override { note(2, other); }
    void onCollisionEnter(const Collision& c) override {
        note(3, *c.collider);
        trace->push_back(c.relativeSpeed);
    }

private:
    // The id and frame number make a contact that comes late or in another order show up even when
    // the final poses agree. Both must count from the same start in each Engine, or the second
    // run's trace would differ.
    void note(float kind, Collider& other) {
        ++gContacts;
        trace->push_back(kind);
        trace->push_back(static_cast<float>(other.id()));
        trace->push_back(static_cast<float>(Time::frameCount()));
    }
};
REGISTER_CLASS(ContactTrace, Behaviour) {}

std::vector<float> scriptedDrive() {
    Engine engine;
    // Seeding comes before the scene is built, because the hurdles and the steering draw from the
    // same sequence. Adding, removing or reordering a draw changes everything after it.
    Random::seed(1234);
    std::vector<float> trace;
    // The position is in world space even when a parent is given: the zone of car i is put at z =
    // 12 * i + 4, which is 4 m ahead of the car.
    auto box = [&](const char* name, Vec3 at, Vec3 size, SceneObject* parent = nullptr) -> SceneObject& {
        SceneObject& o = engine.createObject(name, parent);
        o.setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    };
    box("Road", {0, -0.5f, 0}, {400, 1, 400});
    // Values in a braced list are evaluated left to right, so x is always drawn before z. As plain
    // function arguments their order would be up to the compiler.
    for (int i = 0; i < 12; ++i)
        box("Hurdle", {Random::range(-30.0f, 30.0f), 0.5f, Random::range(20.0f, 80.0f)}, {1, 1, 1});

    SceneObject& path = engine.createObject("Loop");
    for (Vec3 p : {Vec3{-12, 0, 0}, Vec3{-12, 0, 60}, Vec3{12, 0, 60}, Vec3{12, 0, 0}})
        path.addChild("P").setPosition(p);
    auto& container = path.addComponent<PathContainer>();
    for (int i = 0; i < 5; ++i) {
        SceneObject& t = box("Traffic", {-12, 0.7f, 12.0f * i}, {1.8f, 1.4f, 4.2f});
        t.addComponent<Rigidbody>().setKinematic(true);
        auto& f = t.addComponent<PathFollower>();
        f.path = Ref<PathContainer>(container);
        f.speed = 6 + static_cast<float>(i);
        SceneObject& zone = box("Zone", {-12, 0.7f, 12.0f * i + 4}, {3, 1.4f, 4}, &t);
        zone.getComponent<BoxCollider>()->setTrigger(true);
        zone.addComponent<ContactTrace>().trace = &trace;
    }
    SceneObject& crate = engine.createObject("Crate");
    crate.setPosition({2, 3, 30});
    crate.addComponent<SphereCollider>();
    crate.addComponent<Rigidbody>().setMass(30);

    SceneObject& car = box("Player", {0, 0.05f, 0}, {1.9f, 1.0f, 5.6f});
    // Raising the centre makes the box span y = 0.5 to 1.5, so it starts clear of the road, whose
    // top is at 0.
    car.getComponent<BoxCollider>()->setCentre({0, 0.95f, 0});
    car.addComponent<Rigidbody>();
    auto& drive = car.addComponent<VehicleController>();
    car.addComponent<ContactTrace>().trace = &trace;
    box("Sensor", {0, 1, 3.5f}, {2, 1, 2}, &car).getComponent<BoxCollider>()->setTrigger(true);

    // Forward for 600 frames, then accelBack for 300. Steering changes every 90 frames: frames 0
    // to 89 draw a value between -0.3 and -0.1, and frames 90 to 179 use 0.4 and draw nothing.
    for (int frame = 0; frame < 900; ++frame) {
        drive.accelForward = frame < 600 ? 0.8f : 0.0f;
        drive.accelBack = frame >= 600 ? 1.0f : 0.0f;
        drive.steer = (frame / 90) % 2 ? 0.4f : -0.3f + Random::range(0.0f, 0.2f);
        engine.runFrame();
    }
    engine.forEachObject([&](SceneObject& o) {
        Vec3 p = o.position();
        Quat q = o.rotation();
        trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        return false;
    });
    trace.push_back(drive.speed());
    trace.push_back(drive.engineRpm);
    return trace;
}
}  // namespace

TEST(PhysicsWorld, SameSeedAndInputsGiveTheSameWorldBitForBit) {
    std::vector<float> first = scriptedDrive();
    // Copied now, because the second run adds to the same counter.
    const int contacts = gContacts;
    std::vector<float> second = scriptedDrive();
    // The sizes must match first, as memcmp reads first.size() floats from both lists.
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(contacts, 10);  // contacts were heard, not only poses compared
}

TEST(PhysicsWorld, AFreedEntryIsReusedUnderANewGenerationSoItsOldHandlesNameNothing) {
    Engine engine;
    SceneObject& a = engine.createObject("A");
    auto& collider = a.addComponent<BoxCollider>();
    auto& body = a.addComponent<Rigidbody>();
    // The handles are copied out because the components they come from are about to be destroyed.
    const PhysicsHandle oldCollider = collider.handle();
    const PhysicsHandle oldBody = body.handle();
    ASSERT_TRUE(collider.takesPart());
    engine.destroyNow(a);
    engine.runFrame();  // its memory is freed after the frame

    SceneObject& b = engine.createObject("B");
    auto& next = b.addComponent<BoxCollider>();
    auto& nextBody = b.addComponent<Rigidbody>();
    PhysicsWorld& world = *PhysicsWorld::current();
    // With the same index in use again, only the generation tells the old handle from the new one.
    EXPECT_EQ(next.handle().index, oldCollider.index);
    EXPECT_EQ(nextBody.handle().index, oldBody.index);
    EXPECT_FALSE(world.colliderTakesPart(oldCollider));
    EXPECT_EQ(world.colliderId(oldCollider), 0u);
    EXPECT_EQ(world.bulletBody(oldBody), nullptr);
    EXPECT_TRUE(next.takesPart());
    EXPECT_TRUE(nextBody.takesPart());
    EXPECT_EQ(next.id(), 2u);  // ids are never handed out twice, slots are
}

TEST(PhysicsWorld, ComponentsThatOutliveTheirWorldJoinTheNextOneAfresh) {
    Engine engine;
    SceneObject& crate = engine.createObject("Crate");
    crate.setPosition({0, 5, 0});
    auto& collider = crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    engine.runFrames(5);
    // The crate must already be falling, or the zero velocity expected below would prove nothing.
    ASSERT_LT(body.velocity().y, 0.0f);

    engine.setPhysics(nullptr);
    EXPECT_FALSE(collider.takesPart());
    EXPECT_FALSE(body.takesPart());
    EXPECT_EQ(body.velocity(), Vec3{});

    // The next world hands out the same slots; the crate's old handles must not read as them.
    SceneObject& ground = engine.createObject("Ground");
    ground.setPosition({0, -0.5f, 0});
    auto& floor = ground.addComponent<BoxCollider>();
    floor.setSize({20, 1, 20});
    // A precondition for the next check: unless both handles share an index, the old one could not
    // be mistaken for the floor's.
    ASSERT_EQ(floor.handle().index, collider.handle().index);
    EXPECT_FALSE(collider.takesPart());

    // The components do not join the new world by themselves; going inactive and active again
    // makes them enter it.
    crate.setActive(false);
    crate.setActive(true);
    EXPECT_TRUE(collider.takesPart());
    EXPECT_TRUE(body.takesPart());
    const float y = crate.position().y;
    engine.runFrames(5);
    EXPECT_EQ(collider.attachedRigidbody(), &body);
    // Falling again shows that the new world really steps the body. Five frames are far too few
    // for it to reach the ground.
    EXPECT_LT(crate.position().y, y);
}
