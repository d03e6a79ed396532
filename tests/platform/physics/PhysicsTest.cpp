// Ray casts: nearest hit, layer masks, triggers, and colliders moved or switched off just before.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
// Places colliders along +Z and casts rays at them from the origin, comparing the name of the
// object hit. Each test gets a fixture with its own Engine, so objects do not carry over. Most
// casts follow a change with no frame run between, so a query has to see new poses and
// switched-off colliders without waiting for a simulation step.
struct PhysicsTest : ::testing::Test {
    Engine engine;
    // The box is 1 m deep and centred on z, so a ray from the origin meets it at z - 0.5.
    SceneObject& wall(const char* name, float z, int layer = 0, bool trigger = false) {
        SceneObject& o = engine.createObject(name);
        o.layer = layer;
        o.setPosition({0, 0, z});
        auto& c = o.addComponent<BoxCollider>();
        c.setSize({4, 4, 1});
        c.setTrigger(trigger);
        return o;
    }
    // The direction has length 2 on purpose of the range check: range counts metres, not multiples
    // of the direction. The returned pointer belongs to the hit object's name, so it must be used
    // while that object lives.
    const char* castForward(int mask = Physics::kAllLayers, bool triggers = false, float range = 100) {
        RaycastHit hit;
        if (!Physics::raycast({0, 0, 0}, {0, 0, 2}, range, mask, hit, triggers)) return "none";
        return hit.object()->name.c_str();
    }
};
}  // namespace

TEST_F(PhysicsTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
    wall("Far", 20);
    SceneObject& near = engine.createObject("Near");
    near.setPosition({0, 0, 10});
    // A radius of 1 around z = 10 puts the near surface at 9, well before the wall's face at 19.5.
    near.addComponent<SphereCollider>().setRadius(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.object(), &near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // 8.5 m falls short of the sphere at 9. Were the range scaled by the direction's length of 2,
    // the ray would reach 17 and hit.
    EXPECT_STREQ(castForward(Physics::kAllLayers, false, 8.5f), "none");
}

TEST_F(PhysicsTest, RaycastRespectsTheLayerMaskAndTriggers) {
    wall("Glass", 5, /*layer=*/0, /*trigger=*/true);
    wall("Fence", 10, /*layer=*/3);
    wall("House", 15, /*layer=*/8);
    // Bit n of the mask admits layer n. The mask (1 << 8) | 1 admits House and Glass, and with
    // triggers wanted the nearer Glass wins. Layer 4 holds no wall, and a mask of 0 admits no
    // layer.
    struct Case {
        int mask;
        bool triggers;
        const char* expected;
    } cases[] = {
        {Physics::kAllLayers, false, "Fence"},
        {Physics::kAllLayers, true, "Glass"},
        {1 << 8, false, "House"},
        {(1 << 8) | 1, true, "Glass"},
        {1 << 4, true, "none"},
        {0, true, "none"},
    };
    for (const Case& c : cases) EXPECT_STREQ(castForward(c.mask, c.triggers), c.expected) << c.mask;
}

TEST_F(PhysicsTest, MovingAnObjectMovesItsCollidersAtOnce) {
    SceneObject& w = wall("Wall", 10);
    EXPECT_STREQ(castForward(), "Wall");
    w.setPosition({0, 50, 10});
    EXPECT_STREQ(castForward(), "none");

    // A body's child collider moves with the body's object, whatever the body's kind.
    for (bool kinematic : {true, false}) {
        SceneObject& car = engine.createObject(kinematic ? "Kinematic" : "Dynamic");
        car.setPosition({0, 50, 5});
        auto& rb = car.addComponent<Rigidbody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(false);
        SceneObject& bumper = car.addChild("Bumper");
        bumper.setLocalPosition({0, 0, -1});
        bumper.addComponent<BoxCollider>();
        EXPECT_STREQ(castForward(), "none");
        car.setPosition({0, 0, 5});
        EXPECT_STREQ(castForward(), "Bumper");
        RaycastHit hit;
        Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit);
        // The bumper's centre is at 5 - 1 = 4, and half of its 1 m depth brings the face to 3.5.
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
        // The car has to go now: the next pass first expects an empty line of fire, and this
        // bumper still stands in it.
        Object::destroyNow(car);
    }
}

