#pragma once
// What a car's engine sounds like this frame, as an engine sound hands it to the audio sink: how
// fast it fires, how hard it works, its voice, and where it is. The player's car is also where
// the others are heard from.
#include "platform/core/Vec3.h"

struct EngineNote {
    const void* owner = nullptr;  // identifies the car from frame to frame; never read through
    bool traffic = false;         // false: the player's car
    Vec3 position;                // metres, world space
    Vec3 right;                   // the car's right, world space (the listener's ears)
    float firingHz = 0;           // firings a second
    float throttle = 0;           // 0..1
    float load = 0;               // 0..1
    float volume = 1;             // 0..1, the voice's own level before distance
    float brightness = 0.5f;      // 0..1
    float roughness = 0.3f;       // 0..1
};
