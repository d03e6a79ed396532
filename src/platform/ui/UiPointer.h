#pragma once
// Fingers on the UI: the window host reports each finger going down, moving and lifting (window
// pixels; the mouse as one more finger), and each lands on the topmost widget that catches touches
// there, in draw order. A Button shows pressed while its finger is over it and clicks when the finger
// lifts over it; a HoldButton is pressed while a finger is on it and let go when the last finger on it
// lifts, is cancelled or slides off (sliding on to another HoldButton presses that one, so a thumb can
// rock between the steering arrows). Every finger is its own, so gas and steering hold together.
//
// This only routes to widgets: a finger (or the mouse) that is on no button or held button (a
// backdrop does not count) is the host's to feed to Input as the game's touch. It lays out for UiLayout::screenWidth x screenHeight, which the host
// keeps current.
// Console: `call UiPointer::tap X Y` clicks whatever is drawn at that window point.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Button;
class HoldButton;

class UiPointer {
public:
    static constexpr int kMaxFingers = 10;
    // The finger id a host gives the mouse (touch ids are the platform's, never negative).
    static constexpr std::int64_t kMouse = -1;

    // A finger goes down: true when it landed on a widget that catches touches (even one that does
    // nothing with it: a panel's backdrop shields the buttons under it). A finger already down with
    // that id is cancelled first.
    static bool down(std::int64_t finger, float x, float y);
    static void move(std::int64_t finger, float x, float y);
    // The finger lifts at (x, y): a Button it went down on clicks if the finger is still over it.
    static void up(std::int64_t finger, float x, float y);
    // The finger is gone without a click (the window lost focus, the touch was taken by the system).
    static void cancel(std::int64_t finger);
    static void cancelAll();
    // Down and up at one point: the object whose Button or HoldButton took the press, or none.
    static Ref<SceneObject> tap(float x, float y);

    // The finger is down on a Button or HoldButton (not on a backdrop that only shields what is
    // under it): the host keeps such a finger from the game's touches.
    static bool onControl(std::int64_t finger);
    // A finger that went down on it is over it (the pressed tint).
    static bool showsPressed(const Button& button);
    static int fingersDown();

    // A new start of the app: the fingers are forgotten without running any wiring.
    static void resetAtAppStart();
};