TEST_F(PhysicsTest, ABodysOwnColliderFollowsItsMovesTurnsAndScale) {
    // The shape sits 2 m behind its object, on the object that carries the body.
    SceneObject& car = engine.createObject("Car");
    car.setPosition({0, 0, 10});
    car.addComponent<BoxCollider>().setCentre({0, 0, -2});
    car.addComponent<Rigidbody>().setKinematic(true);
    // Gives the distance to the first face met, or -1 on a miss, which no expected distance
    // equals.
    auto nearFace = [&] {
        RaycastHit hit;
        return Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit) ? hit.distance : -1.0f;
    };
    // Centre at 10 - 2 = 8, less half a metre of depth: 7.5.
    EXPECT_NEAR(nearFace(), 7.5f, 1e-3f);
    car.setPosition({0, 0, 20});
    EXPECT_NEAR(nearFace(), 17.5f, 1e-3f);
    car.setEulerAngles({0, 180, 0});  // the shape swings round to 2 m ahead
    EXPECT_NEAR(nearFace(), 21.5f, 1e-3f);
    car.setLocalScale({1, 1, 2});  // its offset and depth double
    // The offset becomes 4 and the half depth 1, still turned to face ahead: 20 + 4 - 1 = 23.
    EXPECT_NEAR(nearFace(), 23.0f, 1e-3f);
    engine.runFrames(1);
    car.setPositionAndRotation({0, 0, 30}, Quat{});
    // The identity rotation puts the shape behind again while the doubled scale stays: 30 - 4 - 1
    // = 25.
    EXPECT_NEAR(nearFace(), 25.0f, 1e-3f);
}

TEST_F(PhysicsTest, InactiveAndDisabledCollidersTakeNoPart) {
    SceneObject& a = wall("A", 5);
    wall("B", 10);
    SceneObject& c = engine.createObject("C");
    c.setPosition({0, 0, 2});
    auto& capsule = c.addComponent<CapsuleCollider>();
    capsule.setDirection(0);
    capsule.setHeight(4);
    // The three stand in line at z = 2, 5 and 10, so taking the front one out reveals the next.
    // The capsule leaves through its component and A through its object, and both ways back in are
    // tried as well.
    EXPECT_STREQ(castForward(), "C");
    capsule.disable();
    EXPECT_STREQ(castForward(), "A");
    a.setActive(false);
    EXPECT_STREQ(castForward(), "B");
    a.setActive(true);
    capsule.enable();
    EXPECT_STREQ(castForward(), "C");
}

TEST_F(PhysicsTest, RaycastNamesTheRightColliderOfABodyAfterOneOfItsShapesLeft) {
    SceneObject& car = engine.createObject("Car");
    auto& rb = car.addComponent<Rigidbody>();
    rb.setKinematic(true);
    const char* names[] = {"Front", "Middle", "Back"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& part = car.addChild(names[i]);
        // The parts stand at x = -3, 0 and 3. Each is 1 m wide, so a ray along one part's x can
        // meet that part only.
        part.setLocalPosition({static_cast<float>(i - 1) * 3, 0, 10});
        part.addComponent<BoxCollider>();
    }
    auto hitAt = [](float x) {
        RaycastHit hit;
        return Physics::raycast({x, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit) ? hit.object()->name
                                                                                     : std::string("none");
    };
    // Child 0 is Front, the first shape added. If hits were matched to colliders by places noted
    // before it left, a remaining part could be reported under another's name, so both are asked
    // for.
    car.child(0)->getComponent<Collider>()->disable();
    EXPECT_EQ(hitAt(-3), "none");
    EXPECT_EQ(hitAt(0), "Middle");
    EXPECT_EQ(hitAt(3), "Back");
}
