// A behaviour's onStart runs before its first contact, even when it is enabled touching something.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {
struct Listener : Behaviour {
    std::vector<std::string>* calls = nullptr;
    void onStart() override { calls->push_back("start"); }
    void onTriggerEnter(Collider&) override { calls->push_back("enter"); }
    void onUpdate() override {
        if (calls->empty() || calls->back() != "update") calls->push_back("update");
    }
};
}  // namespace

TEST(Contacts, OnStartComesBeforeTheFirstTriggerEnter) {
    Engine engine;
    std::vector<std::string> calls;
    auto& zone = engine.createObject("Zone");
    zone.addComponent<BoxCollider>().setSize({4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);

    // A body already inside the zone when it wakes.
    auto& car = engine.createObject("Car");
    car.setActive(false);
    car.addComponent<Rigidbody>().setUseGravity(false);
    car.addComponent<BoxCollider>().setSize({1, 1, 1});
    car.addComponent<Listener>().calls = &calls;
    car.setActive(true);
    engine.runFrames(3);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "start");
    EXPECT_EQ(calls[1], "enter");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enter"), 1);
}

// A traffic car's zone rides on a kinematic body: it meets bodies, never the static world it drives
// past, and it keeps its pairs with bodies when its car turns dynamic or back.
namespace {
struct NamedListener : Behaviour {
    std::vector<std::string> heard;
    void onTriggerEnter(Collider& other) override { heard.push_back("enter " + other.object().name); }
    void onTriggerExit(Collider& other) override { heard.push_back("exit " + other.object().name); }
};
}  // namespace

TEST(Contacts, KinematicBodyTriggersMeetBodiesButNotStaticSolids) {
    Engine engine;
    auto& wall = engine.createObject("Wall");  // overlaps the zone, not the car's own box
    wall.setPosition({2.5f, 0, 0});
    wall.addComponent<BoxCollider>().setSize({2, 2, 2});

    auto& car = engine.createObject("Car");
    car.setActive(false);
    auto& body = car.addComponent<Rigidbody>();
    body.setKinematic(true);
    body.setUseGravity(false);
    car.addComponent<BoxCollider>().setSize({1, 1, 1});
    auto& zone = engine.createObject("Zone", &car);
    zone.addComponent<BoxCollider>().setSize({4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& listener = zone.addComponent<NamedListener>();
    car.setActive(true);
    engine.runFrames(3);
    EXPECT_TRUE(listener.heard.empty());  // the wall is not heard

    auto& other = engine.createObject("Other");
    other.setPosition({0, 0, 1.5f});  // in the zone, clear of the car itself
    other.addComponent<Rigidbody>().setUseGravity(false);
    other.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    engine.runFrames(2);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"enter Other"}));

    // Dynamic, the car's zone meets the wall too; kinematic again, it lets go of the wall only.
    body.setKinematic(false);
    engine.runFrames(2);
    body.setKinematic(true);
    engine.runFrames(2);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"enter Other", "enter Wall", "exit Wall"}));
}
