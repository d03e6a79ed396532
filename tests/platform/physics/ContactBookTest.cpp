// Who hears which contact, how often, and in what order: counted per listening object, enters
// before exits, re-checked during the dispatch, exits for partners that go away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
// Steps small scenes and checks which contact callbacks each object gets, and in what order.
// Recorders append lines of the form "listener verb partner" to this one list, which keeps the
// order across objects, and heard() picks out the lines of one listener. The fixture empties the
// list once per test, its helpers build the boxes and bodies, and the engine's frames do the
// stepping and the dispatch. A change made between frames is therefore followed by a few more
// frames before anything is checked.
std::vector<std::string> gHeard;

// The hooks run inside the callbacks, after the line is written, so a test can change the scene
// halfway through a dispatch or an update. Triggers write "enter" and "exit" and solid contacts
// "begin", which keeps the two kinds apart. The end of a solid contact is not recorded.
class ContactRecorder : public Behaviour {
public:
    std::function<void(Collider&)> whenEntered;
    std::function<void()> whenUpdated;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override {
        gHeard.push_back(object().name + " enter " + other.object().name);
        if (whenEntered) whenEntered(other);
    }
    void onTriggerExit(Collider& other) override { gHeard.push_back(object().name + " exit " + other.object().name); }
    void onCollisionEnter(const Collision& c) override {
        gHeard.push_back(object().name + " begin " + c.object().name);
        collisions.push_back(c);
    }
    void onUpdate() override {
        if (whenUpdated) whenUpdated();
    }
};
REGISTER_CLASS(ContactRecorder, Behaviour) {}

struct ContactBookTest : ::testing::Test {
    Engine engine;
    ContactBookTest() { gHeard.clear(); }

    SceneObject& box(const std::string& name, Vec3 at, Vec3 size, bool trigger, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        // The position is in world space even under a parent: the Cabin below is given x = -5, the
        // same as its car.
        o.setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    Rigidbody& body(SceneObject& o, bool kinematic) {
        auto& b = o.addComponent<Rigidbody>();
        b.setKinematic(kinematic);
        // Without gravity a dynamic body stays where it is put. The crate test needs a fall, so it
        // adds its Rigidbody directly.
        b.setUseGravity(false);
        return b;
    }
    ContactRecorder& listen(SceneObject& o) { return o.addComponent<ContactRecorder>(); }
    // Moves `o` along x by `dx` per frame for `frames` frames.
    void drive(SceneObject& o, float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            o.translate({dx, 0, 0});
            engine.runFrame();
        }
    }
    std::vector<std::string> heard(const std::string& prefix) const {
        std::vector<std::string> out;
        // The name and a space must open the line: "Car" matches "Car enter Ring" but not "Ring
        // enter Car".
        for (const auto& h : gHeard)
            if (h.rfind(prefix + " ", 0) == 0) out.push_back(h);
        return out;
    }
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(ContactBookTest, CarWithThreeCollidersPassingARingHearsOneEnterAndOneExit) {
    SceneObject& ring = box("Ring", {0, 0, 0}, {0.5f, 4, 4}, true);
    listen(ring);
    SceneObject& car = box("Car", {-5, 0, 0}, {2, 1, 1}, false);
    body(car, /*kinematic=*/true);
    box("Cabin", {-5, 0.8f, 0}, {1, 0.6f, 1}, false, &car);
    box("Bumper", {-3.8f, 0, 0}, {0.3f, 0.5f, 1}, false, &car);
    listen(car);

    // Steps of 0.1 m are smaller than the ring's 0.5 m thickness, so no collider can jump across
    // it between two frames.
    drive(car, 0.1f, 100);  // from x = -5 to x = +5, right through the ring

    // The car is counted as one listener: the first of its three colliders to go in gives the
    // enter and the last to come out gives the exit. The ring gets three enters and three exits,
    // hence the 6 below.
    EXPECT_EQ(heard("Car"), (Lines{"Car enter Ring", "Car exit Ring"}));
    // The ring hears each of the car's colliders on its own.
    EXPECT_EQ(heard("Ring").size(), 6u);
}

TEST_F(ContactBookTest, RestingBodyBeginsOnceAndAgainAfterTheGroundWasSwitchedOffAndOn) {
    SceneObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    SceneObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1}, false);
    auto& rb = crate.addComponent<Rigidbody>();
    rb.setMass(10);
    auto& rec = listen(crate);

    // Three seconds are ample for the fall and the rest after it; lying on the ground must not
    // begin the contact again.
    engine.runFrames(180);
    ASSERT_EQ(heard("Crate"), (Lines{"Crate begin Ground"}));
    const Collision& c = rec.collisions.front();
    EXPECT_EQ(c.collider, ground.getComponent<Collider>().get());
    EXPECT_GT(c.relativeSpeed, 4.0f);  // it fell 1.5 m: about 5.4 m/s at impact
    EXPECT_GT(c.normal.y, 0.9f);       // from the ground toward the crate
    // Ground has a collider but no Rigidbody, so the collision has no body to give.
    EXPECT_EQ(c.rigidbody(), nullptr);

    auto ground_collider = ground.getComponent<Collider>();
    // No frame runs between the two switches, yet the old contact must count as ended, or the
    // second begin would be missing.
    ground_collider->disable();
    ground_collider->enable();
    engine.runFrames(2);
    EXPECT_EQ(heard("Crate"), (Lines{"Crate begin Ground", "Crate begin Ground"}));
}

