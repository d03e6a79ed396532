#pragma once
// Turns SDL's device events into what the game reads: every key going down becomes an Input key
// press by its SDL name, the mouse is one finger (a touch each frame while the left button is held),
// the fingers the UI did not take are touches each frame while they are down, and the keyboard and
// game controllers (plugged in or out while running) fill the held driving controls. A
// controller's accelerometer, where SDL reports one, becomes the tilt reading.
//
// Keyboard: arrows or WASD drive, Space is the hand brake, R resets the car, Esc pauses, L the
// police lights, C (the game's own key) changes the camera. Controller: right trigger / A
// accelerate, left trigger / B brake, left stick or d-pad steer, X hand brake, Y camera, Back reset,
// Start pause, right shoulder police lights.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/input/HeldControls.h"

class DeviceInput {
public:
    static constexpr int kMaxControllers = 4;
    static constexpr float kStickDeadzone = 0.15f;  // of the stick's travel
    static constexpr int kMaxFingers = 10;

    DeviceInput() = default;
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // Opens the controllers already plugged in.
    void start();
    // Takes one event; true when it was a device event.
    bool handle(const SDL_Event& e);
    // A finger on the screen that the UI did not take, in window pixels: a touch of the game's
    // every frame until it lifts. Moves and lifts of other fingers are ignored.
    void fingerDown(std::int64_t id, float x, float y);
    void fingerMoved(std::int64_t id, float x, float y);
    void fingerUp(std::int64_t id);
    int fingersDown() const;
    // Queues this display frame's continuous input (the held mouse finger) and settles the
    // held controls from keys and controllers.
    void beginFrame();
    // Lets go of everything (focus lost: keys released elsewhere never reach us).
    void releaseAll();

    HeldControls& controls() { return controls_; }
    int controllerCount() const;

private:
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);
    void key(SDL_Keycode code, bool down, bool repeat);
    void button(SDL_GameControllerButton b, bool down);

    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool hasSensor = false;
    };
    std::array<Pad, kMaxControllers> pads_{};
    HeldControls controls_;
    // Held keys: up, down, left, right, hand brake.
    bool keyUp_ = false, keyDown_ = false, keyLeft_ = false, keyRight_ = false, keyBrake_ = false;
    bool mouseDown_ = false;
    struct Finger {
        bool down = false;
        std::int64_t id = 0;
        float x = 0, y = 0, lastX = 0, lastY = 0;
    };
    std::array<Finger, kMaxFingers> fingers_{};
    float mouseX_ = 0, mouseY_ = 0, lastMouseX_ = 0, lastMouseY_ = 0;
};
