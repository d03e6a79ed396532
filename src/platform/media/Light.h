#pragma once
// A light: the directional sun of a scene (or a local light), with its colour and intensity.
#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

class Light : public Component {
public:
    Colour colour = Colour::white();
    float intensity = 1;  // 1 = the scene's normal daylight
    bool directional = true;

private:
    ComponentList<Light> listed_{this};
};
