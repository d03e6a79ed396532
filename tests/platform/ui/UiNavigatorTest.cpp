// Menus by keyboard and gamepad: the focus shows on the first button, moves to the nearest one in
// the direction pressed, stays inside a popup, presses on Enter, and leaves the keys to the car while
// the driving controls are up.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"
#include "platform/ui/UiPointer.h"

namespace {
const SceneObject* focused() { return UiNavigator::focus ? &UiNavigator::focus->object() : nullptr; }
}  // namespace

TEST(UiNavigator, TheFocusMovesToTheNearestButtonInTheDirectionPressed) {
    UiFixture ui;
    // A 2 x 2 grid with a wide button under it:   A B
    //                                             C D
    //                                              E
    Button& a = ui.button("A", {0.5f, 0.5f, 0}, {-150, 150, 0}, {220, 88, 0});
    Button& b = ui.button("B", {0.5f, 0.5f, 0}, {150, 150, 0}, {220, 88, 0});
    Button& c = ui.button("C", {0.5f, 0.5f, 0}, {-150, 0, 0}, {220, 88, 0});
    Button& d = ui.button("D", {0.5f, 0.5f, 0}, {150, 0, 0}, {220, 88, 0});
    Button& e = ui.button("E", {0.5f, 0.5f, 0}, {0, -150, 0}, {520, 88, 0});

    EXPECT_FALSE(UiNavigator::key("Return"));  // nothing shown yet: Enter is not the menu's
    EXPECT_TRUE(UiNavigator::key("Down"));     // the first key only shows the focus
    EXPECT_EQ(focused(), &a.object());
    EXPECT_TRUE(UiNavigator::focusVisible);
    struct Step {
        const char* key;
        const Button* to;
    };
    // Right at a row's end runs on to the next row.
    const Step steps[] = {{"Right", &b}, {"Right", &c}, {"Up", &a},   {"Right", &b}, {"Down", &d},
                          {"Left", &c},  {"Down", &e},  {"Up", &c},   {"Up", &a},    {"Up", &a}};
    for (const Step& s : steps) {
        UiNavigator::key(s.key);
        EXPECT_EQ(focused(), &s.to->object()) << "after " << s.key;
    }
    EXPECT_TRUE(UiNavigator::gamepadButton("dpright"));
    EXPECT_EQ(focused(), &b.object());
    EXPECT_TRUE(UiNavigator::gamepadButton("a"));
    EXPECT_TRUE(UiNavigator::key("Keypad Enter"));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click B", "click B"}));
    EXPECT_FALSE(UiNavigator::key("A"));  // the keyboard's A key is not the gamepad's

    // A button that stops being interactable is skipped, and loses the focus it had.
    d.interactable = false;
    UiNavigator::key("Down");
    EXPECT_EQ(focused(), &e.object());
    UiNavigator::key("Up");
    EXPECT_NE(focused(), &d.object());
    d.interactable = true;

    // A finger hides the focus; the next key shows it where it was, without moving it.
    UiNavigator::focus = Ref<Button>(&c);
    UiPointer::down(1, 10, 10);
    UiPointer::up(1, 10, 10);
    UiLayout layout;
    layout.update(1280, 720);
    EXPECT_EQ(UiNavigator::shownFocus(layout), nullptr);
    UiNavigator::key("Right");
    EXPECT_EQ(focused(), &c.object());
    EXPECT_EQ(UiNavigator::shownFocus(layout), &c);
}

TEST(UiNavigator, APopupKeepsTheFocusAndDrivingControlsKeepTheKeys) {
    UiFixture ui;
    Button& pause = ui.button("Pause", {0, 1, 0}, {60, -60, 0}, {96, 96, 0});
    HoldButton& gas = ui.hold("Gas", {1, 0, 0}, {-90, 120, 0}, {120, 170, 0});
    // While driving, the arrows and Enter are the car's.
    EXPECT_FALSE(UiNavigator::key("Down"));
    EXPECT_FALSE(UiNavigator::focusVisible);

    SceneObject& popup = ui.panel("Popup", {0, 0, 0, 0.7f});
    Button& resume = ui.button("Resume", {0.5f, 0.5f, 0}, {0, 100, 0}, {220, 88, 0}, &popup);
    Button& home = ui.button("Home", {0.5f, 0.5f, 0}, {0, -100, 0}, {220, 88, 0}, &popup);
    EXPECT_TRUE(UiNavigator::key("Up"));
    EXPECT_EQ(focused(), &resume.object());
    UiNavigator::key("Down");
    EXPECT_EQ(focused(), &home.object());
    UiNavigator::key("Up");
    UiNavigator::key("Up");  // the pause button under the backdrop never takes it
    EXPECT_EQ(focused(), &resume.object());
    EXPECT_TRUE(UiNavigator::key("Return"));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Resume"}));

    // The popup closes: the focus it had is gone, and the keys go back to the car.
    popup.setActive(false);
    EXPECT_FALSE(UiNavigator::key("Return"));
    EXPECT_TRUE(ui.takeCalls().empty());
    // With the driving controls hidden the HUD's own buttons can be reached.
    gas.object().setActive(false);
    EXPECT_TRUE(UiNavigator::key("Left"));
    EXPECT_EQ(focused(), &pause.object());
}

TEST(UiNavigator, TheFirstKeyFocusesTheDefaultOrTheFirstInReadingOrderAndRowsRunOn) {
    UiFixture ui;
    // Drawn out of reading order:   B A      (the top row)
    //                               C D      (the screen's main choice is C)
    Button& d = ui.button("D", {0.5f, 0.5f, 0}, {150, 0, 0}, {220, 88, 0});
    Button& a = ui.button("A", {0.5f, 0.5f, 0}, {150, 150, 0}, {220, 88, 0});
    Button& c = ui.button("C", {0.5f, 0.5f, 0}, {-150, 0, 0}, {220, 88, 0});
    Button& b = ui.button("B", {0.5f, 0.5f, 0}, {-150, 150, 0}, {220, 88, 0});
    EXPECT_TRUE(UiNavigator::key("Down"));
    EXPECT_EQ(focused(), &b.object()) << "the top row's left end";
    // Right runs on past the row's end to the next row, Left back.
    const std::pair<const char*, const Button*> steps[] = {
        {"Right", &a}, {"Right", &c}, {"Right", &d}, {"Right", &d}, {"Left", &c}, {"Left", &a}};
    for (const auto& [key, to] : steps) {
        UiNavigator::key(key);
        EXPECT_EQ(focused(), &to->object()) << "after " << key;
    }
    EXPECT_TRUE(UiNavigator::key("Space"));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click A"}));

    UiNavigator::focus = {};
    UiNavigator::focusVisible = false;
    c.defaultFocus = true;
    UiNavigator::key("Up");
    EXPECT_EQ(focused(), &c.object());
}

TEST(UiNavigator, AScreenOfOneButtonTakesEnterOrSpaceWithNoFocusShown) {
    UiFixture ui;
    ui.button("Tap", {0.5f, 0.5f, 0}, {0, 0, 0}, {1280, 600, 0});
    EXPECT_TRUE(UiNavigator::key("Return"));
    EXPECT_TRUE(UiNavigator::key("Space"));
    EXPECT_EQ(ui.takeCalls(), (Calls{"click Tap", "click Tap"}));
    ui.button("Other", {0, 1, 0}, {60, -60, 0}, {96, 96, 0});
    EXPECT_FALSE(UiNavigator::key("Return")) << "with two, Enter waits for a shown focus";
}
