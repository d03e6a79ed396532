#pragma once
// An emitter of particles (rain, star bursts, smoke, coins). Headless it keeps its settings and
// whether it is playing; the window spawns the particles.
#include "platform/core/Colour.h"
#include "platform/core/Component.h"

class ParticleSystem : public Component {
public:
    Colour startColour = Colour::white();
    float rate = 10;     // particles per second
    float lifetime = 5;  // seconds each particle lives
    bool isPlaying = false;

    void play() { isPlaying = true; }
    void stop() { isPlaying = false; }
};
