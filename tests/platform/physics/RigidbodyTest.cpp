// Bodies under force, gravity and pose writes: dynamic ones are written back, kinematic ones stay.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Steps single crates and checks whether the object's pose or the body's motion decides where they
// end up. While a body is dynamic, the simulation moves its object; while it is kinematic, the
// pose written to the object stands. The later tests switch between these states, or between
// inactive and active, and check that no pose or velocity is lost on the way.
struct RigidbodyTest : ::testing::Test {
    Engine engine;
    Rigidbody& crate(Vec3 at, float kg) {
        SceneObject& o = engine.createObject("Crate");
        o.setPosition(at);
        o.addComponent<BoxCollider>();
        auto& b = o.addComponent<Rigidbody>();
        b.setMass(kg);
        return b;
    }
};
}  // namespace

TEST_F(RigidbodyTest, ForceActsOverOneFixedStep) {
    Rigidbody& b = crate({0, 0, 0}, 10);
    b.setUseGravity(false);
    engine.runFrame();
    b.addForce({600, 0, 0});  // 600 N on 10 kg for 1/60 s: 1 m/s
    engine.runFrames(30);
    // The force lasts for one step only. Kept up over all 30 frames it would give 60 m/s² * 0.5 s
    // = 30 m/s.
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.object().position().x, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, KinematicBodyStaysWhereItIsPutAndMakingItKinematicStopsIt) {
    Rigidbody& b = crate({0, 10, 0}, 5);
    b.setVelocity({3, 0, 0});
    engine.runFrames(10);
    ASSERT_LT(b.object().position().y, 10.0f);
    b.setKinematic(true);
    EXPECT_EQ(b.velocity(), Vec3{});
    Vec3 put{1, 20, 1};
    b.object().setPosition(put);
    for (int i = 0; i < 30; ++i) {
        // Large enough to fling 5 kg far away if a kinematic body took up forces at all, so the
        // exact comparison below is a strict one.
        b.addForce({0, 1e6f, 0});
        engine.runFrame();
    }
    EXPECT_EQ(b.object().position(), put);
}

TEST_F(RigidbodyTest, HeldBodyLiftedByItsPoseKeepsTheLiftWhenReleased) {
    SceneObject& ground = engine.createObject("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({20, 1, 20});
    Rigidbody& b = crate({0, 0.5f, 0}, 5);
    engine.runFrames(60);
    b.setKinematic(true);
    // The crate rests with its centre at 0.5, so this lifts it to about 1. One step of gravity
    // takes off only some 3 mm.
    b.object().translate({0, 0.5f, 0});
    b.setKinematic(false);
    engine.runFrame();
    // After one step it has fallen only a little from the lifted height.
    EXPECT_GT(b.object().position().y, 0.95f);
    engine.runFrames(120);
    EXPECT_NEAR(b.object().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, SetRotationTurnsTheObjectAndTheBodyAtOnce) {
    Rigidbody& b = crate({0, 0, 0}, 1);
    b.setUseGravity(false);
    b.setRotation(Quat::euler(0, 90, 0));
    // A step writes a dynamic body's pose back to its object, so a body still at the old rotation
    // would undo the turn here.
    engine.runFrame();
    EXPECT_LT(Quat::angle(b.object().rotation(), Quat::euler(0, 90, 0)), 0.01f);
}

TEST_F(RigidbodyTest, MotionWrittenWhileTheBodySitsOutIsKeptWhenItJoins) {
    SceneObject& o = engine.createObject("Puck");
    // Inactive before the components are added, so the body has not joined the simulation when its
    // velocity is set.
    o.setActive(false);
    o.addComponent<BoxCollider>();
    auto& b = o.addComponent<Rigidbody>();
    b.setUseGravity(false);
    b.setVelocity({2, 0, 0});
    ASSERT_FALSE(b.takesPart());
    EXPECT_EQ(b.velocity(), (Vec3{2, 0, 0}));
    o.setActive(true);
    engine.runFrames(30);  // half a second at 2 m/s
    EXPECT_NEAR(o.position().x, 1.0f, 1e-3f);
    o.setActive(false);
    EXPECT_EQ(b.velocity(), (Vec3{2, 0, 0}));
}
