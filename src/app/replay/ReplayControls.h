#pragma once
// What the window host does to the game between frames besides feeding Input and the UI: the held
// desktop controls played through DrivingControls, the main camera's aspect, and the app pause. A
// recording writes down what went in (what was held, not the presses and tilt DrivingControls made
// of it) and a replay runs the same steps again on it, so both reach the same state.
#include "app/host/DrivingControls.h"

class Engine;
struct HeldControls;

class ReplayControls {
public:
    // Before a frame of `seconds`: `held` through the driving controls (its one-shot presses are
    // consumed), then `aspect` on the main camera (left alone when 0).
    void beforeFrame(Engine& engine, HeldControls& held, float seconds, float aspect);
    // The app to the background (every control and finger let go first) or back.
    void appPause(Engine& engine, bool paused);

    DrivingControls& driving() { return driving_; }

private:
    DrivingControls driving_;
};
