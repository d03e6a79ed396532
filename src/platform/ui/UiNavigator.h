#pragma once
// Menus without a touch screen: a visible focus on one Button, moved by the arrow keys or a
// gamepad's d-pad to the nearest button in that direction (past a row's end, on in reading order),
// and Enter, Space or the gamepad's A presses it (on a screen of one button, with no focus shown).
// Only buttons a finger could press take the focus: interactable, drawn, and not covered by another
// widget at their centre (a popup's backdrop keeps the focus inside the popup). While driving
// controls (an uncovered HoldButton) are on screen the keys belong to the car, and the navigator
// leaves them alone. A finger going down hides the focus; the next key shows it again.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

class UiLayout;

class UiNavigator {
public:
    static inline Ref<Button> focus;
    static inline bool focusVisible = false;

    // Moves the focus one step in a screen direction (dx to the right, dy down). The first step shows
    // the focus on the screen's default button, else the first in reading order (or where it was),
    // without moving it. False when the
    // key is not the menu's (nothing to focus, or driving controls are up).
    static bool navigate(int dx, int dy);
    // Presses the focused button; false when no focus is shown or the key is not the menu's.
    static bool submit();
    // A key by its SDL name ("Up", "Down", "Left", "Right", "Return", "Keypad Enter", "Space") and a gamepad
    // button by its SDL controller name ("dpup", "dpdown", "dpleft", "dpright", "a"): true when the
    // menu took it.
    static bool key(std::string name);
    static bool gamepadButton(std::string name);
    static void hideFocus() { focusVisible = false; }
    // The focus to draw: shown, and still on a button that can take it.
    static Button* shownFocus(const UiLayout& layout);

private:
    static bool drivingControlsUp(const UiLayout& layout);
    // The button a first key focuses: the screen's default, else the first in reading order.
    static int firstFocus(const UiLayout& layout);
    // The next (or previous) button in reading order after `current`; -1 at the end.
    static int readingNeighbour(const UiLayout& layout, int current, bool next);
    static bool canFocus(const UiLayout& layout, int node);
};
