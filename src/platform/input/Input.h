#pragma once
// Device input as a host feeds it: touches with their phase and movement, the accelerometer
// reading, and keys going down this frame. The host writes before a frame; game code reads.
//
// A host (the window, or the console's `input` commands) queues what happens in the next frame:
//   input tilt X Y Z     -> Input::setTilt({X, Y, Z})       kept until changed
//   input key NAME       -> Input::pressKey(NAME)           down in the next frame only
//   input touch X Y DX DY-> Input::addTouch(X, Y, DX, DY)   one touch for the next frame only
//   input clear          -> Input::clear()                  no input at all
// and brackets every frame it runs with beginFrame() (the queue becomes this frame's input) and
// endFrame() (this frame's touches and keys are gone). Nothing here allocates once warmed up.
// A HostInputListener hears every host call before it takes effect (a replay recorder writes them
// down).
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Vec3.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    float x = 0, y = 0;            // screen pixels
    float deltaX = 0, deltaY = 0;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxKeys = 16;

    // Game-facing: this frame's input.
    static int touchCount() { return current().touchCount; }
    // The touch at `index` (0 .. touchCount() - 1); a blank touch outside that range.
    static const Touch& getTouch(int index);
    // Accelerometer reading in g along the device's axes (x to the right of the screen).
    static Vec3 acceleration() { return tilt; }
    // Whether the key of that SDL name ("C", "Escape", "Space"; any case) went down this frame.
    static bool getKeyDown(std::string_view name);

    // Host-facing: what happens in the next frame.
    static void setTilt(Vec3 reading);
    static void pressKey(std::string_view name);
    // One touch at (x, y) moving by (dx, dy) pixels in the next frame: Moved when it moves,
    // Stationary when it is held still.
    static void addTouch(float x, float y, float dx, float dy);
    static void beginFrame();
    static void endFrame();
    // No input at all: nothing queued, nothing this frame, the device lying still.
    static void clear();

    // The registry's (and console's) forms of the host operations.
    static void tiltOp(float x, float y, float z) { setTilt({x, y, z}); }
    static void keyOp(std::string name) { pressKey(name); }
    static void touchOp(float x, float y, float dx, float dy) { addTouch(x, y, dx, dy); }

    // The accelerometer reading (g); the console reads it as Input::acceleration.
    static inline Vec3 tilt{};
    // Shielded (a full-screen ad over the game), the game reads no touches and no keys: what the
    // host queues for such a frame is dropped. The accelerometer keeps its reading.
    static inline bool shielded = false;

private:
    struct FrameInput {
        std::array<Touch, kMaxTouches> touches{};
        int touchCount = 0;
        std::array<std::string, kMaxKeys> keys{};
        int keyCount = 0;
    };
    static FrameInput& current();
    static FrameInput& queued();
    static void copyInto(const FrameInput& from, FrameInput& to);
};
