// Pressing runs the listeners in order only on an interactable, shown button; listeners hold their
// targets weakly; scene wiring calls handlers with arguments and survives template copies.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/scene/ClickListFields.h"
#include "platform/ui/Button.h"

namespace {
// Shared by the probes and the lambdas below. It is a global, so entries would carry over from one
// test to the next if SetUp did not clear it.
std::vector<std::string> gCalls;

// The handlers read the object's name at the moment of the call, so a renamed copy can be told
// from its original in gCalls.
class ClickProbe : public Behaviour {
public:
    void Hit() { gCalls.push_back(object().name + ".Hit"); }
    void Pay(float amount) {
        // Ten times the amount, cut to a whole number, keeps the text short: 3 is recorded as "30"
        // and 2.5 would be "25".
        gCalls.push_back(object().name + ".Pay " + std::to_string(static_cast<int>(amount * 10)));
    }
};
// Adds nothing and registers no handlers of its own, so wiring that names ClickProbe works on it
// only through the base class.
class LoudClickProbe : public ClickProbe {};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Engine engine;
};

ClickTarget click(SceneObject& target, std::string component, std::string handler, std::vector<Value> args = {}) {
    return {Ref<SceneObject>(&target), std::move(component), std::move(handler), std::move(args)};
}
}  // namespace

REGISTER_CLASS(ClickProbe, Behaviour) {
    c.handler("Hit", &ClickProbe::Hit);
    c.handler("Pay", &ClickProbe::Pay);
}
REGISTER_CLASS(LoudClickProbe, ClickProbe) {}

TEST_F(ButtonTest, PressRunsSceneWiringThenCodeListenersInOrder) {
    auto& shop = engine.createObject("Shop");
    shop.addComponent<LoudClickProbe>();  // a derived class answers for its base
    auto& button = engine.createObject("Buy").addComponent<Button>();
    button.addListener([] { gCalls.push_back("code 1"); });
    // Set after "code 1" was added, yet expected to run before it: scene wiring comes first
    // whatever the order of the calls, and code listeners follow in the order they were added. Pay
    // takes a float but is given the integer 3, so the argument is converted too.
    button.setClickTargets({click(shop, "ClickProbe", "Pay", {Value::of(3)}), click(shop, "ClickProbe", "Hit")});
    button.addListener([] { gCalls.push_back("code 2"); });

    EXPECT_TRUE(button.press());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Shop.Pay 30", "Shop.Hit", "code 1", "code 2"}));
}

TEST_F(ButtonTest, PressDoesNothingWhenNotInteractableOrHidden) {
    auto& panel = engine.createObject("Panel");
    auto& buttonObject = engine.createObject("Ok", &panel);
    auto& button = buttonObject.addComponent<Button>();
    button.addListener([] { gCalls.push_back("ran"); });

    button.interactable = false;
    EXPECT_FALSE(button.press());
    button.interactable = true;
    panel.setActive(false);  // hidden through its parent
    EXPECT_FALSE(button.press());
    // The panel is shown again before the button's own object is hidden, so each refusal has a
    // single cause.
    panel.setActive(true);
    buttonObject.setActive(false);
    EXPECT_FALSE(button.press());
    EXPECT_TRUE(gCalls.empty());

    buttonObject.setActive(true);
    EXPECT_TRUE(button.press());
    // One entry, not four: the three refused presses were dropped, not saved up for later.
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(ButtonTest, ListenersOfDestroyedTargetsDoNothing) {
    auto& gone = engine.createObject("Gone");
    auto& goneProbe = gone.addComponent<ClickProbe>();
    auto& kept = engine.createObject("Kept");
    auto& keptProbe = kept.addComponent<ClickProbe>();
    auto& button = engine.createObject("Button").addComponent<Button>();
    // Three ways to depend on the doomed object: scene wiring, a handler by name, and a lambda
    // that uses the probe only as its owner. The fourth listener, on a living object, shows that
    // the press carries on past them.
    button.setClickTargets({click(gone, "ClickProbe", "Hit")});
    button.addListener(Ref<Behaviour>(&goneProbe), "Hit");
    button.addListener(Ref<Behaviour>(&goneProbe), [] { gCalls.push_back("owned by gone"); });
    button.addListener(Ref<Behaviour>(&keptProbe), "Hit");

    engine.destroyNow(gone);
    // Opened after the destruction, so it counts only what the press logs. A vanished target is
    // silent, unlike the missing component in the next test.
    LogCapture log;
    EXPECT_TRUE(button.press());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Kept.Hit"}));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(ButtonTest, WiredTargetWithoutTheComponentIsReportedNotCalled) {
    auto& bare = engine.createObject("Bare");
    auto& button = engine.createObject("Button").addComponent<Button>();
    button.setClickTargets({click(bare, "ClickProbe", "Hit"), click(bare, "NoSuchClass", "Hit")});
    LogCapture log;
    // True means the button accepted the press, not that a handler ran; here neither does.
    EXPECT_TRUE(button.press());
    EXPECT_TRUE(gCalls.empty());
    // One error for each wiring: a registered class the object lacks, and a class name that is not
    // registered here.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.containsError("'Bare' has no ClickProbe"));
}

TEST_F(ButtonTest, ListenerMayClearListenersOrDestroyTheButtonWhilePressed) {
    auto& object = engine.createObject("Button");
    auto& button = object.addComponent<Button>();
    button.addListener([&] {
        gCalls.push_back("first");
        button.removeAllListeners();
        // Ends the life of both captured references, so nothing after this line may use object or
        // button.
        engine.destroyNow(object);
    });
    button.addListener([] { gCalls.push_back("second"); });
    EXPECT_TRUE(button.press());
    // "second" still runs although the list was emptied and the button destroyed before its turn,
    // so a press must finish with the listeners it started with.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonTest, SceneLoaderSetterAndTemplateCopiesKeepTheWiring) {
    const ClickListFields::Setter* setter = ClickListFields::find("Button", "onClick");
    ASSERT_TRUE(setter);

    // A template row whose button calls a probe inside the same tree, and one outside it.
    auto& outside = engine.createObject("Outside");
    outside.addComponent<ClickProbe>();
    auto& row = engine.createObject("Row");
    row.setActive(false);
    auto& inside = row.addChild("Inside");
    inside.addComponent<ClickProbe>();
    auto& button = row.addComponent<Button>();
    ASSERT_TRUE((*setter)(button, {click(inside, "ClickProbe", "Hit"), click(outside, "ClickProbe", "Hit")}).ok());

    Ref<SceneObject> copy = Object::instantiate(row);
    ASSERT_TRUE(copy);
    copy->name = "Copy";
    copy->child(0)->name = "CopyInside";
    // The row was inactive when copied and a hidden button refuses presses, so the copy is
    // switched on first.
    copy->setActive(true);
    ASSERT_TRUE(copy->getComponent<Button>()->press());
    // Only the copied child is called CopyInside, so the first entry shows that a target inside
    // the tree now points into the copy, while the one outside still points at the original
    // object.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"CopyInside.Hit", "Outside.Hit"}));
}
