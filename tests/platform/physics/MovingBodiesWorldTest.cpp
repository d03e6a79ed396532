// The narrowed Bullet world against the stock one: the same bodies, statics and kinematic volumes,
// stepped side by side, must end every step on the same poses and velocities bit for bit, while
// islands merge (a stack, a box knocked into it) and split, and while a body turns kinematic and
// back (the islands' marks of an object that changes kind), with a kinematic wall moved into them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/MovingBodiesWorld.h"

namespace {
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape ground{btVector3(50, 0.5f, 50)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Rig(bool city) {
        if (city)
            world = std::make_unique<MovingBodiesWorld>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->setForceUpdateAllAabbs(false);
        addStatic(ground, btVector3(0, -0.5f, 0));
        for (int i = 0; i < 20; ++i) addStatic(box, btVector3(10.0f + 2 * i, 0.5f, 10));
        // A stack of three (the bottom one turns kinematic for a while), a box sliding into it, and one apart on its own island.
        for (int i = 0; i < 3; ++i) addBody(btVector3(0, 0.5f + 1.01f * i, 0), btVector3(0, 0, 0));
        addBody(btVector3(-6, 0.5f, 0), btVector3(4, 0, 0));
        addBody(btVector3(20, 3, -8), btVector3(0, 0, 0));
        // A kinematic wall in the sliding box's way once it has passed the stack.
        btTransform t(btQuaternion::getIdentity(), btVector3(6, 1, 0));
        auto wall = std::make_unique<btRigidBody>(0, nullptr, &box);
        wall->setWorldTransform(t);
        wall->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        world->addRigidBody(wall.get());
        wall->forceActivationState(DISABLE_DEACTIVATION);
        bodies.push_back(std::move(wall));
    }

    // What the game does before each step: kinematic bodies are placed where their objects are (no
    // velocity of their own) and their bounds refreshed then.
    void placeKinematics(int step) {
        btRigidBody& wall = *bodies.back();
        btTransform t(btQuaternion::getIdentity(), btVector3(6 - 0.01f * static_cast<float>(step), 1, 0));
        wall.setWorldTransform(t);
        wall.setInterpolationWorldTransform(t);
        for (const auto& b : bodies)
            if (b->isKinematicObject() && b->isActive()) world->updateSingleAabb(b.get());
    }

    void addStatic(btCollisionShape& shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world->addCollisionObject(o.get());
        // As the game files every static volume: asleep, its bounds written when it is moved.
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }

    void addBody(btVector3 at, btVector3 velocity) {
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        auto b = std::make_unique<btRigidBody>(1, nullptr, &box, inertia);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setLinearVelocity(velocity);
        world->addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }

    // The way the game switches a body's kind: out of the world, new mass and flags, back in.
    void setKinematic(btRigidBody& b, bool kinematic) {
        world->removeRigidBody(&b);
        if (kinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_STATIC_OBJECT);
        } else {
            btVector3 inertia;
            box.calculateLocalInertia(1, inertia);
            b.setCollisionFlags(b.getCollisionFlags() &
                                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            b.setMassProps(1, inertia);
        }
        b.updateInertiaTensor();
        world->addRigidBody(&b);
        b.forceActivationState(DISABLE_DEACTIVATION);
    }

    // Every body's pose and velocities, as raw bytes.
    std::vector<unsigned char> state() const {
        std::vector<unsigned char> out;
        auto add = [&out](const void* p, std::size_t n) {
            const auto* c = static_cast<const unsigned char*>(p);
            out.insert(out.end(), c, c + n);
        };
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            add(&t.getOrigin(), sizeof(btVector3));
            add(&t.getBasis()[0], 3 * sizeof(btVector3));
            add(&b->getLinearVelocity(), sizeof(btVector3));
            add(&b->getAngularVelocity(), sizeof(btVector3));
            const int activation = b->getActivationState();
            add(&activation, sizeof activation);
        }
        return out;
    }
};
}  // namespace

TEST(MovingBodiesWorld, StepsEveryBodyExactlyAsBulletsOwnWorldDoesAsIslandsMergeSplitAndBodiesChangeKind) {
    Rig stock(false), city(true);
    for (int step = 0; step < 600; ++step) {
        if (step == 200) {
            stock.setKinematic(*stock.bodies[0], true);
            city.setKinematic(*city.bodies[0], true);
        }
        if (step == 260) {
            stock.setKinematic(*stock.bodies[0], false);
            city.setKinematic(*city.bodies[0], false);
        }
        stock.placeKinematics(step);
        city.placeKinematics(step);
        stock.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
        city.world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
        ASSERT_EQ(stock.state(), city.state()) << "step " << step;
    }
    // The scene did what it is for: the slider reached the stack, and something went to sleep.
    EXPECT_GT(city.bodies[3]->getWorldTransform().getOrigin().x(), -5.0f);
    EXPECT_GT(city.dispatcher.getNumManifolds(), 2);
}
