// Fingers on widgets: a button clicks when its finger lifts over it, the topmost widget takes the
// touch, held buttons follow their fingers (several at once), and a window of another size is routed
// through the same layout that draws it.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

TEST(UiPointer, AButtonClicksWhenItsFingerLiftsOverIt) {
    UiFixture ui;
    Button& ok = ui.button("Ok", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0});  // x 540..740, y 310..410

    EXPECT_TRUE(UiPointer::down(1, 600, 350));
    EXPECT_TRUE(UiPointer::showsPressed(ok));
    EXPECT_TRUE(ui.takeCalls().empty());  // nothing on the way down
    UiPointer::move(1, 900, 350);         // slid off: no longer shown pressed
    EXPECT_FALSE(UiPointer::showsPressed(ok));
    UiPointer::move(1, 700, 400);  // and back on
    EXPECT_TRUE(UiPointer::showsPressed(ok));
    UiPointer::up(1, 700, 400);
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Ok"}));
    EXPECT_FALSE(UiPointer::showsPressed(ok));

    // Lifted elsewhere, or cancelled: no click.
    UiPointer::down(1, 600, 350);
    UiPointer::up(1, 100, 100);
    UiPointer::down(2, 600, 350);
    UiPointer::cancel(2);
    UiPointer::up(2, 600, 350);
    EXPECT_TRUE(ui.takeCalls().empty());
    EXPECT_EQ(UiPointer::fingersDown(), 0);

    // A finger that went down elsewhere and slides on does not click it either.
    EXPECT_FALSE(UiPointer::down(3, 100, 100));
    UiPointer::move(3, 600, 350);
    UiPointer::up(3, 600, 350);
    EXPECT_TRUE(ui.takeCalls().empty());

    // Not interactable: it takes the touch (nothing under it clicks) but does nothing.
    ok.interactable = false;
    EXPECT_TRUE(UiPointer::down(1, 600, 350));
    EXPECT_FALSE(UiPointer::showsPressed(ok));
    UiPointer::up(1, 600, 350);
    EXPECT_TRUE(ui.takeCalls().empty());
}

TEST(UiPointer, TheTopmostWidgetTakesTheTouchAndLabelsPassItToTheirButton) {
    UiFixture ui;
    ui.button("Under", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0});
    Button& labelled = ui.button("Labelled", {0, 1, 0}, {150, -100, 0}, {200, 88, 0});
    SceneObject& label = ui.widget("Label", {0.5f, 0.5f, 0}, {0, 0, 0}, {180, 60, 0}, &labelled.object());
    label.addComponent<Text>().text = "Go";
    label.addComponent<Image>();  // a label's image catches the touch for its button

    EXPECT_EQ(UiPointer::tap(150, 100).get(), &labelled.object());
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Labelled"}));

    // A popup's backdrop over the whole screen shields the button under it.
    SceneObject& popup = ui.panel("Popup", {0, 0, 0, 0.7f});
    EXPECT_FALSE(UiPointer::tap(640, 360));
    EXPECT_TRUE(ui.takeCalls().empty());
    // One that lets touches through does not.
    popup.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UiPointer::tap(640, 360).get(), ui.engine.findRoot("Canvas")->findChild("Under"));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Under"}));
    // Hidden, it is not there at all; nor is a hidden button.
    popup.getComponent<Image>()->raycastTarget = true;
    popup.setActive(false);
    labelled.object().setActive(false);
    EXPECT_FALSE(UiPointer::tap(150, 100));
    EXPECT_TRUE(UiPointer::tap(640, 360));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Under"}));
}

