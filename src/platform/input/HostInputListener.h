#pragma once
// Hears every input a host feeds the game, before it takes effect: the device input queued on Input
// (tilt, keys, touches, clears), fingers and the mouse routed to the UI (UiPointer), and menu keys and
// gamepad buttons (UiNavigator). A replay recorder writes them down; one listener at a time.
#include <cstdint>
#include <string_view>

#include "platform/core/Vec3.h"

class HostInputListener {
public:
    virtual ~HostInputListener() = default;

    virtual void tiltSet(Vec3 reading) = 0;
    virtual void keyPressed(std::string_view name) = 0;
    virtual void touchAdded(float x, float y, float dx, float dy) = 0;
    virtual void cleared() = 0;

    virtual void fingerDown(std::int64_t finger, float x, float y) = 0;
    virtual void fingerMoved(std::int64_t finger, float x, float y) = 0;
    virtual void fingerUp(std::int64_t finger, float x, float y) = 0;
    virtual void fingerCancelled(std::int64_t finger) = 0;
    virtual void fingersCancelled() = 0;

    virtual void menuKey(std::string_view name) = 0;
    virtual void gamepadButton(std::string_view name) = 0;

    // Null when nobody listens.
    static HostInputListener* current() { return current_; }
    static void setCurrent(HostInputListener* listener) { current_ = listener; }

private:
    static inline HostInputListener* current_ = nullptr;
};