TEST_F(ContactBookTest, PartnerThatGoesAwayGivesOneExitWithAValidReference) {
    enum class Way { Deactivate, Disable, DestroyNowInUpdate, DestroyAtEndOfFrame, DestroyBetweenFrames };
    for (Way way : {Way::Deactivate, Way::Disable, Way::DestroyNowInUpdate, Way::DestroyAtEndOfFrame,
                    Way::DestroyBetweenFrames}) {
        engine.clearAll();
        // The fixture's constructor clears the list only once, so each pass of the loop has to do
        // it again.
        gHeard.clear();
        SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1}, false);
        body(car, true);
        auto& rec = listen(car);
        engine.runFrames(2);
        ASSERT_EQ(heard("Car"), (Lines{"Car enter Zone"}));

        // The ways differ in when the zone goes. Deactivate, Disable and DestroyBetweenFrames act
        // here, between frames; DestroyNowInUpdate acts in the middle of the next frame, and
        // DestroyAtEndOfFrame leaves the zone in place until that frame ends.
        switch (way) {
            case Way::Deactivate: zone.setActive(false); break;
            case Way::Disable: zone.getComponent<Collider>()->disable(); break;
            case Way::DestroyNowInUpdate:
                rec.whenUpdated = [&] {
                    rec.whenUpdated = nullptr;
                    Object::destroyNow(zone);
                };
                break;
            case Way::DestroyAtEndOfFrame: Object::destroy(zone); break;
            case Way::DestroyBetweenFrames: Object::destroyNow(zone); break;
        }
        engine.runFrames(3);
        // The recorder reads the partner's name to write the exit line, so the zone must still be
        // readable when the exit is delivered, even after it was destroyed.
        EXPECT_EQ(heard("Car"), (Lines{"Car enter Zone", "Car exit Zone"})) << static_cast<int>(way);
    }
}

TEST_F(ContactBookTest, TriggerSwitchedOffAndOnWhileInsideReadsExitThenEnter) {
    SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1}, false);
    body(car, true);
    listen(car);
    engine.runFrames(2);
    // Off and on again within one gap between frames must not cancel out: the old contact gives
    // its exit before the new one gives its enter.
    zone.getComponent<Collider>()->disable();
    zone.getComponent<Collider>()->enable();
    engine.runFrames(2);
    EXPECT_EQ(heard("Car"), (Lines{"Car enter Zone", "Car exit Zone", "Car enter Zone"}));
}