TEST(UiPointer, HeldButtonsFollowTheirFingersSeveralAtOnce) {
    UiFixture ui;
    HoldButton& gas = ui.hold("Gas", {1, 0, 0}, {-90, 120, 0}, {120, 170, 0});      // centre (1190, 600)
    HoldButton& left = ui.hold("Left", {0, 0, 0}, {110, 110, 0}, {130, 130, 0});    // centre (110, 610)
    HoldButton& right = ui.hold("Right", {0, 0, 0}, {270, 110, 0}, {130, 130, 0});  // centre (270, 610)

    // Gas and steering held together by two fingers, let go one at a time.
    UiPointer::down(10, 1190, 600);
    UiPointer::down(11, 110, 610);
    EXPECT_TRUE(gas.held());
    EXPECT_TRUE(left.held());
    EXPECT_EQ(ui.takeCalls(), (Calls{"down Gas", "down Left"}));
    UiPointer::move(10, 1180, 590);  // wobbling on the pedal changes nothing
    EXPECT_TRUE(ui.takeCalls().empty());

    // The thumb rocks from the left arrow to the right one: left lets go, right presses.
    UiPointer::move(11, 190, 610);  // between the arrows
    EXPECT_FALSE(left.held());
    UiPointer::move(11, 270, 610);
    EXPECT_TRUE(right.held());
    UiPointer::up(11, 270, 610);
    EXPECT_EQ(ui.takeCalls(), (Calls{"up Left", "down Right", "up Right"}));
    EXPECT_TRUE(gas.held());

    // A second finger on the held pedal: it stays down until the last finger lifts.
    UiPointer::down(12, 1200, 620);
    UiPointer::up(10, 1190, 600);
    EXPECT_TRUE(gas.held());
    UiPointer::cancel(12);
    EXPECT_FALSE(gas.held());
    EXPECT_EQ(ui.takeCalls(), (Calls{"up Gas"}));

    // A pedal that hides under its finger lets go at once, and the finger's lift does nothing more.
    UiPointer::down(13, 1190, 600);
    gas.object().setActive(false);
    UiPointer::up(13, 1190, 600);
    EXPECT_EQ(ui.takeCalls(), (Calls{"down Gas", "up Gas"}));

    // A finger reused without its lift (a lost event) starts over cleanly.
    UiPointer::down(14, 110, 610);
    UiPointer::down(14, 270, 610);
    EXPECT_FALSE(left.held());
    EXPECT_TRUE(right.held());
    UiPointer::cancelAll();
    EXPECT_EQ(ui.takeCalls(), (Calls{"down Left", "up Left", "down Right", "up Right"}));
}

TEST(UiPointer, AWindowOfAnotherSizeIsRoutedThroughTheSameLayout) {
    UiFixture ui;
    ui.button("Pause", {0, 1, 0}, {60, -60, 0}, {96, 96, 0});
    ui.hold("Gas", {1, 0, 0}, {-90, 120, 0}, {120, 170, 0});
    UiLayout::screenWidth = 2560;
    UiLayout::screenHeight = 1440;
    EXPECT_FALSE(UiPointer::tap(1190, 600));  // where the pedal was on the reference screen
    EXPECT_TRUE(UiPointer::tap(2380, 1200));
    EXPECT_TRUE(UiPointer::tap(120, 120));
    EXPECT_EQ(ui.takeCalls(), (Calls{"down Gas", "up Gas", "click Pause"}));
    // The console's helpers agree with it.
    Vec3 centre = UiLayout::windowCentreOf(Ref<SceneObject>(ui.canvasObject->findChild("Gas")));
    EXPECT_NEAR(centre.x, 2380, 1e-3f);
    EXPECT_NEAR(centre.y, 1200, 1e-3f);
    Vec3 ref = UiLayout::referencePointOf(2380, 1200);
    EXPECT_NEAR(ref.x, 1190, 1e-3f);
    EXPECT_NEAR(ref.y, 600, 1e-3f);
}

TEST(UiPointer, AClickThatReplacesTheScreenLeavesNoFingerBehind) {
    UiFixture ui;
    Button& close = ui.button("Close", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0});
    close.addListener([&] { ui.engine.destroyNow(close.object()); });
    UiPointer::down(1, 640, 360);
    UiPointer::up(1, 640, 360);
    EXPECT_EQ(UiPointer::fingersDown(), 0);
    EXPECT_FALSE(UiPointer::tap(640, 360));
    // A button destroyed while its finger is down: the lift finds nothing to click.
    Button& other = ui.button("Other", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 100, 0});
    UiPointer::down(2, 640, 360);
    ui.engine.destroyNow(other.object());
    UiPointer::up(2, 640, 360);
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Close"}));
}
