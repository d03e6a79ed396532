#pragma once
// A scene's fog: while enabled the window draws the world fading into RenderSettings' fog colour,
// exponentially with distance at `density` per metre. Game code (the sky themes) may recolour it
// through RenderSettings; the fog's own colour is only where it starts.
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"

class Fog : public Behaviour {
public:
    Colour colour{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;  // per metre

    void onEnable() override;
    void onDisable() override;
};
