#pragma once
// Scene-wide look: the sky material drawn where no camera has its own skybox, and the fog.
#include "platform/core/Colour.h"
#include "platform/media/Material.h"

class RenderSettings {
public:
    static inline Material skybox;
    static inline bool fog = false;
    static inline Colour fogColour{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;  // per metre (exponential fog)
};
