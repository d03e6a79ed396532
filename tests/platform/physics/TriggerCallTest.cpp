// A trigger that calls a handler with its own object when the tagged car enters it, and refuses a
// handler that cannot take an object.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include "gameplay/DirectionArrow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerCall.h"

namespace {
struct TriggerCallTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    DirectionArrow* route = nullptr;
    SceneObject* point = nullptr;
    TriggerCall* call = nullptr;

    // A route of two points; the first carries the trigger call.
    void build(const char* handler) {
        auto& guide = engine.createObject("Route");
        guide.setActive(false);
        auto& points = engine.createObject("Points", &guide);
        point = &engine.createObject("P0", &points);
        engine.createObject("P1", &points);
        route = &guide.addComponent<DirectionArrow>();
        guide.setActive(true);
        point->setActive(false);
        point->addComponent<BoxCollider>().setTrigger(true);
        call = &point->addComponent<TriggerCall>();
        call->target = Ref<Component>(route);
        call->handler = handler;
        point->setActive(true);
        engine.runPendingStarts();
    }
    // A collider on a part of a body whose root has `tag`.
    Collider& partOf(const char* tag) {
        auto& body = engine.createObject(tag);
        body.tag = tag;
        body.addComponent<Rigidbody>();
        auto& bumper = engine.createObject("Bumper", &body).addComponent<BoxCollider>();
        bumper.object().setPosition({0, 50, 0});  // away from the point: only the call is tested
        engine.runFrame();                        // the body takes its colliders in at the step
        return bumper;
    }
};
}  // namespace

TEST_F(TriggerCallTest, OnlyThePlayersCarFiresItWithThePointItself) {
    build("GetNextPoint");
    call->onTriggerEnter(partOf("TrafficVehicle"));
    EXPECT_EQ(call->calls, 0);
    EXPECT_TRUE(point->activeSelf());
    call->onTriggerEnter(partOf("Player"));
    EXPECT_EQ(call->calls, 1);
    EXPECT_FALSE(point->activeSelf());  // the route hid the point touched
    EXPECT_EQ(route->handedOut()->name, "P1");
}

TEST_F(TriggerCallTest, AHandlerThatTakesNoObjectIsReportedAndNeverCalled) {
    for (const char* bad : {"GetLEvelNumber", "NoSuchHandler"}) {
        engine.clearAll();
        log.clear();
        build(bad);
        EXPECT_TRUE(log.containsError(bad)) << bad;
        call->onTriggerEnter(partOf("Player"));
        EXPECT_EQ(call->calls, 0) << bad;
    }
}
