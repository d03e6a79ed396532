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
