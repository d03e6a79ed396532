// A held button: its down wiring on a press, its up wiring on the release, nothing twice, and a
// release of its own when it is hidden or made non-interactable while held; copies keep the wiring.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/HoldButton.h"

namespace {
class PedalProbe : public Behaviour {
public:
    // Starts at a value neither wiring sends, so an untouched probe differs from a pressed (1) or
    // released (0) one.
    float amount = -1;
    int calls = 0;
    void Push(float a) {
        amount = a;
        ++calls;
    }
};

struct HoldButtonTest : ::testing::Test {
    Engine engine;
    // Both pointers are borrowed from objects the engine holds, and are good only while those
    // objects live.
    PedalProbe* car = nullptr;
    HoldButton* pedal = nullptr;
    HoldButtonTest() {
        auto& carObject = engine.createObject("Car");
        car = &carObject.addComponent<PedalProbe>();
        // A parent for the pedal, so that a test can hide it without touching its own object.
        auto& panel = engine.createObject("Controls");
        auto& o = engine.createObject("Gas", &panel);
        pedal = &o.addComponent<HoldButton>();
        pedal->setDownTargets({{Ref<SceneObject>(&carObject), "PedalProbe", "Push", {Value::of(1.0f)}}});
        pedal->setUpTargets({{Ref<SceneObject>(&carObject), "PedalProbe", "Push", {Value::of(0.0f)}}});
    }
};
}  // namespace

REGISTER_CLASS(PedalProbe, Behaviour) { c.handler("Push", &PedalProbe::Push); }

TEST_F(HoldButtonTest, DownWhilePressedUpOnReleaseAndNeverTwice) {
    EXPECT_FALSE(pedal->release());
    ASSERT_TRUE(pedal->pressDown());
    EXPECT_EQ(car->amount, 1.0f);
    EXPECT_FALSE(pedal->pressDown());
    EXPECT_TRUE(pedal->held());
    ASSERT_TRUE(pedal->release());
    EXPECT_EQ(car->amount, 0.0f);
    EXPECT_FALSE(pedal->release());
    // One press and one release; the three refused calls ran no wiring.
    EXPECT_EQ(car->calls, 2);
}

TEST_F(HoldButtonTest, HidingOrLockingAHeldButtonLetsGo) {
    SceneObject& panel = *pedal->object().parent();
    pedal->pressDown();
    panel.setActive(false);
    // No frame has run since the panel was hidden, so the release happens within setActive itself.
    // The same holds for setInteractable below.
    EXPECT_FALSE(pedal->held());
    EXPECT_EQ(car->amount, 0.0f);
    EXPECT_FALSE(pedal->pressDown());  // hidden: no press
    panel.setActive(true);

    pedal->pressDown();
    pedal->setInteractable(false);
    EXPECT_FALSE(pedal->held());
    EXPECT_EQ(car->amount, 0.0f);
    EXPECT_FALSE(pedal->pressDown());
    // Two presses and two forced releases. The refused presses add nothing, and neither does
    // showing the panel again.
    EXPECT_EQ(car->calls, 4);
}

TEST_F(HoldButtonTest, ACopyKeepsItsWiring) {
    Ref<SceneObject> copy = Object::instantiate(pedal->object());
    ASSERT_TRUE(copy);
    Ref<HoldButton> copied = copy->getComponent<HoldButton>();
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->held());
    ASSERT_TRUE(copied->pressDown());
    // The car lies outside the copied tree, so the copy's wiring must still reach the original
    // car. Its amount was -1 until now, as the first pedal was never pressed.
    EXPECT_EQ(car->amount, 1.0f);
}
