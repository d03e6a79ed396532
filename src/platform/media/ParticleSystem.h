#pragma once
// An emitter of particles (rain, star bursts, smoke, coins). Headless it keeps its settings and
// whether it is playing; the window spawns the particles.
#include <cstdint>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

class ParticleSystem : public Component {
public:
    Colour startColour = Colour::white();
    float rate = 10;     // particles per second
    float lifetime = 5;  // seconds each particle lives
    bool isPlaying = false;
    // How the window draws them (headless keeps them only). Each particle starts within
    // `shapeRadius` of the emitter (of the main camera for weather) and flies out upward at
    // `startSpeed`, pulled down by `gravity`.
    float startSize = 0.3f;     // metres across
    float startSpeed = 2;       // metres per second
    float gravity = 0;          // metres per second squared, downward
    float shapeRadius = 0.5f;   // metres
    bool aroundCamera = false;  // weather: rain falls around the viewer wherever it goes

    // The window's scatter of this emitter's particles: worked out once from where the emitter sits
    // in its scene, so the same scene always scatters its particles the same way (0: not yet).
    mutable std::uint64_t scatterSalt = 0;

    void play() { isPlaying = true; }
    void stop() { isPlaying = false; }

private:
    ComponentList<ParticleSystem> listed_{this};
};