TEST_F(ContactBookTest, EnterIsDroppedWhenItsOtherSideWasDeactivatedEarlierInTheDispatch) {
    SceneObject& gate = box("Gate", {0, 0, 0}, {4, 4, 4}, true);  // lowest id: its pairs go first
    listen(gate);
    SceneObject& first = box("First", {-5, 0, 1}, {1, 1, 1}, false);
    body(first, true);
    SceneObject& second = box("Second", {-5, 0, -1}, {1, 1, 1}, false);
    body(second, true);
    // Runs while contacts are still being delivered, before Second's own pair with the gate has
    // had its turn.
    listen(first).whenEntered = [&](Collider&) { second.setActive(false); };
    listen(second);
    // Both boxes start outside: they reach x = -4.5 at most, and the gate begins at -2.
    engine.runFrames(2);

    // Both boxes are moved before the next frame, so both pairs with the gate turn up in the same
    // dispatch.
    first.setPosition({0, 0, 1});
    second.setPosition({0, 0, -1});
    engine.runFrames(3);

    // The pair of Gate and First reaches both sides. Second is inactive by the time its pair comes
    // up, so neither side hears an enter, and no exit follows for an enter that was never given.
    EXPECT_EQ(gHeard, (Lines{"Gate enter First", "First enter Gate"}));
}

TEST_F(ContactBookTest, ZoneOnAChildOfACarIsHeardByTheZoneAndByTheCarButNeverMeetsItsOwnCar) {
    SceneObject& car = box("Car", {0, 0, 0}, {2, 1, 4}, false);
    body(car, true);
    listen(car);
    SceneObject& zone = box("Zone", {0, 0, 4}, {3, 2, 4}, true, &car);
    listen(zone);
    SceneObject& player = box("Player", {0, 0, 20}, {2, 1, 4}, false);
    body(player, false);
    engine.runFrames(2);
    // The zone spans z = 2 to 6 and the car z = -2 to 2, so they share a face, yet a body's own
    // colliders do not report each other.
    EXPECT_TRUE(gHeard.empty());

    // The player now spans z = 3 to 7: inside the zone but 1 m clear of the car's own box. The
    // car's line can therefore only come from the trigger on its child, and it follows the zone's.
    player.setPosition({0, 0, 5});
    engine.runFrames(2);
    EXPECT_EQ(gHeard, (Lines{"Zone enter Player", "Car enter Player"}));
}

TEST_F(ContactBookTest, StaticAndKinematicSolidsNeverPairButTriggersMeetKinematicBodies) {
    SceneObject& wall = box("Wall", {0, 0, 0}, {2, 2, 2}, false);
    listen(wall);
    SceneObject& mover = box("Mover", {0, 0, 0}, {1, 1, 1}, false);  // inside the wall
    body(mover, true);
    listen(mover);
    SceneObject& other = box("Other", {0.5f, 0, 0}, {1, 1, 1}, false);
    body(other, true);
    engine.runFrames(3);
    EXPECT_TRUE(gHeard.empty());
    // Mover and Other overlap each other and the wall, but the pairs must not exist at all, not
    // merely go unheard.
    EXPECT_EQ(PhysicsWorld::current()->touchingPairs(), 0u);

    // Marker has no body, so it is static like the wall. It overlaps both the wall and the movers,
    // but only a pair with a body in it is reported.
    SceneObject& marker = box("Marker", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    (void)marker;
    engine.runFrames(2);
    EXPECT_EQ(heard("Mover"), (Lines{"Mover enter Marker"}));
    EXPECT_TRUE(heard("Wall").empty());  // two static volumes do not meet
}

TEST_F(ContactBookTest, TriggerVolumeTouchingAnObstacleFirstGivesTriggerEnterThenCollisionBegin) {
    box("Hurdle", {0, 0, 0}, {1, 2, 4}, false);
    SceneObject& car = box("Car", {-6, 0, 0}, {2, 1, 1}, false);
    auto& rb = body(car, false);
    box("Sensor", {-4, 0, 0}, {2, 1, 1}, true, &car);  // reaches 1 m ahead of the bumper
    listen(car);
    engine.runFrames(1);
    rb.setVelocity({6, 0, 0});
    // The car's front is at x = -5 and the hurdle's face at -0.5. At 6 m/s those 4.5 m take about
    // 45 frames, so 60 leave room for the solid hit after the sensor, further ahead, has touched.
    engine.runFrames(60);
    // Both lines carry the car's name: the sensor is its child, and the child's trigger contact is
    // heard by the object that has the body.
    EXPECT_EQ(heard("Car"), (Lines{"Car enter Hurdle", "Car begin Hurdle"}));
}
